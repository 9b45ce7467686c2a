// The pieces of the extended-precision functions (asinhl.cpp, acoshl.cpp,
// atanhl.cpp) beside those they share with the double ones: reading the
// 80-bit format, double-double operations with their error bounds, the
// rounding test and the final rounding to 64 bits on the x87 unit, and the
// accurate path's entry for an extended argument.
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
// Double-double.  v = hi + lo with |lo| <= u |hi| (normalised, u = 2^-53)
// or, for the split of an argument, |lo| <= 2u |hi|.  The operations run
// in round-to-nearest (the callers' evaluation does, see
// evaluate_in_nearest), take operands of either kind and renormalise their
// result by Fast2Sum (exact).  Their bounds are relative to the exact
// result of the operation on the exact operands:
//   square(a): a_hi^2 = s_hi + s_lo exactly; 2 a_hi a_lo (one rounding,
//       at most 4u^2 a^2), s_lo + 2 a_hi a_lo (one rounding, of a sum below
//       5u a^2), a_lo^2 (dropped, at most 4u^2 a^2): 13u^2.
//   add_positive(a, b) for a, b >= 0: 2Sum of the high parts is exact;
//       the low sums s_lo + a_lo (below 3u (a + b)) and + b_lo (below 5u
//       (a + b)) are rounded once each: 8.1u^2.
//   square_root(v): r = sqrt(v_hi) rounded, N = (v_hi - r^2) + v_lo with
//       v_hi - r^2 exact (the FMA or Dekker remainder), |N| <= 3u r^2 (1 +
//       3u); sqrt(v) = r + N/(2r) - N^2/(8 r^3) + ..., so the series'
//       remainder is at most 9u^2 r / 8 and the two roundings of
//       delta = N/(2r) add 3u^2 r (1 + 4u): 4.2u^2 (v normalised).
//   divide(n, d), d normalised: q_hi = n_hi / d_hi rounded, R = n_hi -
//       q_hi d_hi exact, q_lo = ((R + n_lo) - q_hi d_lo) / d_hi.  n / d =
//       q_hi + (n - q_hi d) / d exactly, n - q_hi d = R + n_lo - q_hi d_lo
//       is below 4u n (1 + 3u); the roundings of R + n_lo, q_hi d_lo and
//       their difference err by at most 8u^2 n, dividing by d_hi instead
//       of d by 4u^2 q, the last division's rounding by 4u^2 q: 16.1u^2.
// Errors of the operands propagate: relatively, unchanged through a
// product, a quotient and a sum of positive terms, halved through a
// square root.
// Rounding to the extended format.  The evaluation ends with y ~ hi + mid
// + low (doubles, signed as the result) and a radius bounding the error.
// The x87 unit, in the caller's rounding mode and with 64-bit precision,
// computes
//
//   a = hi + ((mid - radius) + low),  b = hi + ((mid + radius) + low),
//
// each a single rounding of hi plus a number that the inner two
// roundings (each at most 2^-63 of its result, in any mode) move by at
// most 2^-62 (|mid| + |low| + radius).  Rounding is monotonic, so when
// radius exceeds the approximation's error plus that movement, a and b
// round two numbers that enclose y, and a == b means that y rounds to a:
// the rounding test and the final rounding are one operation (as in
// rounding.hpp for double).  Every caller has |mid| + |low| <= 2^-34 |y|
// and radius <= 2^-84 |y|, so the movement is at most 2^-96 |y|; each
// caller's radius covers it.  The x87 unit keeps its own rounding control
// (set by fesetround together with MXCSR's), which the functions never
// change: the evaluation's switch of MXCSR to nearest leaves it alone.
#pragma once

#include "accurate.hpp"
#include "double_double.hpp"
#include "rounding.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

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

INVHYP_CR_INLINE extended_bits bits_of(long double x)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &x, 10);
    std::uint64_t significand;
    std::uint16_t top;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    return {significand, top & 0x7fff, (top & 0x8000) != 0};
}

INVHYP_CR_INLINE long double from_bits(std::uint64_t significand, int biased, bool negative)
{
    long double x = 0.0L;  // the padding bytes are left zero
    const std::uint16_t top = static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0));
    unsigned char bytes[10];
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &top, 2);
    std::memcpy(&x, bytes, 10);
    return x;
}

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
// (both exact, lo >= 0 and lo < ulp(hi)), for -1011 <= e <= 1023.  Not
// normalised in the sense above (lo may exceed ulp(hi)/2), which no bound
// below needs: every use adds it as an exact part.
INVHYP_CR_INLINE dd split(const extended_value& v)
{
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
    const double hi = std::bit_cast<double>((static_cast<std::uint64_t>(v.e + 1023) << 52) | ((v.significand >> 11) & fraction_mask));
    const double lo = static_cast<double>(static_cast<std::int64_t>(v.significand & 0x7ff)) * power_of_two(v.e - 63);  // exact
    return {hi, lo};
}

// The double-double operations (see above).  A is with_fma or without_fma.
template <class A>
INVHYP_CR_INLINE dd square(dd a)
{
    const dd s = A::two_sqr(a.hi);
    return fast_two_sum(s.hi, s.lo + (2.0 * a.hi) * a.lo);
}

INVHYP_CR_INLINE dd add_positive(dd a, dd b)
{
    const dd s = two_sum(a.hi, b.hi);
    return fast_two_sum(s.hi, (s.lo + a.lo) + b.lo);
}

template <class A>
INVHYP_CR_INLINE dd square_root(dd v)
{
    const double r = square_root(v.hi);
    const double delta = (A::sqrt_remainder(r, v.hi) + v.lo) / (r + r);
    return fast_two_sum(r, delta);
}

template <class A>
INVHYP_CR_INLINE dd divide(dd n, dd d)
{
    const double q_hi = n.hi / d.hi;
    const double q_lo = ((A::div_remainder(q_hi, d.hi, n.hi) + n.lo) - q_hi * d.lo) / d.hi;
    return fast_two_sum(q_hi, q_lo);
}

// a + c1 a^3 + c2 a^5 + c3 a^7 + c4 a^9 for a split argument a in
// [2^-32, 2^-10) (the series of asinh and atanh; c1 = c1_hi + c1_lo to
// 2^-106, |c1| <= 1/3, |c2| <= 1/5, the others smaller), with the radius
// radius_factor |hi|.  a^2 = s_hi + s_lo exactly for a_hi (two_sqr), and
// its low part with 2 a_hi a_lo is s_lo + 2 a_hi a_lo rounded (a_lo^2
// dropped); s_hi a_hi = p_hi + p_lo exactly, and a^3 = p_hi + (p_lo +
// (s_hi a_lo + v_lo a_hi)) within 2^-100 a^3; c1 a^3 = t_hi + t_lo with
// t_hi + e = c1_hi p_hi exactly and t_lo = e + (c1_hi (a^3's low part) +
// c1_lo p_hi), within 2^-99 |c1 a^3| <= 2^-120 a; the rest h = (s_hi
// p_hi) (c2 + s_hi (c3 + s_hi c4)) by Horner's scheme errs by at most 5u
// |h| <= 2^-93.3 a (|h| <= 2^-42.3 a).  a_hi + t_hi = hi + e' exactly
// (Fast2Sum), mid = e' + a_lo (one rounding, 3u^2 a) and low = t_lo + h
// (one rounding, u 2^-42.3 a).  In all, with the series' remainder
// (below 2^-103.4 a for both functions), the approximation is within
// 2^-92.6 a <= 2^-92.5 |y|, and |mid| + |low| <= 2^-42 |y|.
template <class A>
INVHYP_CR_INLINE approximation odd_series(dd a, double c1_hi, double c1_lo, double c2, double c3, double c4,
                                          double radius_factor)
{
    const dd s = A::two_sqr(a.hi);
    const double v_lo = s.lo + (2.0 * a.hi) * a.lo;
    const dd p = A::two_prod(s.hi, a.hi);
    const double cube_lo = p.lo + (s.hi * a.lo + v_lo * a.hi);
    const dd t = A::two_prod(c1_hi, p.hi);
    const double t_lo = t.lo + (c1_hi * cube_lo + c1_lo * p.hi);
    const double h = (s.hi * p.hi) * A::mul_add(s.hi, A::mul_add(s.hi, c4, c3), c2);
    const dd top = fast_two_sum(a.hi, t.hi);
    return {top.hi, top.lo + a.lo, t_lo + h, top.hi * radius_factor};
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

// The rounding test and the final rounding (see above), on the x87 unit in
// the caller's mode.
INVHYP_CR_INLINE extended_result round_extended(const approximation& y)
{
    const long double hi = y.hi;  // exact conversions
    const long double mid = y.mid;
    const long double low = y.low;
    const long double radius = y.radius;
    const long double a = hi + ((mid - radius) + low);
    const long double b = hi + ((mid + radius) + low);
    return {a == b, a};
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
    long double hi = y.hi;  // exact conversions
    long double mid = y.mid;
    long double low = y.low;
    long double radius = y.radius;
    __asm__ __volatile__("fldcw %4" : "+m"(hi), "+m"(mid), "+m"(low), "+m"(radius) : "m"(in_m));
    long double a = hi + ((mid - radius) + low);
    long double b = hi + ((mid + radius) + low);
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

// f(x) by the accurate path, for a finite valid x with 2^-64 <= |x| in f's
// domain (asinhl and atanhl take either sign), rounded in mode m.  Called,
// out of line, when a fast path cannot decide.
[[gnu::cold]] long double accurate_extended(inverse_hyperbolic f, long double x, rounding m);

// asinh(x) or atanh(x) for 0 < |x| < 2^-32 (valid), correctly rounded
// in mode m, with FE_UNDERFLOW or FE_INEXACT (extended.cpp).
[[gnu::cold]] long double tiny_by_bits(inverse_hyperbolic f, long double x, rounding m);

}  // namespace invhyp::cr::detail
