// arccosh, arccoshl: inverse hyperbolic cosine.
//
// Method, in the order evaluated (every operation rounds to nearest at
// extended precision):
//   x < 1:   b = -1, so that the one logarithm below gives the domain answer
//   else:    a = |x|; s = x*x - 1, in arccosh rounded to math::operand
//            (the argument type of the profile's sqrt); r = sqrt(s);
//            b = a + r, in arccosh rounded to math::operand
//   result = log(b)
// arccosh's result is the logarithm's extended value, converted to
// double_result (rounded to double in the saturating profile only).
// arccoshl keeps everything extended and answers x < 1 with -logl(-1).
//
// Special cases: 1 gives +0 (s = 0, b = 1); every x below 1 (+-0, -1, -inf)
// the domain answer, with nothing written by the library; +inf gives
// log(+inf); NaN is not below 1 and goes through the formula.  In the ieee
// profile x >= 2^512 makes s overflow to +inf when rounded to double.
#include "invhyp/profile.hpp"

#include <cmath>

auto invhyp::arccosh(double x) -> double_result
{
    using operand = math::operand;
    operand b = static_cast<operand>(-1.0);
    if (!(x < 1)) {
        const long double a = std::fabs(x);
        const long double square = static_cast<long double>(x) * x;
        const operand s = static_cast<operand>(square - one);  // ieee: rounded to double for sqrt
        const operand r = math::sqrt(s);
        b = static_cast<operand>(a + r);  // ieee: rounded to double for log
    }
    return static_cast<double_result>(math::log(b));  // saturating: rounded to double
}

long double invhyp::arccoshl(long double x)
{
    if (x < 1) return extended_domain_answer();
    const long double a = std::fabs(x);
    const long double v = x * x - one;
    const long double r = std::sqrt(v);
    return math::logl(a + r);
}
