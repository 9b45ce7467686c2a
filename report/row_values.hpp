// What one row group of a report computes: the test argument and, per pair
// (sine, tangent, cosine), the forward value and the residual
// f^-1(f(u)) - u, in the double column, the extended column or both.
// compute.hpp computes them; the report programs print them and
// invhyp_accuracy measures them.
#pragma once

#include <array>

namespace invhyp::report {

inline constexpr int max_pairs = 3;
inline constexpr std::array<const char*, max_pairs> pair_names{"sinh", "tanh", "cosh"};

struct pair_values {
    double forward = 0;
    double residual = 0;
    long double forward_l = 0;
    long double residual_l = 0;
};

struct row_values {
    double u = 0;        // the double column's test argument
    long double ul = 0;  // the extended column's
    int pair_count = 0;
    std::array<pair_values, max_pairs> pairs{};
};

}  // namespace invhyp::report
