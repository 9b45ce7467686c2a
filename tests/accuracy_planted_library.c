/* A shared library with errors planted where they are known, for
 * invhyp_accuracy --library: its functions are MPFR's, correctly rounded
 * in the caller's rounding mode, except in a window of arguments where
 * the result is moved a known number of ulps up.
 *
 *   asinh(x)           off by 3 ulps for 0.5 <= |x| < 1
 *   planted_asinhl(x)  off by 2 ulps for 2 <= |x| < 4 (an extended
 *                      asinhl under another name, for --symbol)
 *
 * Nothing else of the C library's is defined here. */
#include <fenv.h>
#include <math.h>
#include <mpfr.h>

static mpfr_rnd_t current_mode(void)
{
    switch (fegetround()) {
    case FE_UPWARD: return MPFR_RNDU;
    case FE_DOWNWARD: return MPFR_RNDD;
    case FE_TOWARDZERO: return MPFR_RNDZ;
    default: return MPFR_RNDN;
    }
}

double asinh(double x)
{
    const mpfr_rnd_t mode = current_mode();
    mpfr_t v;
    mpfr_init2(v, 53);
    mpfr_set_d(v, x, MPFR_RNDN); /* exact */
    mpfr_asinh(v, v, mode);       /* |x| >= 2^-1000: no subnormal result */
    double r = mpfr_get_d(v, mode);
    mpfr_clear(v);
    const double a = fabs(x);
    if (a >= 0.5 && a < 1)
        for (int k = 0; k < 3; ++k) r = nextafter(r, INFINITY);
    return r;
}

long double planted_asinhl(long double x)
{
    const mpfr_rnd_t mode = current_mode();
    mpfr_t v;
    mpfr_init2(v, 64);
    mpfr_set_ld(v, x, MPFR_RNDN);
    mpfr_asinh(v, v, mode);
    long double r = mpfr_get_ld(v, mode);
    mpfr_clear(v);
    const long double a = fabsl(x);
    if (a >= 2 && a < 4)
        for (int k = 0; k < 2; ++k) r = nextafterl(r, INFINITY);
    return r;
}
