// arcsinh, arcsinhl: inverse hyperbolic sine.
//
// Method, in the order evaluated (every operation rounds to nearest at
// extended precision):
//   a = |x|                        exact
//   s = x*x + 1                    arcsinh: rounded to math::operand, the
//                                  argument type of the profile's sqrt
//   r = sqrt(s)
//   t = a + r                      arcsinh: rounded to math::operand, the
//                                  argument of the profile's log
//   y = log(t), negated if x < 0   after the logarithm, so -x gives
//                                  exactly -arcsinh(x)
// arcsinh's result is the logarithm's extended value, converted to
// double_result (rounded to double in the saturating profile only).
//
// Special cases: +-0 give +0 (-0 is not below 0, log(1) is +0); +-inf give
// +-log(+inf); NaN passes through unnegated.  In the ieee profile
// |x| >= 2^512 makes s overflow to +inf when rounded to double, so the
// result is +-log(+inf); arcsinhl overflows x*x only beyond
// sqrt(LDBL_MAX).  No rescaling anywhere.
#include "invhyp/profile.hpp"

#include <cmath>

auto invhyp::arcsinh(double x) -> double_result
{
    using operand = math::operand;
    const bool negative = x < 0;
    const long double a = std::fabs(x);
    const long double square = static_cast<long double>(x) * x;
    const operand s = static_cast<operand>(square + one);  // ieee: rounded to double for sqrt
    const operand r = math::sqrt(s);
    const operand t = static_cast<operand>(a + r);  // ieee: rounded to double for log
    const long double y = math::log(t);
    return static_cast<double_result>(negative ? -y : y);  // saturating: rounded to double
}

long double invhyp::arcsinhl(long double x)
{
    const bool negative = x < 0;  // decided before the logarithm, so x need not outlive the call
    const long double a = std::fabs(x);
    const long double v = x * x + one;
    const long double r = std::sqrt(v);
    const long double s = a + r;
    const long double y = math::logl(s);
    return negative ? -y : y;
}
