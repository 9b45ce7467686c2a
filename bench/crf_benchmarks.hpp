// The float members of the correctly rounded family (crf_benchmarks.cpp):
// their arguments, for the other benchmarks of the members, and their
// summary, printed after the others from the same run's medians.
#pragma once

#include "cr/function.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace invhyp::bench {

// The float arguments of function f's benchmarks: argument_count
// magnitudes spread log-uniformly over asinh's +-[2^-40, 2^40], acosh's
// [1 + 2^-23, 2^40] and atanh's +-[2^-40, 1 - 2^-24] (the double
// benchmarks' ranges, ended where float ends them), shuffled.
const std::vector<float>& float_arguments(cr::function f);

// ns gives a benchmark's nanoseconds per call by name (nothing if it did
// not run).
void print_crf_summary(const std::function<std::optional<double>(const std::string&)>& ns);

}  // namespace invhyp::bench
