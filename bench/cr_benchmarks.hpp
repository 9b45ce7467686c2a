// The correctly rounded family's benchmarks (cr_benchmarks.cpp): their
// summary, printed after the recipes' from the same run's medians.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace invhyp::bench {

// value gives a benchmark's counter by name:counter, the median over the
// repetitions (nothing if it did not run).
void print_cr_summary(const std::function<std::optional<double>(const std::string&)>& value);

}  // namespace invhyp::bench
