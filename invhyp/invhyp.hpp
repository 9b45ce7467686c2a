// invhyp: inverse hyperbolic functions in double and 80-bit extended
// precision, by the closed logarithmic formulas, and extended hyperbolic
// functions from the exponential.
//
// The library comes in two profiles, built from the same sources.  Link
// the target invhyp::ieee or invhyp::saturating (pkg-config: invhyp-ieee,
// invhyp-saturating); it defines INVHYP_PROFILE_IEEE or
// INVHYP_PROFILE_SATURATING for you.
//
//   ieee        the double functions round x*x +- 1, the sum and the
//               quotient to double, take the double square root and return
//               the logarithm's extended value unrounded (double_result is
//               long double); log and logl of a negative number give NaN.
//   saturating  every intermediate stays extended and the double functions
//               round their result once to double (double_result is
//               double); the logarithm's math errors give -DBL_MAX or
//               -LDBL_MAX, and expl's overflow LDBL_MAX.
//
// Each profile has its own inline namespace, so a program compiled for one
// profile does not link against the other.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "invhyp needs long double to be the 80-bit extended format with a 64-bit significand");

namespace invhyp {

enum class profile_kind { ieee, saturating };

#if defined(INVHYP_PROFILE_IEEE)
inline namespace ieee {
inline constexpr profile_kind profile = profile_kind::ieee;
using double_result = long double;
#elif defined(INVHYP_PROFILE_SATURATING)
inline namespace saturating {
inline constexpr profile_kind profile = profile_kind::saturating;
using double_result = double;
#else
#error "define INVHYP_PROFILE_IEEE or INVHYP_PROFILE_SATURATING (linking invhyp::ieee or invhyp::saturating does)"
#endif

// ln(|x| + sqrt(x*x + 1)), negated for x < 0.  Every x is in the domain.
double_result arcsinh(double x);
// ln(x + sqrt(x*x - 1)) for x >= 1; below 1 (and for -inf), log(-1.0) as
// the profile's logarithm answers it; nothing written.
double_result arccosh(double x);
// ln((1 + x) / (1 - x)) * 0.5 for |x| <= 1; otherwise (NaN too) writes
// " arctanh?!" to standard output, then returns log(-1.0), not halved.
double_result arctanh(double x);

// The same formulas with every intermediate extended.
long double arcsinhl(long double x);
// For x < 1: -logl(-1), the negated answer of the profile's logarithm.
long double arccoshl(long double x);
// For |x| > 1 and NaN: -logl(-1); nothing written.
long double arctanhl(long double x);

// (expl(x) - expl(-x)) * 0.5, no other path; cancels near 0.
long double sinhl_exp(long double x);
// (expl(-x) + expl(x)) * 0.5.
long double coshl_exp(long double x);
// (expl(x) - expl(-x)) / (expl(x) + expl(-x)); NaN where both overflow to inf.
long double tanhl_exp(long double x);

}  // inline namespace of the profile
}  // namespace invhyp
