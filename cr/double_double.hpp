// Exact sums and products of doubles: the building blocks of the fast paths.
//
// Every function here is exact in round-to-nearest (the fast paths run in
// it; see rounding.hpp) as long as nothing overflows or underflows, which
// the callers' ranges rule out.  A value hi + lo is an unevaluated sum of
// two doubles.
//
// The arithmetic comes in two variants with the same interface: with_fma
// uses the processor's fused multiply-add, without_fma the classic
// splitting algorithms (Dekker 1971; Muller et al., Handbook of
// Floating-Point Arithmetic, 2nd ed., section 4.4).  Their exact results
// are the same; mul_add, the one inexact operation, rounds once with FMA
// and twice without, and the error bounds of the callers hold for both.
// Everything is inlined into its caller, so that the FMA variant's caller
// (compiled for the FMA instruction set) gets the instruction.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#define INVHYP_CR_INLINE [[gnu::always_inline]] inline

namespace invhyp::cr::detail {

struct dd {
    double hi;
    double lo;
};

// v in the low lane of a vector register, the upper lane whatever the
// register holds: for the instructions below, whose results' upper lanes
// are not looked at (the intrinsics that set the low lane alone clear the
// upper one, an instruction more).
INVHYP_CR_INLINE __m128d low_lane(double v)
{
#if defined(__clang__)
    __m128d r = _mm_undefined_pd();  // clang inserts v and leaves the rest as it is
    r[0] = v;
#else
    __m128d r;  // GCC clears the upper lane of the form above; an empty asm ties v's register instead
    __asm__("" : "=x"(r) : "0"(v));
#endif
    return r;
}

// The correctly rounded square root, as the instruction gives it (no errno
// check, no call).
INVHYP_CR_INLINE double square_root(double v)
{
    const __m128d x = low_lane(v);
    return _mm_cvtsd_f64(_mm_sqrt_sd(x, x));
}

// 1/v within 1.5 2^-12 + 2^-23.9 relative, for v whose rounding to float
// (to nearest, the mode the fast paths run in) is a normal float with a
// normal reciprocal: the processor's reciprocal estimate of v rounded to
// float (relative error at most 2^-24).  The estimate, rcpss, errs by at
// most 1.5 2^-12 relative on every x86-64 processor (the bound the
// instruction set manuals of both vendors give); its exact values differ
// between processors, so that nothing but that bound may matter to a
// result.  No division.
INVHYP_CR_INLINE double reciprocal_estimate(double v)
{
    const __m128d x = low_lane(v);  // the upper lanes, whatever they are, are not looked at
    const __m128 f = _mm_cvtsd_ss(_mm_castpd_ps(x), x);
    return _mm_cvtsd_f64(_mm_cvtss_sd(x, _mm_rcp_ss(f)));
}

// s + e = a + b exactly, when a = 0 or the exponent of a is at least that of
// b (in particular when |a| >= |b|).  Fast2Sum (Dekker).
INVHYP_CR_INLINE dd fast_two_sum(double a, double b)
{
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// s + e = a + b exactly, for any a and b.  2Sum (Knuth, Moller).
INVHYP_CR_INLINE dd two_sum(double a, double b)
{
    const double s = a + b;
    const double b_part = s - a;
    const double a_part = s - b_part;
    const double e = (a - a_part) + (b - b_part);
    return {s, e};
}

struct with_fma {
    static constexpr bool fused = true;
    // p + e = a * b exactly.
    INVHYP_CR_INLINE static dd two_prod(double a, double b)
    {
        const double p = a * b;
        return {p, __builtin_fma(a, b, -p)};
    }
    INVHYP_CR_INLINE static dd two_sqr(double a) { return two_prod(a, a); }
    // The same, for b with at most 26 significant bits (the other variant
    // needs it; this one does not).
    INVHYP_CR_INLINE static dd two_prod_short(double a, double b) { return two_prod(a, b); }
    // v - s * s exactly, for s the square root of v rounded to nearest
    // (the remainder is then a double: Handbook, section 4.9).
    INVHYP_CR_INLINE static double sqrt_remainder(double s, double v) { return __builtin_fma(-s, s, v); }
    // a - q * b exactly, for q = a / b rounded to nearest (the remainder is
    // then a double, likewise).
    INVHYP_CR_INLINE static double div_remainder(double q, double b, double a) { return __builtin_fma(-q, b, a); }
    // a * b + c, rounded once.
    INVHYP_CR_INLINE static double mul_add(double a, double b, double c) { return __builtin_fma(a, b, c); }
};

struct without_fma {
    static constexpr bool fused = false;
    // hi + lo = a with hi and lo of at most 26 significant bits each
    // (Veltkamp's splitting with the constant 2^27 + 1), for |a| < 2^995.
    INVHYP_CR_INLINE static dd split(double a)
    {
        constexpr double splitter = 0x1.0000002p+27;  // 2^27 + 1
        const double c = splitter * a;
        const double hi = c - (c - a);
        return {hi, a - hi};
    }
    // Dekker's product: each partial product is exact, and so is each sum.
    INVHYP_CR_INLINE static dd two_prod(double a, double b)
    {
        const double p = a * b;
        const dd as = split(a);
        const dd bs = split(b);
        const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
        return {p, e};
    }
    INVHYP_CR_INLINE static dd two_sqr(double a)
    {
        const double p = a * a;
        const dd as = split(a);
        const double e = ((as.hi * as.hi - p) + 2.0 * (as.hi * as.lo)) + as.lo * as.lo;
        return {p, e};
    }
    // For b of at most 26 significant bits only a is split, by clearing its
    // 27 low bits: hi has 26 significant bits, lo = a - hi at most 27, so
    // both partial products are exact (52 and 53 bits) and the error term
    // is Dekker's with b's low part zero.
    INVHYP_CR_INLINE static dd two_prod_short(double a, double b)
    {
        constexpr std::uint64_t low_27_bits = (std::uint64_t{1} << 27) - 1;
        const double p = a * b;
        const double hi = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) & ~low_27_bits);
        const double lo = a - hi;
        const double e = (hi * b - p) + lo * b;
        return {p, e};
    }
    // v - s * s: s * s = p + e exactly, v - p is exact (Sterbenz: p is
    // within a factor 2 of v) and so is the last subtraction, whose exact
    // result is the remainder, a double.
    INVHYP_CR_INLINE static double sqrt_remainder(double s, double v)
    {
        const dd p = two_sqr(s);
        return (v - p.hi) - p.lo;
    }
    // a - q * b, likewise.
    INVHYP_CR_INLINE static double div_remainder(double q, double b, double a)
    {
        const dd p = two_prod(q, b);
        return (a - p.hi) - p.lo;
    }
    INVHYP_CR_INLINE static double mul_add(double a, double b, double c) { return a * b + c; }
};

}  // namespace invhyp::cr::detail
