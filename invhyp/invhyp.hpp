// invhyp: the closed formulas of the inverse hyperbolic functions in double
// and 80-bit extended precision, and extended hyperbolic functions from the
// exponential, reproduced to the bit.
//
// These nine functions are not accurate replacements for <cmath>'s: they
// are the textbook formulas, evaluated in a fixed order with fixed rounding
// points, so that the residuals f^-1(f(u)) - u that the invhyp report
// programs print come out the same on every run and can be studied.  Near
// zero they cancel: arcsinh, arctanh and their extended forms lose up to
// 5.5e11 ulps at |x| = 2^-40, and more below.  Away from zero they are within
// an ulp or two.  For correct results use the correctly rounded family,
// <invhyp/cr.hpp>.
//
// The library comes in two profiles, built from the same sources.  Link
// the target invhyp::ieee or invhyp::saturating (pkg-config: invhyp-ieee,
// invhyp-saturating); it defines INVHYP_PROFILE_IEEE or
// INVHYP_PROFILE_SATURATING for you.  A program uses one profile.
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
//
// The functions keep no state and may be called from any thread.  They
// compute in the caller's floating-point environment: the digits above hold
// in the default one (round to nearest, x87 precision control at 64 bits);
// another rounding mode or precision control changes the results.  Outside
// the domain the profile's logarithm sets errno and writes one line on the
// error stream ("log: domain error", ...), and the double arctanh writes
// " arctanh?!" to standard output first.
#pragma once

#include "invhyp/profile_traits.hpp"

#if defined(INVHYP_PROFILE_IEEE) && defined(INVHYP_PROFILE_SATURATING)
#error "invhyp: both INVHYP_PROFILE_IEEE and INVHYP_PROFILE_SATURATING are defined (linking both invhyp::ieee and invhyp::saturating does that); a program is built for one profile"
#endif

// The nine functions are what a shared build of the library exports;
// everything else in it is hidden.
#define INVHYP_API __attribute__((visibility("default")))

namespace invhyp {

#if defined(INVHYP_PROFILE_IEEE)
inline namespace ieee {
inline constexpr profile_kind profile = profile_kind::ieee;
#elif defined(INVHYP_PROFILE_SATURATING)
inline namespace saturating {
inline constexpr profile_kind profile = profile_kind::saturating;
#else
#error "define INVHYP_PROFILE_IEEE or INVHYP_PROFILE_SATURATING (linking invhyp::ieee or invhyp::saturating does)"
#endif

using double_result = profile_traits<profile>::double_result;

// ln(|x| + sqrt(x*x + 1)), negated for x < 0.  Every x is in the domain.
INVHYP_API double_result arcsinh(double x);
// ln(x + sqrt(x*x - 1)) for x >= 1; below 1 (and for -inf), log(-1.0) as
// the profile's logarithm answers it, which writes its domain-error line.
INVHYP_API double_result arccosh(double x);
// ln((1 + x) / (1 - x)) * 0.5 for |x| <= 1; otherwise (NaN too) writes
// " arctanh?!" to standard output, then returns log(-1.0), not halved.
INVHYP_API double_result arctanh(double x);

// The same formulas with every intermediate extended.
INVHYP_API long double arcsinhl(long double x);
// For x < 1: -logl(-1), the negated answer of the profile's logarithm,
// which writes its domain-error line.
INVHYP_API long double arccoshl(long double x);
// For |x| > 1 and NaN: -logl(-1), likewise; nothing of its own is written.
INVHYP_API long double arctanhl(long double x);

// (expl(x) - expl(-x)) * 0.5, no other path; cancels near 0.
INVHYP_API long double sinhl_exp(long double x);
// (expl(-x) + expl(x)) * 0.5.
INVHYP_API long double coshl_exp(long double x);
// (expl(x) - expl(-x)) / (expl(x) + expl(-x)); NaN where both overflow to inf.
INVHYP_API long double tanhl_exp(long double x);

}  // inline namespace of the profile
}  // namespace invhyp
