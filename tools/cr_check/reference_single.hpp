// The independent reference for the float functions: MPFR's asinh, acosh
// and atanh, rounded to float (24-bit significand, the format's exponents
// and its subnormals) in each of the four rounding modes.  Used by
// invhyp_cr_check and by the tests in tests/cr.
//
// One evaluation at 64 bits (to nearest) serves the four modes: MPFR's
// mpfr_can_round tells whether it determines the rounding to 24 bits in
// each mode, and the precision doubles until it does; when the evaluation
// is itself a float or a midpoint between two (tiny arguments make asinh
// and atanh agree with x to more bits than the evaluation has), MPFR's
// ternary value (the sign of its error) decides instead, as in
// reference.hpp.  Results near the subnormal range (only tiny arguments
// give them) are computed in each mode with MPFR's emulation of the float
// format (its exponent range, mpfr_subnormalize), which also gives the
// expected underflow flag: raised when the result is inexact and its
// rounding to 24 bits with an unbounded exponent lies below 2^-126
// (tininess after rounding, as x86 detects it).
#pragma once

#include "tools/cr_check/reference.hpp"

#include <mpfr.h>

#include <cstdio>
#include <cstdlib>

namespace invhyp::cr_check {

// The format's limits in MPFR's convention (x = m 2^e, 1/2 <= m < 1).
inline constexpr mpfr_exp_t single_emin = -148;  // the least subnormal is 2^-149
inline constexpr mpfr_exp_t single_emax = 128;

// f(x) in the float format with subnormals, in one mode, and whether it
// underflows; MPFR's exponent range is narrowed to float's meanwhile.
inline void emulate_single(function f, float x, int mode, rounded<float>& out)
{
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(single_emin);
    mpfr_set_emax(single_emax);
    mpfr_value a(24), y(24);
    mpfr_set_flt(a, x, MPFR_RNDN);  // exact
    int inexact = evaluate(f, y, a, mpfr_modes[mode]);
    inexact = mpfr_subnormalize(y, inexact, mpfr_modes[mode]);
    out.value[mode] = mpfr_get_flt(y, mpfr_modes[mode]);  // exact
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    // Tininess after rounding: the rounding to 24 bits with MPFR's wide
    // exponent range.
    mpfr_value wide(24), threshold(24);
    mpfr_set_flt(a, x, MPFR_RNDN);
    const int wide_inexact = evaluate(f, wide, a, mpfr_modes[mode]);
    mpfr_set_ui_2exp(threshold, 1, -126, MPFR_RNDN);
    out.underflow[mode] = inexact != 0 && wide_inexact != 0 && mpfr_cmpabs(wide, threshold) < 0;
}

// f(x) correctly rounded to float in the four modes, for x in f's domain
// (finite).
inline rounded<float> correctly_rounded(function f, float x)
{
    rounded<float> out{};
    mpfr_value a(24);
    mpfr_set_flt(a, x, MPFR_RNDN);
    for (int precision = 64;; precision *= 2) {
        if (precision > 1 << 16) {
            std::fprintf(stderr, "reference: %sf(%a) undecided at %d bits\n", name(f), static_cast<double>(x),
                         precision / 2);
            std::abort();
        }
        mpfr_value y(precision);
        const int inexact = evaluate(f, y, a, MPFR_RNDN);
        out.precision = precision;
        if (inexact == 0) {  // exact: f(0) (the functions' only exact float values)
            out.exact = true;
            for (int m = 0; m < 4; ++m) out.value[m] = mpfr_get_flt(y, mpfr_modes[m]);
            return out;
        }
        if (mpfr_get_exp(y) < -120) {  // near or below the subnormal range
            for (int m = 0; m < 4; ++m) emulate_single(f, x, m, out);
            return out;
        }
        // y is the exact value rounded to nearest, and inexact the sign of
        // y minus it; when y is a float or a midpoint, that sign decides
        // every mode (see reference.hpp).
        if (mpfr_min_prec(y) <= 25) {
            mpfr_value nudged(precision + 2);
            mpfr_set(nudged, y, MPFR_RNDN);  // exact
            if (inexact > 0)
                mpfr_nextbelow(nudged);
            else
                mpfr_nextabove(nudged);
            for (int m = 0; m < 4; ++m) out.value[m] = mpfr_get_flt(nudged, mpfr_modes[m]);
            return out;
        }
        bool decided = true;
        for (int m = 0; m < 4 && decided; ++m)
            decided = mpfr_can_round(y, precision - 1, MPFR_RNDN, MPFR_RNDZ, 24 + (mpfr_modes[m] == MPFR_RNDN)) != 0;
        if (!decided) continue;
        for (int m = 0; m < 4; ++m) out.value[m] = mpfr_get_flt(y, mpfr_modes[m]);
        return out;
    }
}

// How close f(x) lies to a rounding boundary of float, in ulps of the
// result (see boundary_distance in reference.hpp), for normal results.
inline closeness boundary_distance(function f, float x, int precision = 256)
{
    mpfr_value a(24), y(precision), t(precision), fraction(precision), other(precision);
    mpfr_set_flt(a, x, MPFR_RNDN);
    evaluate(f, y, a, MPFR_RNDN);
    const mpfr_exp_t e = mpfr_get_exp(y);  // ulp = 2^(e - 24)
    mpfr_abs(t, y, MPFR_RNDN);
    mpfr_mul_2si(t, t, 24 - e, MPFR_RNDN);  // exact: |y| / ulp
    mpfr_frac(fraction, t, MPFR_RNDN);
    closeness c{};
    mpfr_ui_sub(other, 1, fraction, MPFR_RNDN);
    c.to_double = mpfr_get_d(mpfr_cmp(fraction, other) < 0 ? static_cast<mpfr_srcptr>(fraction) : other, MPFR_RNDN);
    mpfr_sub_d(other, fraction, 0.5, MPFR_RNDN);
    mpfr_abs(other, other, MPFR_RNDN);
    c.to_midpoint = mpfr_get_d(other, MPFR_RNDN);
    return c;
}

}  // namespace invhyp::cr_check
