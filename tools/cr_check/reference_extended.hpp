// The independent reference for the extended-precision functions: MPFR's
// asinh, acosh and atanh (and sinh, cosh and tanh), rounded to the 80-bit
// format (64-bit significand, exponents of the format, its subnormals) in
// each of the four rounding modes; beyond the format's range, infinity or
// the largest finite value as the mode says (mpfr_check_range).  Used by invhyp_crl_check and by the tests in
// tests/cr.
//
// One evaluation at 128 bits (to nearest) serves the four modes: MPFR's
// mpfr_can_round tells whether it determines the rounding to 64 bits in
// each mode, and the precision doubles until it does.  Results near the
// subnormal range (only tiny arguments give them) are computed in each
// mode with MPFR's emulation of the format (its exponent range,
// mpfr_subnormalize), which also gives the expected underflow flag:
// raised when the result is inexact and its rounding to 64 bits with an
// unbounded exponent lies below 2^-16382 (tininess after rounding).
//
// For |x| < 2^-64, MPFR's asinh and atanh raise their working precision
// by the argument's exponent (some 16000 bits for the format's tiniest
// numbers, milliseconds a call); there the reference rounds a stand-in
// instead, x - x 2^-200 for asinh and x + x 2^-200 for atanh, exact at
// 320 bits.  Why that gives the correct rounding: the exact value is x -
// d (asinh) or x + d (atanh) with 0 < d <= |x|^3/3 < 2^-128 |x|, and so is
// the stand-in, with d = |x| 2^-200; the nearest rounding boundary on
// that side of x (the midpoint to the neighbour) is at least 2^-65 |x|
// away for a normal x (half the spacing at a power of two) and 2^-16446
// > 2^-64 |x| for a subnormal one.  Both values lie strictly between x
// and that boundary, so they round alike in every mode, with the same
// tininess.  The same holds for sinh (x + d, 0 < d <= |x|^3/5 for |x| <
// 2^-64), tanh (x - d, d <= |x|^3/3) and cosh (1 + d, d <= x^2 < 2^-128,
// the nearest boundary above 1 being 1 + 2^-64), whose stand-ins are
// x + x 2^-200, x - x 2^-200 and 1 + 2^-200.
#pragma once

#include "tools/cr_check/reference.hpp"

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace invhyp::cr_check {

// The format's limits in MPFR's convention (x = m 2^e, 1/2 <= m < 1).
inline constexpr mpfr_exp_t extended_emin = -16444;  // the least subnormal is 2^-16445
inline constexpr mpfr_exp_t extended_emax = 16384;

// Conversions between the format and MPFR by the bits (MPFR's own
// conversion of long double fails on the format's subnormals): x into a
// (64 bits or more, exact), and a (a value of the format) back.
inline void set_extended(mpfr_ptr a, long double x)
{
    std::uint64_t significand;
    std::uint16_t top;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&top, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    const int biased = top & 0x7fff;
    const long exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    mpfr_set_uj_2exp(a, significand, exponent, MPFR_RNDN);  // exact
    if ((top & 0x8000) != 0) mpfr_neg(a, a, MPFR_RNDN);
}

inline long double get_extended(mpfr_srcptr a)
{
    if (mpfr_zero_p(a)) return mpfr_signbit(a) ? -0.0L : 0.0L;
    if (mpfr_inf_p(a)) return mpfr_signbit(a) ? -__builtin_infl() : __builtin_infl();
    mpz_t m;
    mpz_init(m);
    long e = mpfr_get_z_2exp(m, a);  // |a| = |m| 2^e exactly
    mpz_abs(m, m);
    // |a| = S 2^t with S < 2^64 and t = max(the 64-bit exponent, -16445):
    // exact, since a is a value of the format.
    const long bits = static_cast<long>(mpz_sizeinbase(m, 2));
    const long t = std::max(e + bits - 64, -16445L);
    if (e >= t)
        mpz_mul_2exp(m, m, static_cast<unsigned long>(e - t));
    else
        mpz_tdiv_q_2exp(m, m, static_cast<unsigned long>(t - e));
    e = t;
    std::uint64_t significand = 0;
    mpz_export(&significand, nullptr, -1, 8, 0, 0, m);
    mpz_clear(m);
    const int biased = (significand >> 63) != 0 ? static_cast<int>(e + 63 + 16383) : 0;
    const auto top = static_cast<std::uint16_t>(biased | (mpfr_signbit(a) ? 0x8000 : 0));
    long double x = 0.0L;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &top, 2);
    return x;
}

inline bool tiny_stand_in_argument(function f, long double x)
{
    return f != function::acosh && x != 0 && __builtin_fabsl(x) < 0x1p-64L;  // cosh(0) is exact
}

// f(x) rounded to y's precision in direction rnd, with MPFR's ternary
// value; by the stand-in above for tiny arguments.
inline int reference_evaluate(function f, mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rnd, bool stand_in)
{
    if (!stand_in) return evaluate(f, y, x, rnd);
    mpfr_value sum(320), d(320);
    const mpfr_exp_t emin = mpfr_get_emin();  // the stand-in lies below the format's range
    mpfr_set_emin(-(mpfr_exp_t{1} << 20));
    mpfr_mul_2si(d, x, -200, MPFR_RNDN);  // exact
    if (f == function::cosh) {
        mpfr_set_ui_2exp(d, 1, -200, MPFR_RNDN);
        mpfr_add_ui(sum, d, 1, MPFR_RNDN);  // exact: 201 bits
    } else if (f == function::asinh || f == function::tanh) {
        mpfr_sub(sum, x, d, MPFR_RNDN);  // exact: 264 bits
    } else {
        mpfr_add(sum, x, d, MPFR_RNDN);
    }
    const int inexact = mpfr_set(y, sum, rnd);  // never exact: sum has 264 bits
    mpfr_set_emin(emin);
    return mpfr_check_range(y, inexact, rnd);  // underflow in the caller's range, as MPFR's functions do
}

inline void emulate_extended(function f, long double x, int mode, rounded<long double>& out)
{
    mpfr_value a(64), y(64);
    const bool stand_in = tiny_stand_in_argument(f, x);
    set_extended(a, x);
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(extended_emin);
    mpfr_set_emax(extended_emax);
    int inexact = reference_evaluate(f, y, a, mpfr_modes[mode], stand_in);
    inexact = mpfr_subnormalize(y, inexact, mpfr_modes[mode]);
    out.value[mode] = get_extended(y);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpfr_value wide(64), threshold(64);
    const int wide_inexact = reference_evaluate(f, wide, a, mpfr_modes[mode], stand_in);
    mpfr_set_ui_2exp(threshold, 1, -16382, MPFR_RNDN);
    out.underflow[mode] = inexact != 0 && wide_inexact != 0 && mpfr_cmpabs(wide, threshold) < 0;
}

// v (a normal value of MPFR's range) rounded to the format in mode m:
// beyond the format's range, infinity or the largest finite value as the
// mode says.
inline long double rounded_to_format(mpfr_srcptr v, int m)
{
    mpfr_value r(64);
    const int ternary = mpfr_set(r, v, mpfr_modes[m]);
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emax(extended_emax);
    mpfr_check_range(r, ternary, mpfr_modes[m]);
    mpfr_set_emax(emax);
    return get_extended(r);
}

// f(x) correctly rounded in the four modes, for a finite x in f's domain.
inline rounded<long double> correctly_rounded(function f, long double x)
{
    rounded<long double> out{};
    if (tiny_stand_in_argument(f, x)) {
        for (int m = 0; m < 4; ++m) emulate_extended(f, x, m, out);
        return out;
    }
    mpfr_value a(64);
    set_extended(a, x);
    for (int precision = 128;; precision *= 2) {
        if (precision > 1 << 16) {
            std::fprintf(stderr, "reference: %s(%La) undecided at %d bits\n", name(f), x, precision / 2);
            std::abort();
        }
        mpfr_value y(precision);
        const int inexact = evaluate(f, y, a, MPFR_RNDN);
        out.precision = precision;
        if (inexact == 0) {
            out.exact = true;
            for (int m = 0; m < 4; ++m) out.value[m] = get_extended(y);
            return out;
        }
        if (mpfr_regular_p(y) && mpfr_get_exp(y) < -16300) {  // near or below the subnormal range
            for (int m = 0; m < 4; ++m) emulate_extended(f, x, m, out);
            return out;
        }
        // When y is itself a value of the format or a midpoint (tanh of a
        // large argument rounds to 1 at any precision here), the sign of
        // its error decides every mode, as in reference.hpp.
        if (mpfr_min_prec(y) <= 65) {
            mpfr_value nudged(precision + 2);
            mpfr_set(nudged, y, MPFR_RNDN);  // exact
            if (inexact > 0)
                mpfr_nextbelow(nudged);
            else
                mpfr_nextabove(nudged);
            for (int m = 0; m < 4; ++m) out.value[m] = rounded_to_format(nudged, m);
            // An infinity (a result beyond MPFR's own exponents, as sinh of
            // LDBL_MAX) comes here too, nudged to MPFR's largest value.
            set_overflow(out.overflow, nudged, 64, extended_emax);
            return out;
        }
        bool decided = true;
        for (int m = 0; m < 4 && decided; ++m)
            decided = mpfr_can_round(y, precision - 1, MPFR_RNDN, MPFR_RNDZ, 64 + (mpfr_modes[m] == MPFR_RNDN)) != 0;
        if (!decided) continue;
        for (int m = 0; m < 4; ++m) out.value[m] = rounded_to_format(y, m);
        set_overflow(out.overflow, y, 64, extended_emax);
        return out;
    }
}

// How close f(x) lies to a rounding boundary of the format, in ulps of the
// result (see boundary_distance in reference.hpp), for normal results.
inline closeness boundary_distance(function f, long double x, int precision = 384)
{
    mpfr_value a(64), y(precision), t(precision), fraction(precision), other(precision);
    set_extended(a, x);
    evaluate(f, y, a, MPFR_RNDN);
    const mpfr_exp_t e = mpfr_get_exp(y);  // ulp = 2^(e - 64)
    mpfr_abs(t, y, MPFR_RNDN);
    mpfr_mul_2si(t, t, 64 - e, MPFR_RNDN);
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
