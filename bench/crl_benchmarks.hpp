// The benchmarks of the extended-precision correctly rounded functions
// (crl_benchmarks.cpp): their summary, printed after the others from the
// same run's medians of their counters.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace invhyp::bench {

// counter gives the median over the repetitions of a benchmark's counter,
// by the benchmark's name and the counter's (nothing if it did not run).
void print_crl_summary(const std::function<std::optional<double>(const std::string&, const std::string&)>& counter);

}  // namespace invhyp::bench
