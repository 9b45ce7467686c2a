// The independent reference for the correctly rounded family: MPFR's
// asinh, acosh and atanh (and sinh, cosh and tanh), rounded to double in
// each of the four rounding modes (overflow to infinity or the largest
// double as the mode says, by mpfr_get_d).  Used by invhyp_cr_check and by the tests in tests/cr.
//
// One evaluation at 128 bits (to nearest) serves the four modes: MPFR's
// mpfr_can_round tells whether it determines the rounding to 53 bits in
// each mode, and the precision doubles until it does; when the evaluation
// is itself a double or a midpoint, MPFR's ternary value (the sign of its
// error) decides instead.  Results near the
// subnormal range (only tiny arguments give them) are computed in each
// mode with MPFR's emulation of the double format (exponent range of
// double, mpfr_subnormalize), which also gives the expected underflow
// flag: raised when the result is inexact and its rounding to 53 bits with
// an unbounded exponent lies below 2^-1022 (tininess after rounding, as
// x86 detects it).
#pragma once

#include "cr/function.hpp"
#include "tools/mpfr_value.hpp"

#include <mpfr.h>

#include <array>
#include <cfenv>
#include <cstdio>
#include <cstdlib>

namespace invhyp::cr_check {

using cr::function;
using cr::name;

// The four rounding modes, in this order throughout.
inline constexpr std::array<int, 4> fe_modes = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
inline constexpr std::array<mpfr_rnd_t, 4> mpfr_modes = {MPFR_RNDN, MPFR_RNDU, MPFR_RNDD, MPFR_RNDZ};
inline constexpr std::array<const char*, 4> mode_names = {"to nearest", "upward", "downward", "toward zero"};

// f(x) correctly rounded to the format T in each mode.
template <class T>
struct rounded {
    std::array<T, 4> value;         // per mode
    std::array<bool, 4> underflow;  // per mode
    std::array<bool, 4> overflow;   // per mode: FE_OVERFLOW and errno ERANGE
    bool exact;                     // the value is in the format (x = 0, or acosh(1))
    int precision;                  // bits of the evaluation that decided
};

inline int evaluate(function f, mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rnd)
{
    switch (f) {
    case function::asinh: return mpfr_asinh(y, x, rnd);
    case function::acosh: return mpfr_acosh(y, x, rnd);
    case function::atanh: return mpfr_atanh(y, x, rnd);
    case function::sinh: return mpfr_sinh(y, x, rnd);
    case function::cosh: return mpfr_cosh(y, x, rnd);
    case function::tanh: return mpfr_tanh(y, x, rnd);
    }
    return 0;
}

// Whether y rounded to `precision` bits in mode m with MPFR's wide
// exponent range exceeds the format's largest finite value in magnitude:
// IEEE 754's overflow, judged on the rounding with an unbounded exponent.
inline bool overflows(mpfr_srcptr y, int precision, mpfr_exp_t format_emax, int m)
{
    mpfr_value r(precision);
    mpfr_set(r, y, mpfr_modes[m]);
    return mpfr_inf_p(r) || mpfr_get_exp(r) > format_emax;  // beyond MPFR's own range too
}

// The overflow flags of the four modes for the exact value's
// approximation y (one that decides the rounding in every mode).
inline void set_overflow(std::array<bool, 4>& overflow, mpfr_srcptr y, int precision, mpfr_exp_t format_emax)
{
    for (int m = 0; m < 4; ++m) overflow[m] = mpfr_regular_p(y) && overflows(y, precision, format_emax, m);
}

// f(x) in the double format with subnormals, in one mode, and whether it
// underflows; MPFR's exponent range is narrowed to double's meanwhile.
inline void emulate_double(function f, double x, int mode, rounded<double>& out)
{
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_value a(53), y(53);
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_clear_flags();
    int inexact = evaluate(f, y, a, mpfr_modes[mode]);
    inexact = mpfr_subnormalize(y, inexact, mpfr_modes[mode]);
    out.value[mode] = mpfr_get_d(y, mpfr_modes[mode]);  // exact
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    // Tininess after rounding: the rounding to 53 bits with MPFR's wide
    // exponent range.
    mpfr_value wide(53), threshold(53);
    mpfr_set_d(a, x, MPFR_RNDN);
    const int wide_inexact = evaluate(f, wide, a, mpfr_modes[mode]);
    mpfr_set_d(threshold, 0x1p-1022, MPFR_RNDN);
    out.underflow[mode] = inexact != 0 && wide_inexact != 0 && mpfr_cmpabs(wide, threshold) < 0;
}

// f(x) correctly rounded in the four modes, for x in f's domain (finite).
inline rounded<double> correctly_rounded(function f, double x)
{
    rounded<double> out{};
    mpfr_value a(53);
    mpfr_set_d(a, x, MPFR_RNDN);
    for (int precision = 128;; precision *= 2) {
        if (precision > 1 << 16) {
            std::fprintf(stderr, "reference: %s(%a) undecided at %d bits\n", name(f), x, precision / 2);
            std::abort();
        }
        mpfr_value y(precision);
        const int inexact = evaluate(f, y, a, MPFR_RNDN);
        out.precision = precision;
        if (inexact == 0) {  // exact: f(0) (the functions' only exact double values)
            out.exact = true;
            for (int m = 0; m < 4; ++m) out.value[m] = mpfr_get_d(y, mpfr_modes[m]);
            return out;
        }
        if (mpfr_regular_p(y) && mpfr_get_exp(y) < -1020) {  // near or below the subnormal range
            for (int m = 0; m < 4; ++m) emulate_double(f, x, m, out);
            return out;
        }
        // y is the exact value rounded to nearest, and inexact the sign of
        // y minus it.  When y is itself a double or a midpoint between two
        // (tiny arguments make asinh, atanh, sinh and tanh agree with x, and
        // cosh with 1, to far more bits than any precision here), or an
        // infinity (sinh and cosh of the huge arguments overflow MPFR's own
        // range), that sign decides every mode: the exact value lies just
        // below or just above y.
        if (mpfr_min_prec(y) <= 54) {
            mpfr_value nudged(precision + 2);
            mpfr_set(nudged, y, MPFR_RNDN);  // exact
            if (inexact > 0)
                mpfr_nextbelow(nudged);
            else
                mpfr_nextabove(nudged);
            // nudged lies strictly between y and the exact value's side of
            // it, far closer to y than any other boundary: it rounds as
            // the exact value does.
            for (int m = 0; m < 4; ++m) out.value[m] = mpfr_get_d(nudged, mpfr_modes[m]);
            set_overflow(out.overflow, nudged, 53, 1024);
            return out;
        }
        bool decided = true;
        for (int m = 0; m < 4 && decided; ++m)
            decided = mpfr_can_round(y, precision - 1, MPFR_RNDN, MPFR_RNDZ, 53 + (mpfr_modes[m] == MPFR_RNDN)) != 0;
        if (!decided) continue;
        for (int m = 0; m < 4; ++m) out.value[m] = mpfr_get_d(y, mpfr_modes[m]);
        set_overflow(out.overflow, y, 53, 1024);
        return out;
    }
}

// How close f(x) lies to a rounding boundary of double: the distance, in
// ulps of the result, to the nearest double (a boundary for the directed
// modes) and to the nearest midpoint between doubles (the boundary for
// rounding to nearest), from an evaluation at `precision` bits.  For
// normal results; used to find and check the hard cases.
struct closeness {
    double to_double;    // in ulps
    double to_midpoint;  // in ulps
};

inline closeness boundary_distance(function f, double x, int precision = 384)
{
    mpfr_value a(53), y(precision), t(precision), fraction(precision), other(precision);
    mpfr_set_d(a, x, MPFR_RNDN);
    evaluate(f, y, a, MPFR_RNDN);
    const mpfr_exp_t e = mpfr_get_exp(y);  // |y| = m 2^e, 0.5 <= m < 1: ulp = 2^(e - 53)
    mpfr_abs(t, y, MPFR_RNDN);
    mpfr_mul_2si(t, t, 53 - e, MPFR_RNDN);  // exact: |y| / ulp
    mpfr_frac(fraction, t, MPFR_RNDN);      // in [0, 1)
    closeness c{};
    mpfr_ui_sub(other, 1, fraction, MPFR_RNDN);
    c.to_double = mpfr_get_d(mpfr_cmp(fraction, other) < 0 ? static_cast<mpfr_srcptr>(fraction) : other, MPFR_RNDN);
    mpfr_sub_d(other, fraction, 0.5, MPFR_RNDN);
    mpfr_abs(other, other, MPFR_RNDN);
    c.to_midpoint = mpfr_get_d(other, MPFR_RNDN);
    return c;
}

}  // namespace invhyp::cr_check
