// A fast reference for invhyp_accuracy: asinh, acosh, atanh, sinh, cosh and
// tanh of an extended (or double) argument in double-double arithmetic,
// with a relative error proven below 2^-90 (reference.cpp derives it), so
// that an error figure computed against it is within 2^-25 ulp (plus 2^-50
// of itself, its rounding in double) of the one MPFR gives.  Where that bound is not proven (an exact value of 0, a
// result that sits too close to a power of two for its binade to be
// certain, arguments outside the ranges handled) it answers nothing and
// the caller asks MPFR.
#pragma once

#include "tools/accuracy/ulp.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace invhyp::accuracy::fast {

// A double-double: the unevaluated sum hi + lo, |lo| <= ulp(hi) / 2.
struct dd {
    double hi;
    double lo;
};

// m * 2^e.  `binade_certain`: the exact value lies in the binade of the
// sum m.hi + m.lo even when it is within the error bound of a power of two
// (tanh near 1, cosh near 1: the exact value's side of the power is known).
struct scaled {
    dd m;
    long e = 0;
    bool binade_certain = false;
};

enum class kind { none, asinh, acosh, atanh, sinh, cosh, tanh };

// The relative error bound of evaluate, and the bound it gives on an error
// figure e in ulps of a format of at most 64 significand bits: ulps_bound
// from the reference, plus 2^-50 e from the figure's own roundings in
// double (a few roundings of a double: a few units of 2^-53 e, which
// matters for the recipes' figures of 10^9 ulps and more).
inline constexpr double relative_bound = 0x1p-90;
inline constexpr double ulps_bound = 0x1p-25;
inline constexpr double figure_relative_bound = 0x1p-50;
inline constexpr double figure_bound(double e) { return ulps_bound + figure_relative_bound * e; }

// f(x) with relative error below relative_bound, or nothing.
std::optional<scaled> evaluate(kind f, long double x);

// The two builds of evaluate, which give the same bits: with the FMA
// instruction (only where has_fma()), and with the C library's fma; evaluate
// takes the first where it can.
std::optional<scaled> evaluate_with_fma(kind f, long double x);
std::optional<scaled> evaluate_without_fma(kind f, long double x);
bool has_fma();

// An exact value made ready to score results in format fmt: its ulp 2^q,
// and itself in ulps.  Not usable when its binade is in doubt.  No long
// double in it: copying one that was just stored by the x87 unit would
// wait on a store the processor cannot forward to the copy's loads.
struct prepared {
    bool usable = false;
    int minus_q = 0;           // 2^-q is a normal long double
    double inverse_ulp = 0;    // 2^-q when it is a normal double, else 0
    dd scaled_exact{0, 0};     // the exact value in ulps
};
// Written in place: a copy made just after the stores that fill it would
// wait on them (the processor cannot forward several narrow stores to one
// wide load).
void prepare(const format& fmt, const scaled& exact, prepared& out);

// (computed - exact) in ulps of the exact value, within figure_bound of
// the true figure, into *d; false when the reference cannot say (a binade
// in doubt, a computed value not finite or far off).  Inline: it runs for
// every candidate of every sample.
inline bool signed_error_ulps(const prepared& exact, long double computed, double* d)
{
    if (!exact.usable) return false;
    // y 2^-q exactly (a power of two: a product, or ldexp beyond the
    // double range), split into a dd exactly: no extended value goes
    // through memory in pieces (a store the processor cannot forward to
    // narrower loads).
    const long double ys = exact.inverse_ulp != 0 ? computed * static_cast<long double>(exact.inverse_ulp)
                                                  : std::ldexp(computed, exact.minus_q);
    if (!(std::fabs(ys) < 0x1p66L)) return false;  // infinite, NaN or far off: MPFR
    const double y_hi = static_cast<double>(ys);
    const double y_lo = static_cast<double>(ys - y_hi);  // exact: ys has 64 bits
    // (y_hi - r.hi) exactly (two_sum), then the low parts.
    const dd& r = exact.scaled_exact;
    const double s = y_hi - r.hi;
    const double bb = s - y_hi;
    const double t = (y_hi - (s - bb)) + (-r.hi - bb);
    *d = s + (t + (y_lo - r.lo));
    return true;
}

// |computed - exact| in ulps as above; -1 when the reference cannot say.
inline double error_ulps(const prepared& exact, long double computed)
{
    double d = 0;
    return signed_error_ulps(exact, computed, &d) ? std::fabs(d) : -1;
}

}  // namespace invhyp::accuracy::fast
