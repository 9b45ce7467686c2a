// The functions of a fixed rounding mode (invhyp_cr_asinh_rd, ...) against
// the plain function with the mode set around each call (rounding_benchmarks.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace invhyp::bench {

// ns gives a benchmark's nanoseconds per call by name (nothing if it did
// not run).
void print_rounding_summary(const std::function<std::optional<double>(const std::string&)>& ns);

}  // namespace invhyp::bench
