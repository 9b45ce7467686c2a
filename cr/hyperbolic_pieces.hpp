// sinh, cosh and tanh of 2^-3 <= a < 32 (tanh: < 19.0625) by the addition
// formulas, the first step of sinh.cpp, cosh.cpp and tanh.cpp there: with
// c the centre nearest a on a grid (i/16 for sinh and cosh, i/8 for tanh)
// and d = a - c,
//
//   cosh(a) = C ch(d) + S sh(d),  sinh(a) = S ch(d) + C sh(d),
//   tanh(a) = (T + th(d)) / (1 + T th(d)),
//
// C = cosh(c), S = sinh(c) and T = tanh(c) from generated tables
// (hyperbolic_table.cpp), ch(d) = cosh(d), sh(d) = sinh(d) and th(d) =
// tanh(d) by their Taylor series.  No exponential: a table load and about
// thirty operations (and for tanh one quotient).
//
// The reduction (piece_of)
//
//   a + 1.5 2^(52 - b) rounded to nearest is a rounded to the grid of step
//   2^-b (the sum lies in [2^(52 - b), 2^(53 - b)), where the ulp is 2^-b,
//   for a < 2^(51 - b)); subtracting the constant again gives c exactly
//   and leaves i = c 2^b in the sum's low bits (i <= 512 < 2^10).  d = a -
//   c is exact: |d| <= 2^-(b+1) and c/2 <= a <= 2c (Sterbenz) from a >=
//   2^-3 on.  Two additions, no product.
//
// Method of hyperbolic_piece (sinh's first step from 2^-3 to 32)
//
//   u = 2^-53, V = 2^-64.  c = i/16, 2 <= i <= 512, |d| <= 1/32, q = d^2
//   rounded, q <= 2^-10.  Write (P, Q) = (S, C): y = P ch(d) + Q sh(d), P
//   and Q at most C, the table's P_hi + P_lo within 2^-106 of P (the
//   generator checks it) and |P_lo| <= u |P_hi|, likewise Q.
//     ch(d) = 1 + q/2 + q^2 (1/24 + q/720 + q^2/8! + q^3/10!) + t_c, t_c <=
//       q^6/12! (1 + q) < 2^-88.8;
//     sh(d) = d + d q (1/6 + q/120 + q^2/5040 + q^3/9!) + t_s, |t_s| <=
//       |d| q^5/11! (1 + q) < 2^-80.2.
//   The leading terms exactly: q = q_hi + q_lo (two_sqr), Q_hi d = l_hi +
//   l_lo and P_hi q_hi/2 = m_hi + m_lo (two_prod; q_hi/2 exact), P_hi +
//   l_hi = t1 + e1 and t1 + m_hi = hi + e2 (Fast2Sum: |P_hi| >= |Q_hi| |d|,
//   as sinh(c) >= cosh(c)/32 from i = 1 on, checked by the generator, and
//   |t1| >= |m_hi|).  The rest, `small`, by a chain of multiply-adds:
//   P_lo + Q_lo d + P_lo q_hi/2 + Q_hi (d q_hi) p_s + P_hi (q_lo/2 + q_hi^2
//   p_c), p_c and p_s the polynomials above by Estrin's scheme; lo = ((e1
//   + e2) + (l_lo + m_lo)) + small.
//
//   Error bound, relative to C (in units of V; the figures without FMA in
//   brackets):
//     Q_hi (d q_hi) p_s <= Q 2^-17.58: d q_hi rounded and q_lo left out
//       (2u), the product with p_s (u), p_s's own (3.1u: its last
//       rounding, 1/6's, its inner sum's; the rest is scaled by q), 6.1u
//       in all                                                 0.0637
//     P_hi q_hi^2 p_c + P_hi q_lo/2 <= P 2^-24.58: q_hi^2 (u and 2u for
//       q_lo), p_c (3.1u), the multiply-add (u)                  0.0006
//     the chain's roundings: u of its two largest partial sums, each
//       at most 2^-17.5 C (and without FMA the products', u 2^-17.58 Q)
//                                                     0.0221 (0.0325)
//     lo's last sum, u |lo|, |lo| <= 2^-17.4 C (the other sums hold
//       terms below 3u C)                                       0.0119
//     Q_lo (sh(d) - d) and P_lo (ch(d) - 1 - q/2), left out: u Q
//       2^-17.58 and u P 2^-24.58                                0.0106
//     the truncations t_s (Q) and t_c (P)                       0.0001
//     the table's 2^-106 (P ch + Q |sh|), the coefficients' roundings
//       (u of each term they multiply: included in p_s's and p_c's)
//                                                               0.0010
//   In all 0.110 V C with FMA and 0.121 V C without.  |lo| <= 2^-17.4 C.
//   The radius is C_hi kappa: kappa covers the bound, the rounding test's
//   2^-52 |lo| (0.024 V C), C against C_hi (within 2^-52) and the
//   product's rounding, over 1 - 2^-52 (pieces_radius below).  Relative to
//   the result, C / y is at most 8.04 (y >= S at c = 1/8, where d >= 0;
//   from i = 3 on y >= sinh(c - 1/32) and C / y <= 6.5).
//
// Method of cosh_piece (cosh's first step from 2^-3 to 32)
//
//   The same c = i/16, d and q, with fewer operations: the first step need
//   not be as tight as sinh's (C / y <= 1.033 here against sinh's 8.04),
//   and a looser bound sends a few more calls to the second step (about
//   0.6% of them, at about 18 ns each) while every operation saved counts
//   in every call.  S_hi d = l_hi + l_lo (two_prod), C_hi + l_hi = hi + e
//   (Fast2Sum, C_hi >= |l_hi|); w = 1/2 + q (1/24 + q (1/720 + q/8!)) and
//   p_s = 1/6 + q (1/120 + q/5040) by Horner's scheme, v = q w (ch(d) - 1),
//   cubic = (d q) p_s (sh(d) - d); x = S_hi cubic + ((e + l_lo) + (C_lo +
//   S_lo d)) and lo = C_hi v + x, by multiply-adds.  The series' tails:
//   ch(d) after q^4/8!, q^5/10! (1 + q) < 2^-71.79; sh(d) after d q^3/7!,
//   |d| q^4/9! (1 + q) < 2^-63.47.
//
//   Error bound, relative to C (units of V; without FMA in brackets):
//     q = d^2 rounded: |q - d^2| <= 2^-64 (q <= 2^-10, and q = 2^-10 only
//       exactly), times w <= 1/2 + 2^-14.5 in v                  0.501
//     w's last rounding, below 2^-54 (1/2 <= w < 1), and p's (2.1u of
//       1/24), times q <= 2^-10                                 1.0001
//     v's rounding: v < 2^-11 (1 + 2^-13.4), half an ulp <= 2^-64   1.0
//     lo's rounding, u |lo|, |lo| <= C_hi (2^-11 (1 + 2^-13.4) + 2^-17.5)
//       <= 2^-10.983 C (without FMA also the product C_hi v's, 1.0)
//                                                        1.012 (2.012)
//     C_lo v, left out: |C_lo| <= u C_hi                          1.0001
//     sh's tail, S 2^-63.47 (S <= C)                              1.4465
//     cubic: 6.1u of S |d| q/6 <= 2^-17.58 C (as in sinh's: q's, d q's
//       and cubic's roundings, p_s's 3.1u); x's rounding, u 2^-17.5 C
//       (without FMA the product's as much again)       0.0858 (0.1079)
//     ch's tail, S_lo (sh(d) - d) left out, the table's 2^-106, the small
//       sums in x (below 2^-51.9 C, u of each)                    0.0160
//   In all 6.062 V C with FMA and 7.084 V C without; with C / y <= 1/(1 -
//   2^-5 (1 + 2^-10)) < 1.0323 (y >= C - S |sh(d)|, S <= C), relative to
//   the result within 6.258 V (7.313 V), |lo| <= 2^-10.93 |y|.  The radius
//   is hi first_step_radius of those (about 8.4 V: the test's own 2^-52
//   |lo| adds 2.1 V); measured over the four modes, 0.42% of the calls
//   are left to the second step from 2^-3 to 1/2 and 0.58% above.
//
// Method of tanh_piece (tanh's first step from 2^-3 to 19.0625)
//
//   c = i/8 (1 <= i <= 153), |d| <= 1/16, q = d^2 <= 2^-8.  th(d) = d +
//   d q (c3 + c5 q + ... + c13 q^5) + t_t, tanh's Taylor series
//   (coefficients from the Bernoulli numbers, rounded to nearest, generated), |t_t| <= 0.00146 |d|^15 <
//   2^-69.4, its terms alternating and decreasing.  t_lo = (d q_hi) P(q_hi)
//   with q_hi = d^2 rounded, |t_lo| <= |d|^3/3 <= 2^-13.58, errs from th(d)
//   - d by delta_t <= 6.1u |t_lo| + 2^-69.4 (as sh's term above: q_hi's and
//   the two products' roundings, P's 3.1u) = 1.044 V.
//   N = T + th(d): T_hi + d = n_hi + e_n exactly (Fast2Sum: T_hi >= 1/16
//   >= |d| from i = 1 on, checked by the generator), n_lo = (e_n + T_lo) +
//   t_lo: its last rounding u |n_lo| <= u 2^-13.5 (0.177 V), the first
//   below u 2u.  D = 1 + T th(d): T_hi d = p_hi + p_lo exactly, 1 + p_hi =
//   d_hi + e_d exactly (Fast2Sum, |p_hi| < 1/16), d_lo = T_hi t_lo + (T_lo
//   d + (e_d + p_lo)) by multiply-adds: its last rounding u |d_lo| <= u
//   2^-13.58 (0.168 V; without FMA the product's as much again), and T_lo
//   t_lo left out (0.168 V).  So N' = N + delta_t + eps_N and D' = D + T_hi
//   delta_t + eps_D with |eps_N| <= 0.177 V, |eps_D| <= 0.336 V (0.504 V
//   without FMA), and (N' D - N D') / (D D') = delta_t (D - N T_hi) / (D D')
//   + (eps_N - q eps_D) / D': D - N T = 1 - T^2 <= 1 (T_hi - T moves it by
//   2^-53, far below), D and D' >= 15/16 (T th(d) >= -1/16), q < 1:
//   the quotient N'/D' is within 1.138 delta_t + (0.177 + 0.336) 16/15 V =
//   1.735 V of tanh(a) (1.914 V without FMA).  N' and D' are normalised
//   by Fast2Sum (exact: |n_lo|, |d_lo| <= 2^-13.5, far below n_hi >=
//   T - 1/16 >= 0.06 and d_hi >= 15/16), and the quotient's own roundings are then
//   tanh_quotient's (exp_combinations.hpp): 29u^2.  |q_lo|
//   <= 2^-50.  The radius is that bound with the test's 2^-52 |q_lo|, over
//   1 - 2^-52, a constant (the bound is absolute), against the result's
//   ulp of at least 2^-56 (tanh(2^-3) > 2^-3 (1 - 2^-7.6)): measured to
//   nearest, one call in 150 is left to the second step from 2^-3 to 1/4,
//   one in 280 to 1/2, about one in 550 above.
#pragma once

#include "double_double.hpp"
#include "hyperbolic_table.hpp"
#include "log_core.hpp"
#include "rounding.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

// hyperbolic_piece's bound relative to C (see its Method), |lo| / C, and
// the radius constant, times C_hi.
template <class A>
inline constexpr double pieces_bound =
    (0.0637 + 0.0006 + (A::fused ? 0.0221 : 0.0325) + 0.0119 + 0.0106 + 0.0001 + 0.0010) * 0x1p-64;
inline constexpr double pieces_low = 0x1.85p-18;  // 2^-17.4 < 0x1.85p-18
template <class A>
inline constexpr double pieces_radius =
    (pieces_bound<A> + 0x1p-52 * pieces_low) * (1 + 0x1p-52) / ((1 - 0x1p-52) * (1 - 0x1p-53)) * (1 + 0x1p-20);
static_assert(pieces_bound<with_fma> <= 0.110 * 0x1p-64 && pieces_bound<without_fma> <= 0.121 * 0x1p-64);

// cosh_piece's bound relative to C, |lo| / C, C / y, and the bound and
// |lo| relative to y that the radius covers (see its Method).
template <class A>
inline constexpr double cosh_piece_bound =
    (0.501 + 1.0001 + 1.0 + (A::fused ? 1.012 : 2.012) + 1.0001 + 1.4465 + (A::fused ? 0.0858 : 0.1079) + 0.0160) *
    0x1p-64;
inline constexpr double cosh_piece_low = 0x1.02fp-11;  // 2^-10.983 < 0x1.02fp-11
static_assert(0x1p-11 * (1 + 0x1p-13) + 0x1.6ap-18 <= cosh_piece_low * (1 - 0x1p-52));  // 2^-17.5 < 0x1.6ap-18
static_assert(0x1p-5 * 0x1p-40 / 362880 * (1 + 0x1p-10) <= 1.4465 * 0x1p-64);          // sh's tail
inline constexpr double cosh_over_y = 1.0323;
static_assert(cosh_over_y * (1 - 0x1p-5 * (1 + 0x1p-10)) >= 1);
template <class A>
inline constexpr double cosh_piece_relative = cosh_piece_bound<A> * cosh_over_y;
inline constexpr double cosh_piece_low_relative = cosh_piece_low * cosh_over_y;
template <class A>
inline constexpr double cosh_piece_radius = first_step_radius(cosh_piece_relative<A>, cosh_piece_low_relative);
static_assert(cosh_piece_bound<with_fma> <= 6.062 * 0x1p-64 && cosh_piece_bound<without_fma> <= 7.084 * 0x1p-64);
static_assert(cosh_piece_relative<with_fma> <= 6.258 * 0x1p-64 && cosh_piece_relative<without_fma> <= 7.313 * 0x1p-64);
static_assert(cosh_piece_low_relative <= 0x1.0cp-11);  // 2^-10.93

// The centre c nearest a on the grid of step 2^-bits, its index i = c
// 2^bits, and d = a - c (exact), for 2^-3 <= a < 32 (see the Method).
struct piece {
    std::uint32_t i;
    double d;
};
template <int bits>
INVHYP_CR_INLINE piece piece_of(double a)
{
    constexpr double shifter = 0x1.8p52 / (1 << bits);
    const double t = a + shifter;
    const double centre = t - shifter;  // exact
    return {static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(t)) & 0x3ff, a - centre};
}

// The parts of sinh(a) (sinh = true) or cosh(a), and the radius, for
// 2^-3 <= a < 32.
template <class A, bool sinh>
INVHYP_CR_INLINE estimate hyperbolic_piece(double a)
{
    const piece at = piece_of<hyperbolic_piece_bits>(a);
    const hyperbolic_entry& e = hyperbolic_table[at.i];
    const double d = at.d;
    const double p_hi = sinh ? e.s_hi : e.c_hi;
    const double p_lo = sinh ? e.s_lo : e.c_lo;
    const double q_hi = sinh ? e.c_hi : e.s_hi;
    const double q_lo = sinh ? e.c_lo : e.s_lo;

    const dd q = A::two_sqr(d);
    const double half_q = 0.5 * q.hi;  // exact
    const dd l = A::two_prod(q_hi, d);
    const dd m = A::two_prod(p_hi, half_q);
    const dd t1 = fast_two_sum(p_hi, l.hi);
    const dd top = fast_two_sum(t1.hi, m.hi);

    const double q2 = q.hi * q.hi;
    const double p_c = A::mul_add(q2, A::mul_add(q.hi, hyperbolic_c10, hyperbolic_c8),
                                  A::mul_add(q.hi, hyperbolic_c6, hyperbolic_c4));
    const double p_s = A::mul_add(q2, A::mul_add(q.hi, hyperbolic_c9, hyperbolic_c7),
                                  A::mul_add(q.hi, hyperbolic_c5, hyperbolic_c3));
    const double cubic = (d * q.hi) * p_s;
    const double even = A::mul_add(q2, p_c, 0.5 * q.lo);
    const double small =
        A::mul_add(p_hi, even, A::mul_add(q_hi, cubic, A::mul_add(p_lo, half_q, A::mul_add(q_lo, d, p_lo))));
    const double lo = ((t1.lo + top.lo) + (l.lo + m.lo)) + small;
    return {top.hi, lo, e.c_hi * pieces_radius<A>};
}

// The parts of cosh(a) and the radius, for 2^-3 <= a < 32.
template <class A>
INVHYP_CR_INLINE estimate cosh_piece(double a)
{
    const piece at = piece_of<hyperbolic_piece_bits>(a);
    const hyperbolic_entry& e = hyperbolic_table[at.i];
    const double d = at.d;

    const double q = d * d;
    const double w = A::mul_add(q, A::mul_add(q, A::mul_add(q, hyperbolic_c8, hyperbolic_c6), hyperbolic_c4), 0.5);
    const double v = q * w;  // ch(d) - 1
    const double p_s = A::mul_add(q, A::mul_add(q, hyperbolic_c7, hyperbolic_c5), hyperbolic_c3);
    const double cubic = (d * q) * p_s;  // sh(d) - d
    const dd l = A::two_prod(e.s_hi, d);
    const dd top = fast_two_sum(e.c_hi, l.hi);
    const double x = A::mul_add(e.s_hi, cubic, (top.lo + l.lo) + A::mul_add(e.s_lo, d, e.c_lo));
    const double lo = A::mul_add(e.c_hi, v, x);
    return {top.hi, lo, top.hi * cosh_piece_radius<A>};
}

// tanh_piece's bound (absolute, see its Method) and radius.
template <class A>
inline constexpr double tanh_pieces_bound =
    (1.138 * 1.044 + (0.177 + (A::fused ? 0.336 : 0.504)) * (16.0 / 15.0)) * 0x1p-64 + 29 * 0x1p-106;
template <class A>
inline constexpr double tanh_pieces_radius = (tanh_pieces_bound<A> + 0x1p-52 * 0x1p-50) / (1 - 0x1p-52) * (1 + 0x1p-20);
static_assert(tanh_pieces_bound<with_fma> <= 1.736 * 0x1p-64 && tanh_pieces_bound<without_fma> <= 1.915 * 0x1p-64);

// The parts of tanh(a) and the radius, for 2^-3 <= a < 19.0625.
template <class A>
INVHYP_CR_INLINE estimate tanh_piece(double a)
{
    const piece at = piece_of<tanh_piece_bits>(a);
    const tanh_entry& e = tanh_table[at.i];
    const double d = at.d;

    const double q = d * d;
    const double q2 = q * q;
    const double p = A::mul_add(q2, A::mul_add(q2, A::mul_add(q, tanh_c13, tanh_c11), A::mul_add(q, tanh_c9, tanh_c7)),
                                A::mul_add(q, tanh_c5, tanh_c3));
    const double t_lo = (d * q) * p;

    const dd n = fast_two_sum(e.t_hi, d);
    const double n_lo = (n.lo + e.t_lo) + t_lo;
    const dd product = A::two_prod(e.t_hi, d);
    const dd one = fast_two_sum(1.0, product.hi);
    const double d_lo = A::mul_add(e.t_hi, t_lo, A::mul_add(e.t_lo, d, one.lo + product.lo));

    // N and D normalised (exactly), so that the quotient's low part is small.
    const dd nn = fast_two_sum(n.hi, n_lo);
    const dd dn = fast_two_sum(one.hi, d_lo);
    const double q_hi = nn.hi / dn.hi;
    const double x = A::mul_add(-q_hi, dn.lo, A::div_remainder(q_hi, dn.hi, nn.hi) + nn.lo);
    return {q_hi, x / dn.hi, tanh_pieces_radius<A>};
}

}  // namespace invhyp::cr::detail
