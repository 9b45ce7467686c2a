#include "tools/accuracy/ulp.hpp"

#include <cmath>
#include <limits>

namespace invhyp::accuracy {

bool rounds_to_infinity(const format& f, mpfr_srcptr exact, mpfr_rnd_t mode)
{
    if (mode != MPFR_RNDN) {
        if (mode == MPFR_RNDZ || mpfr_nan_p(exact) || (mode == MPFR_RNDU) != (mpfr_sgn(exact) > 0)) return false;
        // Beyond the largest finite value, (1 - 2^-digits) 2^max_exponent.
        mpfr_t largest;
        mpfr_init2(largest, f.digits);
        mpfr_set_ui_2exp(largest, 1, f.max_exponent, MPFR_RNDN);
        mpfr_nextbelow(largest);
        const bool beyond = mpfr_cmpabs(exact, largest) > 0;
        mpfr_clear(largest);
        return beyond;
    }
    // (2 - 2^(1 - digits)) 2^(max_exponent - 1) is the largest finite value;
    // half its ulp above it, 2^max_exponent (1 - 2^-(digits + 1)), ties to
    // the even infinity.  Exact in a (digits + 1)-bit number.
    mpfr_t threshold;
    mpfr_init2(threshold, f.digits + 1);
    mpfr_set_ui_2exp(threshold, 1, f.max_exponent, MPFR_RNDN);
    mpfr_nextbelow(threshold);
    const bool infinite = mpfr_cmpabs(exact, threshold) >= 0;
    mpfr_clear(threshold);
    return infinite;
}

double error_ulps(const format& f, long double computed, mpfr_srcptr exact, mpfr_ptr work, int ternary, mpfr_rnd_t mode)
{
    if (std::isinf(computed) && !mpfr_nan_p(exact) && (computed < 0) == (mpfr_sgn(exact) < 0) &&
        rounds_to_infinity(f, exact, mode))
        return 0;
    if (!std::isfinite(computed)) return std::numeric_limits<double>::infinity();
    long binade = mpfr_zero_p(exact) ? 0 : mpfr_get_exp(exact);
    // A power of two rounded up from below (tanh(x) for large x is 1 at any
    // working precision): the true value is in the binade below.
    if (!mpfr_zero_p(exact) && ternary != 0 && (ternary > 0) == (mpfr_sgn(exact) > 0)) {
        const bool power_of_two = (mpfr_sgn(exact) > 0 ? mpfr_cmp_ui_2exp(exact, 1, binade - 1)
                                                       : mpfr_cmp_si_2exp(exact, -1, binade - 1)) == 0;
        if (power_of_two) --binade;
    }
    const long e = mpfr_zero_p(exact) ? f.lowest_ulp_exponent : ulp_exponent(f, binade);
    mpfr_set_ld(work, computed, MPFR_RNDN);  // exact: work has at least 64 bits
    mpfr_sub(work, work, exact, MPFR_RNDN);
    mpfr_abs(work, work, MPFR_RNDN);
    mpfr_mul_2si(work, work, -e, MPFR_RNDN);
    return mpfr_get_d(work, MPFR_RNDN);
}

bool is_correct_rounding(const format& f, int (*exact_function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), mpfr_srcptr x,
                         long double computed, mpfr_rnd_t mode, mpfr_ptr work)
{
    if (std::isnan(computed)) return false;
    // Rounded to the format's precision in MPFR's wide exponent range,
    // then to its range: mpfr_check_range overflows or underflows in the
    // mode, and mpfr_subnormalize rounds a subnormal to its fewer bits
    // from the first rounding's direction, so that the two make one
    // rounding in the mode.
    mpfr_set_prec(work, f.digits);
    int inexact = exact_function(work, x, mode);
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(f.lowest_ulp_exponent + 1);
    mpfr_set_emax(f.max_exponent);
    inexact = mpfr_check_range(work, inexact, mode);
    mpfr_subnormalize(work, inexact, mode);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    if (mpfr_nan_p(work)) return false;
    if (mpfr_inf_p(work)) return std::isinf(computed) && (computed < 0) == (mpfr_sgn(work) < 0);
    return !std::isinf(computed) && mpfr_cmp_ld(work, computed) == 0 && (mpfr_signbit(work) != 0) == std::signbit(computed);
}

long double in_ulps_of(const format& f, long double x, long double u)
{
    int e = 0;
    std::frexp(u, &e);  // 0.5 <= |m| < 1; e is 0 for u = 0
    const long q = u == 0 ? f.lowest_ulp_exponent : ulp_exponent(f, e);
    return std::ldexp(x, static_cast<int>(-q));
}

}  // namespace invhyp::accuracy
