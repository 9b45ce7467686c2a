// What invhyp_accuracy takes from each library profile: the nine functions,
// with one signature, and the sweeps of the report programs built on that
// profile.  ieee_tables.cpp and saturating_tables.cpp each see one profile;
// the rest of the program sees both through this header.
#pragma once

#include "report/row_values.hpp"
#include "report/sweep.hpp"
#include "tools/accuracy/measure.hpp"

#include <cstdint>
#include <span>

namespace invhyp::accuracy {

struct library_functions {
    // The double functions: a double argument, the result widened exactly.
    candidate_function arcsinh, arccosh, arctanh;
    candidate_function arcsinhl, arccoshl, arctanhl;
    candidate_function sinhl_exp, coshl_exp, tanhl_exp;
};

// A report program's sweep, as the program computes it.
struct sweep_source {
    const char* deliverable;
    bool double_column;
    bool extended_column;
    report::row_values (*row)(report::sweep::block, std::int16_t);
};

struct profile_tables {
    const char* profile;
    library_functions functions;
    std::span<const sweep_source> sweeps;
};

const profile_tables& ieee_tables();
const profile_tables& saturating_tables();

}  // namespace invhyp::accuracy
