/* The correctly rounded inverse hyperbolic functions, for C11 and C++.
 *
 * Each function returns the exact mathematical value rounded to the result
 * format in the caller's current rounding mode (to nearest, upward,
 * downward, toward zero), for every argument, subnormals included.  Special
 * values, floating-point exceptions and errno follow C's Annex F: a domain
 * error gives NaN, FE_INVALID and errno EDOM, a pole error gives an
 * infinity, FE_DIVBYZERO and errno ERANGE, a quiet NaN passes through
 * without FE_INVALID, and an inexact result below the normal range raises
 * FE_UNDERFLOW (tininess detected after rounding, as x86 does).  The
 * rounding mode and the other bits of the floating-point environment are
 * left as found.  The functions assume the default handling of subnormal
 * numbers (MXCSR's flush-to-zero and denormals-are-zero bits clear).
 *
 * The C++ header <invhyp/cr.hpp> gives the same functions as
 * invhyp::cr::asinh, acosh and atanh (and asinhl, acoshl, atanhl). */
#ifndef INVHYP_CR_H
#define INVHYP_CR_H

#if defined(__GNUC__)
#define INVHYP_CR_API __attribute__((visibility("default")))
#else
#define INVHYP_CR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Single precision (float), with the same guarantees in that format
 * (24-bit significand, its subnormals included), rounded in MXCSR's
 * rounding mode (which fesetround sets). */

/* asinhf(x) for every x, as asinh. */
INVHYP_CR_API float invhyp_cr_asinhf(float x);
/* acoshf(x) for x >= 1, as acosh. */
INVHYP_CR_API float invhyp_cr_acoshf(float x);
/* atanhf(x) for -1 <= x <= 1, as atanh. */
INVHYP_CR_API float invhyp_cr_atanhf(float x);

/* The same rounded to nearest (_rn), upward (_ru), downward (_rd) or
 * toward zero (_rz) whatever the caller's rounding mode, which they leave
 * as found; otherwise as above. */
INVHYP_CR_API float invhyp_cr_asinhf_rn(float x);
INVHYP_CR_API float invhyp_cr_asinhf_ru(float x);
INVHYP_CR_API float invhyp_cr_asinhf_rd(float x);
INVHYP_CR_API float invhyp_cr_asinhf_rz(float x);
INVHYP_CR_API float invhyp_cr_acoshf_rn(float x);
INVHYP_CR_API float invhyp_cr_acoshf_ru(float x);
INVHYP_CR_API float invhyp_cr_acoshf_rd(float x);
INVHYP_CR_API float invhyp_cr_acoshf_rz(float x);
INVHYP_CR_API float invhyp_cr_atanhf_rn(float x);
INVHYP_CR_API float invhyp_cr_atanhf_ru(float x);
INVHYP_CR_API float invhyp_cr_atanhf_rd(float x);
INVHYP_CR_API float invhyp_cr_atanhf_rz(float x);

/* Double precision. */

/* asinh(x) for every x; asinh(±0) = ±0, asinh(±inf) = ±inf. */
INVHYP_CR_API double invhyp_cr_asinh(double x);
/* acosh(x) for x >= 1; acosh(1) = +0 in every rounding mode,
 * acosh(+inf) = +inf; x < 1 (-0 and -inf included) is a domain error. */
INVHYP_CR_API double invhyp_cr_acosh(double x);
/* atanh(x) for -1 <= x <= 1; atanh(±0) = ±0, atanh(±1) = ±inf is a pole
 * error; |x| > 1 (±inf included) is a domain error. */
INVHYP_CR_API double invhyp_cr_atanh(double x);

/* Extended precision (the 80-bit long double of x86-64), with the same
 * guarantees in that format (64-bit significand, its subnormals included),
 * rounded in the rounding mode of the x87 unit (which fesetround sets
 * together with the SSE one); the x87 precision control must be 64 bits
 * (the default), and is left as found.  An invalid encoding (pseudo-NaN,
 * pseudo-infinity, unnormal) gives a quiet NaN and FE_INVALID; a
 * pseudo-denormal stands for the value it encodes. */

/* asinhl(x) for every x, as asinh. */
INVHYP_CR_API long double invhyp_cr_asinhl(long double x);
/* acoshl(x) for x >= 1, as acosh. */
INVHYP_CR_API long double invhyp_cr_acoshl(long double x);
/* atanhl(x) for -1 <= x <= 1, as atanh. */
INVHYP_CR_API long double invhyp_cr_atanhl(long double x);

#ifdef __cplusplus
}
#endif

#endif /* INVHYP_CR_H */
