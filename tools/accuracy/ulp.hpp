// Errors in units in the last place (ulps) of a binary floating-point
// format.
//
// The ulp of a real y in a format of p significand bits is 2^(e - p) for
// 2^(e-1) <= |y| < 2^e, and never less than the spacing of the format's
// subnormal numbers (2^-1074 for double, 2^-16445 for the extended format).
// The ulp of 0 is that subnormal spacing.  An error is measured against the
// ulp of the exact value, not of the computed one, in every rounding mode:
// a result correctly rounded to nearest is within half an ulp, one
// correctly rounded in a directed mode within one ulp (below it, exact
// values excepted).
#pragma once

#include <mpfr.h>

#include <cfloat>

namespace invhyp::accuracy {

struct format {
    const char* name;
    int digits;                // significand bits
    long lowest_ulp_exponent;  // log2 of the subnormal spacing
    long max_exponent;         // every finite value is below 2^max_exponent
};

inline constexpr format double_format{"double", DBL_MANT_DIG, DBL_MIN_EXP - DBL_MANT_DIG, DBL_MAX_EXP};        // 2^-1074
inline constexpr format extended_format{"extended", LDBL_MANT_DIG, LDBL_MIN_EXP - LDBL_MANT_DIG, LDBL_MAX_EXP};  // 2^-16445

// log2 of the ulp of a number with MPFR exponent e (0.5 <= |m| < 1).
constexpr long ulp_exponent(const format& f, long e)
{
    const long q = e - f.digits;
    return q < f.lowest_ulp_exponent ? f.lowest_ulp_exponent : q;
}

// |computed - exact| in ulps of `exact` in format f.  An infinite computed
// value where the exact one rounds to the same infinity in `mode` (to
// nearest: its magnitude is at least the largest finite value plus half
// its ulp; upward or downward: beyond the largest finite value on the
// side the mode rounds away to; toward zero: never) is correct: 0.  Any
// other NaN or infinite computed value is an infinite error.  `ternary`
// is MPFR's for the exact value (above 0: rounded up): an exact value that
// is a power of two rounded away from zero stands for a true value in the
// binade below, whose ulp is half as large.  `work`
// is scratch space, at least as wide as `exact`.
double error_ulps(const format& f, long double computed, mpfr_srcptr exact, mpfr_ptr work, int ternary = 0,
                  mpfr_rnd_t mode = MPFR_RNDN);

// Whether the exact value rounds to an infinity of format f in `mode`.
bool rounds_to_infinity(const format& f, mpfr_srcptr exact, mpfr_rnd_t mode = MPFR_RNDN);

// Whether `computed` is the value of `exact_function` at x (a value of the
// format) rounded once in `mode` to format f, its subnormals and its
// overflow included.  `work` is scratch space of any precision.
bool is_correct_rounding(const format& f, int (*exact_function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), mpfr_srcptr x,
                         long double computed, mpfr_rnd_t mode, mpfr_ptr work);

// x in ulps of u, both in format f, exactly (a power-of-two scaling).
long double in_ulps_of(const format& f, long double x, long double u);

}  // namespace invhyp::accuracy
