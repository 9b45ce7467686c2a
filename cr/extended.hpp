// The pieces of the extended-precision functions (asinhl.cpp, acoshl.cpp,
// atanhl.cpp) beside those they share with the double ones: reading the
// 80-bit format, the split of a significand, the square root of an
// unnormalised pair and the odd series of asinh and atanh with their error
// bounds, the error budgets' arithmetic, the rounding test and the final
// rounding to 64 bits on the x87 unit, and the accurate path's entry for
// an extended argument.
//
// The 80-bit format.  An encoding has a sign, a 15-bit biased exponent b
// and a 64-bit significand S with an explicit integer bit (bit 63).  It is
// valid when
//   b = 0:            zero (S = 0), a subnormal (bit 63 clear: S 2^-16445),
//                     or a pseudo-denormal (bit 63 set: S 2^-16445 just
//                     the same, as the x87 unit reads it, a value of at
//                     least 2^-16382 that also has a normal encoding);
//   0 < b < 32767:    bit 63 set (a normal number S 2^(b - 16383 - 63));
//   b = 32767:        bit 63 set: infinity (the other bits clear) or a NaN.
// The others (unnormals: 0 < b < 32767 with bit 63 clear; pseudo-infinity
// and pseudo-NaN: b = 32767 with bit 63 clear) are invalid: the x87 unit
// rejects them as operands with the invalid-operation exception, and the
// functions do the same (x + x on the x87 unit, which returns the default
// quiet NaN and raises FE_INVALID).  A pseudo-denormal is valid input and
// stands for the value it encodes (the x87 unit never produces one); the
// results are always canonical encodings.
//
// Double-double.  The significand is split exactly into a_hi + a_lo (a_hi
// its top 53 bits, 0 <= a_lo < 2u a_hi, u = 2^-53).  The evaluations run in
// round-to-nearest (see evaluate_in_nearest) and keep their intermediate
// sums as unevaluated pairs hi + lo without renormalising them where the
// high part alone goes on (into a square root, or the logarithm's table
// index): hi is then the rounded sum of the high parts, and lo gathers the
// exact rounding error (2Sum or Fast2Sum) and the low parts, rounded,
// within a stated multiple of u |hi|.  The low parts join the computation
// later, beside the chain that leads from the argument to the result.
//
// A square root of such a pair (square_root_parts): for v = v_hi + v_lo
// with |v_lo| <= lambda u v_hi, r = sqrt(v_hi) rounded, N = (v_hi - r^2)
// + v_lo rounded, with v_hi - r^2 exact (the FMA or Dekker remainder,
// |v_hi - r^2| <= 2u v_hi), and delta = N / (2r) rounded.  sqrt(v) = r
// sqrt(1 + N'/r^2), N' = v_hi - r^2 + v_lo, |N'| <= (2 + lambda) u v_hi,
// and sqrt(1 + h) = 1 + h/2 - h^2/8 + ... (a remainder below h^2/8 (1 +
// |h|)), so |r + delta - sqrt(v)| <= ((2 + lambda) u^2 / 2 (N's
// rounding, halved) + (2 + lambda) u^2 / 2 (delta's) + (2 + lambda)^2
// u^2 / 8) r (1 + 4u), and |delta| <= (2 + lambda) u r / 2 (1 + 4u)
// (square_root_parts_error and square_root_parts_delta below).
//
// Rounding to the extended format.  The evaluation ends with y ~ hi + mid
// + low (doubles, signed as the result) and a radius bounding the error.
// The x87 unit, in the caller's rounding mode and with 64-bit precision,
// computes
//
//   a = hi + ((mid + low) - radius),  b = hi + ((mid + low) + radius),
//
// each a single rounding of hi plus a number, the inner sums being
// computed in double (SSE, in whichever mode MXCSR holds) as s = mid +
// low and s -+ radius, and converted exactly.  Each rounding errs by less
// than one unit in the last place of its result, at most 2^-52 of it, in
// any mode (a sum in the subnormal range is exact), so the two move the
// number by at most 2^-52 (|s| + |s -+ radius|), below 2^-51 (1 + 2^-50)
// (|mid| + |low| + radius).  Rounding is monotonic, so when
// radius exceeds the approximation's error plus that movement, a and b
// round two numbers that enclose y, and a == b means that y rounds to a:
// the rounding test and the final rounding are one operation (as in
// rounding.hpp for double).  With |hi + mid + low - y| <= error |y|,
// |mid| + |low| <= parts |y| and radius = factor |hi|, where |hi| >= (1 -
// parts - error) |y|, the enclosure holds when
//
//   factor (1 - parts - error) >= error + 2^-51 (1 + 2^-50) (parts +
//                                 factor (1 + parts + error)),
//
// which radius_covers (extended_budget.hpp) checks, with a margin of
// 2^-20 for the evaluation of the bounds themselves in double; each path's
// radius is checked so (static_assert) against its bound.  The x87 unit
// keeps its own rounding control (set by fesetround together with
// MXCSR's), which the functions never change: the evaluation's switch of
// MXCSR to nearest leaves it alone.
//
// Error budgets.  Each bound derived in a Method comment is also written
// as a constant expression of the same terms (extended_budget.hpp), which
// the compiler evaluates; the radii are checked against them, and the
// tests compare the errors they measure with the very same numbers.
#pragma once

#include "accurate.hpp"
#include "double_double.hpp"
#include "extended_budget.hpp"
#include "rounding.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

static_assert(sizeof(long double) == 16 && __LDBL_MANT_DIG__ == 64, "long double must be the x87 80-bit format");

inline constexpr int extended_bias = 16383;
inline constexpr int extended_max_biased = 32767;
inline constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;

// An 80-bit encoding, as stored.
struct extended_bits {
    std::uint64_t significand;
    int biased;  // the 15-bit biased exponent
    bool negative;
};

// The encoding of x, read from x's own memory (an argument's slot on the
// stack) by exactly two loads, 8 bytes at offset 0 and 2 bytes at offset 8.
// Loads of that shape take their data from the caller's store whichever way
// it wrote the argument (one 10-byte store of the x87 unit, two 8-byte
// pushes, one 16-byte vector store, an 8-byte and a 2-byte store); a wider
// load at offset 8 (8 bytes, or the 4 a compiler may choose for the 2 bytes
// of a 16-byte slot) overlaps only part of a 10-byte or 2-byte store and
// waits until that store has left for the cache, after the caller's earlier
// work has retired: each call then waits for the previous one.  The asm
// statements fix the loads' width; they read memory only.
INVHYP_CR_INLINE extended_bits bits_of(const long double& x)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&x);
    std::uint64_t significand;
    std::uint32_t top;
    __asm__("movq %1, %0" : "=r"(significand) : "m"(*reinterpret_cast<const std::uint64_t*>(bytes)));
    __asm__("movzwl %1, %0" : "=r"(top) : "m"(*reinterpret_cast<const std::uint16_t*>(bytes + 8)));
    return {significand, static_cast<int>(top & 0x7fff), (top & 0x8000) != 0};
}

INVHYP_CR_INLINE long double from_bits(std::uint64_t significand, int biased, bool negative)
{
    struct layout {
        std::uint64_t significand;
        std::uint16_t top;
        std::uint16_t padding[3];
    };
    const auto top = static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0));
    return std::bit_cast<long double>(layout{significand, top, {0, 0, 0}});
}

INVHYP_CR_INLINE long double from_bits(const extended_bits& b) { return from_bits(b.significand, b.biased, b.negative); }

// Whether x is an infinity, a NaN or an invalid encoding (see above): the
// encodings for which x + x is the answer of asinhl.
INVHYP_CR_INLINE bool is_special_or_invalid(const extended_bits& b)
{
    return b.biased == extended_max_biased || (b.biased != 0 && (b.significand & integer_bit) == 0);
}

// A finite nonzero valid value as S 2^(e - 63) with S's bit 63 set
// (normalising subnormals and pseudo-denormals).
struct extended_value {
    std::uint64_t significand;
    int e;  // the binary exponent of the leading bit
};

INVHYP_CR_INLINE extended_value value_of(const extended_bits& b)
{
    if (b.biased != 0) return {b.significand, b.biased - extended_bias};
    const int shift = std::countl_zero(b.significand);  // 0 for a pseudo-denormal
    return {b.significand << shift, 1 - extended_bias - shift};
}

// 2^k as a double, for -1022 <= k <= 1023.
INVHYP_CR_INLINE double power_of_two(int k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

// S 2^(e - 63) as a double-double: hi holds the top 53 bits, lo the low 11
// (both exact, lo >= 0 and lo < ulp(hi) <= 2u hi), for -959 <= e <= 1023
// (the callers: -32 <= e < 32, or e = 0).  lo may exceed ulp(hi)/2, which
// no bound needs: every use takes it as an exact part.
INVHYP_CR_INLINE dd split(const extended_value& v)
{
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
    const double hi = std::bit_cast<double>((static_cast<std::uint64_t>(v.e + 1023) << 52) | ((v.significand >> 11) & fraction_mask));
    const double lo = static_cast<double>(static_cast<std::int64_t>(v.significand & 0x7ff)) * power_of_two(v.e - 63);  // exact
    return {hi, lo};
}

// The square root of v_hi + v_lo as r + delta (see above); A is with_fma
// or without_fma.
struct root_parts {
    double r;
    double delta;
};

template <class A>
INVHYP_CR_INLINE root_parts square_root_parts(double v_hi, double v_lo)
{
    const double r = square_root(v_hi);
    return {r, (A::sqrt_remainder(r, v_hi) + v_lo) / (r + r)};
}

// |r + delta - sqrt(v)| / r and |delta| / r, for |v_lo| <= lambda u v_hi.
constexpr double square_root_parts_error(double lambda)
{
    return ((2 + lambda) * unit * unit + (2 + lambda) * (2 + lambda) * unit * unit / 8) * (1 + 4 * unit);
}
constexpr double square_root_parts_delta(double lambda) { return (2 + lambda) * unit / 2 * (1 + 4 * unit); }

// The coefficients of an odd series y = a + c1 a^3 + c2 a^5 + c3 a^7 +
// c4 a^9 + ..., with c1 = c1_hi + c1_lo within 2^-105 |c1|, the others
// and 3 c1, 5 c2 rounded to nearest, |c1| <= 1/3 and |c4| <= |c3| <= |c2|.
struct odd_series_coefficients {
    double c1_hi, c1_lo, c2, c3, c4;
    double three_c1, five_c2;
};

// The series for a split argument a = a_hi + a_lo in [2^-32, 2^-10) (the
// series of asinh and atanh), as hi + mid + low with the radius
// radius_factor |hi|.  It is the series at a_hi and its first-order term
// in a_lo: y(a) = y(a_hi) + y'(a_hi) a_lo + y''(xi) a_lo^2 / 2, y'(a_hi)
// = 1 + 3 c1 a_hi^2 + 5 c2 a_hi^4 + 7 c3 a_hi^6 + ...  Errors, relative
// to a (a^2 <= 2^-20):
//   a_hi^2 = s_hi + s_lo exactly (two_sqr), s_hi a_hi = p_hi + p_lo
//     exactly (two_prod), a_hi^3 = p_hi + (p_lo + s_lo a_hi) with the low
//     part rounded (twice without FMA): 3u^2 a^3; c1 a_hi^3 = t_hi + t_lo,
//     t_hi + e = c1_hi p_hi exactly and t_lo = c1_hi cube_lo + (e + c1_lo
//     p_hi), four roundings and the constant's and cube_lo's errors: 12u^2
//     |c1| a^3 in all, below 4u^2 a^2;
//   h = (s_hi p_hi) P, P = c2 + s_hi (c3 + s_hi c4) by Horner's scheme:
//     s_hi twice, p_hi and the product round by u each, P errs by 2u (its
//     last addition, c2's representation; the rest is scaled by s_hi) and
//     the last product by u: 7.01u |H|, H = c2 a^5 + c3 a^7 + c4 a^9, |H|
//     <= |c2| a^4 (1 + a^2) a;
//   the term in a_lo: a_lo ((3 c1) s_hi + (5 c2) s_hi^2) rounded, with
//     |a_lo| < 2u a: within 8u^2 a^2 of a_lo (3 c1 a_hi^2 + 5 c2 a_hi^4);
//     the dropped 7 c3 a^6 a_lo and 9 c4 a^8 a_lo, below 2.01u a^6, and
//     the second-order term, |y''| a_lo^2 / 2 <= 4u^2 a^2;
//   the sums: a_hi + t_hi = hi + e' exactly (Fast2Sum), mid = e' + a_lo
//     (one rounding, of a sum below 3u a: 3u^2), low = h + (the term in
//     a_lo + t_lo) (two roundings: u |H| (1 + 2^-40) and 3u^2 a^2).  The
//     order of the small terms puts the latest known last.
// So |hi + mid + low - y(a)| is within odd_series_error below, before the
// series' own truncation (the caller's), with |mid| + |low| <=
// odd_series_parts.
template <class A>
INVHYP_CR_INLINE approximation odd_series(dd a, const odd_series_coefficients& c, double radius_factor)
{
    const dd s = A::two_sqr(a.hi);
    const dd p = A::two_prod(s.hi, a.hi);
    const double cube_lo = A::mul_add(s.lo, a.hi, p.lo);
    const dd t = A::two_prod(c.c1_hi, p.hi);
    const double t_lo = A::mul_add(c.c1_hi, cube_lo, t.lo + c.c1_lo * p.hi);  // cube_lo, the latest, last
    const double h = (s.hi * p.hi) * A::mul_add(s.hi, A::mul_add(s.hi, c.c4, c.c3), c.c2);
    const double first_order = a.lo * (s.hi * A::mul_add(s.hi, c.five_c2, c.three_c1));
    const dd top = fast_two_sum(a.hi, t.hi);
    return {top.hi, top.lo + a.lo, h + (first_order + t_lo), top.hi * radius_factor};
}

// odd_series's error and |mid| + |low| relative to a, for a < a_max and
// |c2| <= c2_max (see above).
constexpr double odd_series_error(double c2_max, double a_max)
{
    const double a2 = a_max * a_max;
    const double h = c2_max * a2 * a2 * (1 + a2);
    return 7.01 * unit * h + unit * h * (1 + 0x1p-40) + 3 * unit * unit * (1 + 2 * unit) + 4 * unit * unit * a2 +
           8 * unit * unit * a2 + 2.01 * unit * power(a2, 3) + 4 * unit * unit * a2 + 3 * unit * unit * a2;
}
constexpr double odd_series_parts(double c2_max, double a_max)
{
    const double a2 = a_max * a_max;
    return 3 * unit * (1 + unit) + c2_max * a2 * a2 * (1 + a2) * (1 + 8 * unit) + 3 * unit * a2;
}

// The x87 control word's rounding control (bits 10-11), which rounds the
// extended results.
inline constexpr std::uint16_t x87_rounding_bits = 0x0c00;
INVHYP_CR_INLINE std::uint16_t read_x87_control()
{
    std::uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}

// The x87 unit's rounding-control bits for a mode, and its mode (the
// caller's, for the extended results).
constexpr std::uint16_t x87_rounding_of(rounding m)
{
    switch (m) {
    case rounding::to_nearest: return 0x0000;
    case rounding::downward: return 0x0400;
    case rounding::upward: return 0x0800;
    case rounding::toward_zero: break;
    }
    return 0x0c00;
}

INVHYP_CR_INLINE rounding x87_rounding()
{
    switch (read_x87_control() & x87_rounding_bits) {
    case 0x0000: return rounding::to_nearest;
    case 0x0400: return rounding::downward;
    case 0x0800: return rounding::upward;
    default: return rounding::toward_zero;
    }
}

// The mode an extended result is rounded in under R.
template <class R>
INVHYP_CR_INLINE rounding x87_mode_of()
{
    if constexpr (is_fixed<R>)
        return R::mode;
    else
        return x87_rounding();
}

// The extended-precision answer of a fast path.
struct extended_result {
    bool decided;
    long double value;
};

// Whether a == b, and a, for a and b on the x87 unit's stack: one
// comparison that pops b and leaves a on top.  Written so because the
// compiler, comparing a == b itself, keeps a copy of a through a 10-byte
// store and load (several micro-operations each, on the critical path)
// rather than on the register stack.  Unordered operands (a NaN, which no
// evaluated path gives) compare unequal.
INVHYP_CR_INLINE extended_result equal_and_first(long double a, long double b)
{
    long double kept;
    bool zero;
    bool unordered;
    __asm__("fucomip %%st(1), %%st" : "=t"(kept), "=@ccz"(zero), "=@ccp"(unordered) : "0"(b), "u"(a) : "st(1)");
    return {zero && !unordered, kept};
}

// The inner sums of the rounding test (see above), in double.
struct test_operands {
    double hi;
    double below;  // (mid + low) - radius
    double above;  // (mid + low) + radius
};

INVHYP_CR_INLINE test_operands operands_of(const approximation& y)
{
    const double s = y.mid + y.low;
    return {y.hi, s - y.radius, s + y.radius};
}

// The rounding test and the final rounding (see above), on the x87 unit in
// the caller's mode.
INVHYP_CR_INLINE extended_result round_extended(const approximation& y)
{
    const test_operands t = operands_of(y);
    const long double hi = t.hi;  // exact conversions
    const long double below = t.below;
    const long double above = t.above;
    return equal_and_first(hi + below, hi + above);
}

// The same in the fixed mode M: the x87 unit is switched to M for the two
// sums, when it is in another mode, and switched back.  The compiler does
// not know that the sums depend on the control word, so the operands pass
// through the first switch and the sums through the second, which orders
// them.
template <rounding M>
INVHYP_CR_INLINE extended_result round_extended_in(const approximation& y)
{
    const std::uint16_t cw = read_x87_control();
    if ((cw & x87_rounding_bits) == x87_rounding_of(M)) return round_extended(y);
    const std::uint16_t in_m = static_cast<std::uint16_t>((cw & ~x87_rounding_bits) | x87_rounding_of(M));
    const test_operands t = operands_of(y);
    long double hi = t.hi;  // exact conversions
    long double below = t.below;
    long double above = t.above;
    __asm__ __volatile__("fldcw %3" : "+m"(hi), "+m"(below), "+m"(above) : "m"(in_m));
    long double a = hi + below;
    long double b = hi + above;
    __asm__ __volatile__("fldcw %2" : "+m"(a), "+m"(b) : "m"(cw));
    return {a == b, a};
}

// The final rounding under R.
template <class R>
INVHYP_CR_INLINE extended_result round_extended_under(const approximation& y)
{
    if constexpr (is_fixed<R>)
        return round_extended_in<R::mode>(y);
    else
        return round_extended(y);
}

// Loads csr into MXCSR; a and b are computed before and used after.
INVHYP_CR_INLINE void load_mxcsr(std::uint32_t csr, double& a, double& b)
{
    __asm__ __volatile__("ldmxcsr %2" : "+x"(a), "+x"(b) : "m"(csr));
}

// y = evaluate(v) for the double-double argument v, computed in
// round-to-nearest whichever mode the caller is in, with the sign (+0 or
// -0) put on it, then rounded and tested on the x87 unit in the caller's
// mode (callers_rounding) or in a fixed one (fixed_rounding<M>).  evaluate must be inlined (it holds the arithmetic of the
// caller's FMA variant).
template <class R, class Evaluate>
INVHYP_CR_INLINE extended_result evaluate_in_nearest(dd v, double sign, Evaluate evaluate)
{
    if (rounding_to_nearest()) [[likely]]
        return round_extended_under<R>(with_sign(evaluate(v), sign));
    const std::uint32_t csr = read_mxcsr();
    load_mxcsr(csr & ~mxcsr_rounding_bits, v.hi, v.lo);
    approximation y = evaluate(v);
    load_mxcsr(csr, y.hi, y.mid, y.low, y.radius);
    return round_extended_under<R>(with_sign(y, sign));
}

// f(x) by the accurate path, for the encoding b of a finite valid x with
// 2^-64 <= |x| in f's domain (asinhl, atanhl, sinhl, coshl and tanhl take
// either sign; sinhl and coshl arguments below 2^15, a result beyond the
// format overflowing by the mode), rounded in mode m.  Called, out of
// line, when a fast path cannot decide.
[[gnu::cold]] long double accurate_extended(function f, extended_bits b, rounding m);

// asinh(x), atanh(x), sinh(x) or tanh(x) for the encoding b of a valid x
// with 0 < |x| < 2^-32, correctly rounded in mode m, with FE_UNDERFLOW or
// FE_INEXACT (extended.cpp).
[[gnu::cold]] long double tiny_by_bits(function f, extended_bits b, rounding m);

}  // namespace invhyp::cr::detail
