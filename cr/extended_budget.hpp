// The arithmetic of the extended functions' error budgets: each bound
// derived in a Method comment (asinhl.cpp, acoshl.cpp, atanhl.cpp,
// extended.hpp, log_core_extended.hpp) is also written as a constant
// expression of the same terms, which the compiler evaluates in double
// (each sum and product within a few units of 2^-53 of its value, far
// inside the margins the checks ask for), so that the radii can be checked
// against the bounds (static_assert) and the tests can measure against
// the very numbers stated.
#pragma once

namespace invhyp::cr::detail {

// u, the unit roundoff of double.
inline constexpr double unit = 0x1p-53;

constexpr double power(double x, int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= x;
    return p;
}

// Whether a rounding test's radius factor |hi| covers an approximation
// hi + mid + low within error |y| of y with |mid| + |low| <= parts |y|:
// the condition derived in extended.hpp (Rounding to the extended format),
// with a margin of 2^-20.
constexpr bool radius_covers(double factor, double error, double parts)
{
    const double movement = 0x1p-51 * (1 + 0x1p-50) * (parts + factor * (1 + parts + error));
    return factor * (1 - parts - error) >= (error + movement) * (1 + 0x1p-20);
}

}  // namespace invhyp::cr::detail
