// The ieee profile's functions and the report programs built on it.
#include "report/compute.hpp"
#include "tools/accuracy/library_functions.hpp"

namespace invhyp::accuracy {

namespace {

constexpr sweep_source sweeps[] = {
    {"invhyp_dbl_c", true, false, report::double_only_values<report::invhyp_dbl_c>},
    {"invhyp_dbl_d", true, false, report::double_only_values<report::invhyp_dbl_d>},
    {"invhyp_wide", true, true, report::side_by_side_values<report::invhyp_wide>},
};

}  // namespace

const profile_tables& ieee_tables()
{
    static_assert(invhyp::profile == profile_kind::ieee);
    static constexpr profile_tables tables{"ieee", this_profile_functions, sweeps};
    return tables;
}

}  // namespace invhyp::accuracy
