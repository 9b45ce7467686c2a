// The array entries' benchmarks (array_benchmarks.cpp): their summary,
// printed after the others from the same run's medians.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace invhyp::bench {

// value gives a benchmark's counter by name:counter, the median over the
// repetitions (nothing if it did not run).
void print_array_summary(const std::function<std::optional<double>(const std::string&)>& value);

}  // namespace invhyp::bench
