// sinh, cosh and tanh of 2^-3 <= a < 32 (tanh: < 19.0625) by the addition
// formulas, the first step of sinh.cpp, cosh.cpp and tanh.cpp there: with
// c = i/8 the centre nearest a and d = a - c,
//
//   cosh(a) = C ch(d) + S sh(d),  sinh(a) = S ch(d) + C sh(d),
//   tanh(a) = (T + th(d)) / (1 + T th(d)),
//
// C = cosh(c), S = sinh(c) and T = tanh(c) from generated tables
// (hyperbolic_table.cpp), ch(d) = cosh(d), sh(d) = sinh(d) and th(d) =
// tanh(d) by their Taylor series.  No exponential: a table load and about
// thirty operations (and for tanh one quotient).
//
// Method
//
//   u = 2^-53, V = 2^-64.  i = a 8 rounded to nearest (a 8 is exact; the
//   shifter 1.5 2^52 leaves i in the sum's low bits), 1 <= i <= 256;
//   d = a - i/8 (one multiply-add, exact: |d| <= 1/16 and a and i/8 are
//   within a factor 2 of each other, Sterbenz), q = d^2 <= 2^-8.  Write
//   (P, Q) = (C, S) for cosh and (S, C) for sinh: y = P ch(d) + Q sh(d),
//   P and Q at most C, the table's P_hi + P_lo within 2^-106 of P (the
//   generator checks it) and |P_lo| <= u |P_hi|, likewise Q.
//     ch(d) = 1 + q/2 + q^2 (1/24 + q/720 + q^2/8! + q^3/10!) + t_c, t_c <=
//       q^6/12! (1 + q) < 2^-76.8;
//     sh(d) = d + d q (1/6 + q/120 + q^2/5040 + q^3/9!) + t_s, |t_s| <=
//       |d| q^5/11! (1 + q) < 2^-69.25.
//   The leading terms exactly: q = q_hi + q_lo (two_sqr), Q_hi d = l_hi +
//   l_lo and P_hi q_hi/2 = m_hi + m_lo (two_prod; q_hi/2 exact), P_hi +
//   l_hi = t1 + e1 and t1 + m_hi = hi + e2 (Fast2Sum: |P_hi| >= |Q_hi| |d|,
//   as sinh(c) >= cosh(c)/16 from i = 1 on, checked by the generator, and
//   |t1| >= |m_hi|).  The rest, `small`, by a chain of multiply-adds:
//   P_lo + Q_lo d + P_lo q_hi/2 + Q_hi (d q_hi) p_s + P_hi (q_lo/2 + q_hi^2
//   p_c), p_c and p_s the polynomials above by Estrin's scheme; lo = ((e1
//   + e2) + (l_lo + m_lo)) + small.
//
//   Error bound, relative to C (in units of V; the figures without FMA in
//   brackets):
//     Q_hi (d q_hi) p_s <= Q 2^-14.58: d q_hi rounded and q_lo left out
//       (2u), the product with p_s (u), p_s's own (3.1u: its last
//       rounding, 1/6's, its inner sum's; the rest is scaled by q), 6.1u
//       in all                                                 0.510
//     P_hi q_hi^2 p_c + P_hi q_lo/2 <= P 2^-20.58: q_hi^2 (u and 2u for
//       q_lo), p_c (3.1u), the multiply-add (u)                  0.009
//     the chain's roundings: u of its two largest partial sums, each
//       at most 2^-14.5 C (and without FMA the products', u 2^-14.58 Q)
//                                                        0.177 (0.260)
//     lo's last sum, u |lo|, |lo| <= 2^-14.4 C (the other sums hold
//       terms below 3u C)                                        0.095
//     Q_lo (sh(d) - d) and P_lo (ch(d) - 1 - q/2), left out: u Q
//       2^-14.58 and u P 2^-20.58                                 0.085
//     the truncations t_s (Q) and t_c (P)                        0.027
//     the table's 2^-106 (P ch + Q |sh|), the coefficients' roundings
//       (u of each term they multiply: included in p_s's and p_c's)
//                                                                0.001
//   In all 0.904 V C with FMA and 0.987 V C without.  |lo| <= 2^-14.4 C.
//   The radius is C_hi kappa: kappa covers the bound, the rounding test's
//   2^-52 |lo| (0.190 V C), C against C_hi (within 2^-52) and the
//   product's rounding, over 1 - 2^-52 (pieces_radius below).  Relative to
//   the result, C / y is at most 1.07 for cosh (y >= C - S/16) and 8.1 for
//   sinh (at a = 1/8; y >= S - C |sh(d)|, S >= C tanh(1/8)).
//
// Method of tanh_piece (tanh's first step from 2^-3 to 19.0625)
//
//   The same i and d (1 <= i <= 153).  th(d) = d + d q (c3 + c5 q + ... +
//   c13 q^5) + t_t, tanh's Taylor series (coefficients from the Bernoulli
//   numbers, rounded to nearest, generated), |t_t| <= 0.00146 |d|^15 <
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
#include "rounding.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

// The bound relative to C (see the Method), |lo| / C, and the radius
// constant, times C_hi.
template <class A>
inline constexpr double pieces_bound =
    (0.510 + 0.009 + (A::fused ? 0.177 : 0.260) + 0.095 + 0.085 + 0.027 + 0.001) * 0x1p-64;
inline constexpr double pieces_low = 0x1.9p-15;  // 2^-14.4 < 0x1.9p-15
template <class A>
inline constexpr double pieces_radius =
    (pieces_bound<A> + 0x1p-52 * pieces_low) * (1 + 0x1p-52) / ((1 - 0x1p-52) * (1 - 0x1p-53)) * (1 + 0x1p-20);
static_assert(pieces_bound<with_fma> <= 0.904 * 0x1p-64 && pieces_bound<without_fma> <= 0.987 * 0x1p-64);

// The centre i/8 nearest a and d = a - i/8 (see the Method): a 8 + 1.5
// 2^52 rounded holds i in its low bits.
struct piece {
    std::uint32_t i;
    double d;
};
template <class A>
INVHYP_CR_INLINE piece piece_of(double a)
{
    constexpr double shifter = 0x1.8p52;
    const double t = a * 8.0 + shifter;
    const double i8 = t - shifter;  // i, exact
    return {static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(t)) & 0x1ff, A::mul_add(i8, -0.125, a)};  // d exact
}

// The parts of sinh(a) (sinh = true) or cosh(a), and the radius, for
// 2^-3 <= a < 32.
template <class A, bool sinh>
INVHYP_CR_INLINE estimate hyperbolic_piece(double a)
{
    const piece at = piece_of<A>(a);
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
    const piece at = piece_of<A>(a);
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
