// The first step's tables of polynomials: y = f(v) for v in a table's
// range as P(d), d = v - c, the polynomial of v's interval (16 or 128 to
// a binade) and c its midpoint, in two parts hi + lo, with
// no root, quotient or logarithm.  The tables (piece_table.hpp) come from
// the generator, which checks each polynomial's own relative error
// (piece_bounds::error) and bounds the magnitudes of the terms below
// (du, d2r, d3r3).
//
// Method of piece_value
//
//   The place.  With 2^s intervals a binade, bits(v) >> (52 - s) is v's
//   exponent field and the top s bits of its fraction: the number of the
//   interval counted from that of 2^first, the start of the table's part,
//   is (bits(v) - bits(2^first)) >> (52 - s).  c is v with the fraction
//   bits below those replaced by a one and zeros, the interval's midpoint;
//   c and v lie in the same binade, so d = v - c is exact (Sterbenz) and
//   |d| <= h = 2^(e - s - 1).
//
//   The evaluation, with u = 2^-53 and mul_add rounded once (with FMA) or
//   twice (without):
//
//     d2 = d d, d4 = d2 d2 (rounded);
//     R3 = ((a3 + a4 d) + d2 (a5 + a6 d)) + d4 ((a7 + a8 d) + d2 (a9 + a10
//       d)), by mul_add, about a3 + a4 d + ... + a10 d^7;
//     R = a2 + d R3, U = a1_lo + d R;
//     p_hi + p_lo = d a1_hi exactly (two_prod_short: a1_hi has 26 bits);
//     a0_hi + p_hi = hi + e exactly (Fast2Sum: |p_hi| <= h |a1_hi| (1 +
//       u) < |a0_hi|, checked by the generator);
//     s = (e + p_lo) + a0_lo, lo = s + d U (mul_add).
//
//   So hi + lo = P(d) but for the roundings of lo, U, R, R3 and s.  With
//   the generator's bounds |d U| <= du |y|, |d^2 R| <= d2r |y| and
//   |d^3 R3| <= d3r3 |y| (from the coefficients' magnitudes; the computed
//   values differ from them by a factor 1 + 2^-40 at most), relative to
//   |y|:
//
//     P's own error                                      error
//     lo's rounding: u |lo|, |lo| <= |d U| + |s| (and without FMA the
//       product d U's, u du more)                        u du
//     U's rounding, times |d| (without FMA, d R's too)   u du
//     R's rounding, times d^2 (without FMA, d R3's too)  u d2r
//     R3's: nine roundings with FMA (the four pairs, d2, d4 and the three
//       sums), sixteen without (the seven products more), each at most u
//       times a sum of the terms' magnitudes bounded by R3abs (d4's,
//       through d2's, twice that), times |d|^3: 10 u d3r3 with FMA, 17 u
//       d3r3 without
//     s: |e| <= u |hi|, |p_lo| <= u |p_hi|, |a0_lo| <= u |a0_hi|, two
//       roundings: below 2^-100
//
//   piece_bound below sums them (each term times 1 + 2^-40): for asinh,
//   acosh and atanh 1.56, 0.96 and 1.06 V with FMA, 2.58, 1.58 and 1.74 V
//   without (V = 2^-64).  |lo| <= (du + 2^-50) |y| (piece_low), and so hi
//   lies within (1 - piece_low - eps, 1 + piece_low + eps) |y|, for the
//   radius (first_step_radius, log_core.hpp).
//
// Special cases: none; the callers pass v within the table's range only.
#pragma once

#include "double_double.hpp"
#include "log_core.hpp"
#include "piece_table.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

// The Method's bound for a table's bounds b, relative to |y|.
template <class A>
constexpr double piece_bound(const piece_bounds& b)
{
    constexpr double u = 0x1p-53;
    const double rounding = A::fused ? u * (2 * b.du + b.d2r + 10 * b.d3r3) : u * (3 * b.du + 2 * b.d2r + 17 * b.d3r3);
    return b.error + rounding * (1 + 0x1p-40) + 0x1p-100;
}

// |lo| / |y| at most.
constexpr double piece_low(const piece_bounds& b) { return b.du + 0x1p-50; }

// v's interval, counted from 2^first (bits of 2^first: first_bits), with
// 2^split_bits intervals a binade; and its midpoint.
template <int split_bits>
INVHYP_CR_INLINE std::uint64_t piece_index(std::uint64_t v_bits, std::uint64_t first_bits)
{
    return (v_bits - first_bits) >> (52 - split_bits);
}
template <int split_bits>
INVHYP_CR_INLINE double piece_midpoint(std::uint64_t v_bits)
{
    constexpr std::uint64_t below = (std::uint64_t{1} << (52 - split_bits)) - 1;
    return std::bit_cast<double>((v_bits & ~below) | ((below + 1) >> 1));
}

// P(d) as hi + lo.
template <class A>
INVHYP_CR_INLINE log_estimate piece_value(const piece& p, double d)
{
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double q34 = A::mul_add(d, p.a[2], p.a[1]);
    const double q56 = A::mul_add(d, p.a[4], p.a[3]);
    const double q78 = A::mul_add(d, p.a[6], p.a[5]);
    const double q910 = A::mul_add(d, p.a[8], p.a[7]);
    const double r3 = A::mul_add(d4, A::mul_add(d2, q910, q78), A::mul_add(d2, q56, q34));
    const double r = A::mul_add(d, r3, p.a[0]);
    const double u = A::mul_add(d, r, p.a1_lo);
    const dd product = A::two_prod_short(d, p.a1_hi);
    const dd top = fast_two_sum(p.a0_hi, product.hi);
    const double s = (top.lo + product.lo) + p.a0_lo;
    return {top.hi, A::mul_add(d, u, s)};
}

// The polynomial of v's interval in a part of 2^split_bits intervals a
// binade from 2^first (first_bits), entries its first entry.
template <class A, int split_bits>
INVHYP_CR_INLINE log_estimate piece_polynomial(const piece* entries, std::uint64_t first_bits, double v)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const piece& p = entries[piece_index<split_bits>(bits, first_bits)];
    return piece_value<A>(p, v - piece_midpoint<split_bits>(bits));  // exact
}

}  // namespace invhyp::cr::detail
