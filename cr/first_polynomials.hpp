// The first step's polynomials, in two parts hi + lo, with no logarithm:
// odd_polynomial for asinh and atanh at 2^-9 <= a < 2^-3 (no root, no
// quotient either), root_polynomial for acosh at 1 < x < 1 + 2^-4 (one
// root, a reciprocal estimate beside it, no division, and a table of
// polynomials).  Their
// coefficients come from series_table.hpp and root_table.hpp, fitted and
// checked by the generator: the polynomial's own relative error is at most
// P::error, and acosh_root_bounds.error.
//
// Method of odd_polynomial
//
//   f(a) ~ a + a^3 (c0 + v Q(v)), v = a^2, Q(v) = c1 + c2 v + ... + c6
//   v^5 for asinh, to c7 v^6 for atanh.  With u = 2^-53:
//
//     v = v_hi + v_lo = a^2 exactly (two_sqr); a v_hi = p_hi + p_lo
//     exactly (two_prod), so a^3 = p_hi + p_rest, p_rest = p_lo + a v_lo
//     rounded (|p_rest| <= 2u a^3, its error at most 4u^2 a^3);
//     c0_head p_hi = q_hi + q_lo exactly (two_prod_short: the head has 26
//     bits); a + q_hi = hi + e exactly (Fast2Sum, a > |q_hi|);
//     small = c0_head p_rest + c0_tail p_hi (c0_tail p_rest, below 2^-80
//     a^3, dropped); T = (p_hi v_hi) Q(v_hi), Q by Estrin's scheme;
//     lo = (e + q_lo) + (T + small).
//
//   Error bound, relative to a (and so to |y|, y = f(a), within 1 - v/6
//   >= 1 - 2^-8.58: |y| >= a (1 - 2^-8.58) for asinh, |y| >= a for
//   atanh), in units of V = 2^-64, with |T| <= a v^2 Q_max = T_max a
//   (v <= 2^-6; Q_max = 0.0751 for asinh, 0.2033 for atanh):
//     the polynomial's own error                      P::error
//     T: p_hi v_hi is a^3 v within 4u (p_hi within 2u of a^3, v_hi within
//       u of v, the product's rounding), Q(v_hi) is Q(v) within 3u (the
//       last multiply-add's rounding and the first's, the rest scaled by
//       v; v_hi's error moves Q by less than u v |Q'|), and without FMA
//       the product T's rounding: 8u T_max
//     T + small rounded: u (T_max + 2^-28 |c0|)
//     the last sum rounded: u |lo|, |lo| <= (u + T_max + 2^-28) a
//     small's own roundings, p_rest's error, the dropped term: below
//       2^-78 a                                        0.001
//   odd_bound below sums them: 0.409 V for asinh and 1.268 V for atanh.
//   |lo| <= 2^-14 |y|, for the radius.
//
// Method of root_polynomial
//
//   acosh(1 + w) = s_x A(w), s_x = sqrt(w), A(w) = sqrt(2) (1 - w/12 +
//   3w^2/160 - ...) analytic at w = 0, w = x - 1 exact (Sterbenz), 0 < w
//   < 2^-4.  A is approximated on w's interval, one of 64 of 2^-10 (its
//   number the six fraction bits of x below its top four, which are zero),
//   by the polynomial of root_table.hpp, P(d) = a0 + a1 d + ... + a4 d^4,
//   d = x - x_mid exact (Sterbenz; |d| <= h = 2^-11), a0 = a0_hi + a0_lo
//   (a0_hi of 26 bits); the generator checks |P - A| <= error A and bounds,
//   against A, |a0_lo|, |A - a0_hi| (head) and the terms of Horner's
//   scheme, m_k = h^k (|ak| + h (|a(k+1)| + ...)).  With u = 2^-53:
//
//     s = sqrt(w) rounded: |s - s_x| <= u s_x, so the remainder rem = w -
//     s^2 is a double (Handbook, section 4.9), |rem| <= 2u s_x^2 (1 + u),
//     and s_x = s (1 + delta), delta = rem / (2 s^2) within u^2/2, |delta|
//     <= u (1 + 2^-50); rem is exact with FMA; without it (w - s_head^2) -
//     s_tail (s + s_head), s_head the top 26 bits of s and s_tail = s -
//     s_head: s_head^2 and the difference are exact (26 bits; Sterbenz),
//     s_tail (s + s_head) = s^2 - s_head^2 but for two roundings (|s_tail|
//     <= 2^-25 s), each below 2^-77 s^2, and the last difference is exact
//     (Sterbenz, or s_tail = 0): rem within 2^-76 s^2;
//     beside the root, with no division, k = half_a0_hi r, r the
//     reciprocal estimate of w (reciprocal_estimate, double_double.hpp:
//     within 1.5 2^-12 + 2^-23.9), rounded: k = A / (2 s^2) (1 + eps_k),
//     |eps_k| <= 1.5 2^-12 + 2^-23.9 + head + 4u = 2^-11.26 (2 s^2 = 2w
//     (1 - rem / w) within 2u, a0_hi = A within head);
//     rest = a0_lo + d (a1 + d (a2 + d (a3 + d a4))) by Horner's scheme;
//     s a0_hi = hi + p_lo exactly (two_prod; two_prod_short without FMA:
//     a0_hi has 26 bits);
//     t = rest + rem k; lo = p_lo + s t.
//
//   So hi + lo = s P(d) + s delta A (1 + eps_k) but for the roundings,
//   against acosh(x) = s A + s delta A.  Error bound, relative to |y| >=
//   s A (1 - u), in units of V = 2^-64 for the generator's bounds (a0_lo
//   < 2^-26.4, m1 and head < 2^-14.58, m2 < 2^-27.7, m3 < 2^-40.5):
//     P's own error: error |y| (1 + u)                     0.063
//     Horner's roundings: u (a0_lo + 2 m1 + m2 + m3) with FMA, the
//       products' too without it: u (a0_lo + 3 m1 + 2 m2 + 2 m3 + m4)
//                                                   0.168 and 0.252
//     t's rounding: u |t|, |t| <= (a0_lo + m1 + 1.001u) A = t_max A
//       (without FMA the product's, u^2 A, more)           0.085
//     lo's rounding: u |lo|, |lo| <= (u (1 + head) + t_max) s A; without
//       FMA the product s t's too, u t_max more     0.085 and 0.170
//     k's: |delta| eps_k                                   0.835
//     delta's approximation: below 2^-104; without FMA the remainder's,
//       2^-76 s^2 |k| <= 2^-77 (1 + 2^-11)
//   root_bound below sums them (each rounding term times 1 + 2^-40): 1.23
//   V with FMA, 1.40 V without.  |lo| <= root_low |y|, root_low = (2u +
//   t_max) (1 + 2^-40) / (1 - u), about 2^-14.58.
//
// Special cases: none; the callers pass 2^-9 <= a < 2^-3 and 1 < x < 1 +
// 2^-4 only.
#pragma once

#include "double_double.hpp"
#include "log_core.hpp"
#include "root_table.hpp"
#include "series_table.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

// The bound of the Method for a polynomial P whose T term is at most
// t_max a, relative to |y| >= a (1 - shrink).
constexpr double odd_bound(double polynomial_error, double t_max, double shrink)
{
    constexpr double u = 0x1p-53;
    const double in_units = polynomial_error / first_step_unit + 8 * u * t_max / first_step_unit +
                            u * (t_max + 0x1p-28) / first_step_unit + u * (u + t_max + 0x1p-28) / first_step_unit +
                            0.001;
    return in_units / (1 - shrink) * first_step_unit;
}

// |lo| / |y| at most (see the Methods).
inline constexpr double odd_low = 0x1p-14;

// root_polynomial's bounds (see its Method), relative to |y|: of the
// error, and of |lo|.
inline constexpr double root_t_max = acosh_root_bounds.a0_lo + acosh_root_bounds.m[0] + 1.001 * 0x1p-53;  // |t| / A
template <class A>
constexpr double root_bound()
{
    constexpr double u = 0x1p-53;
    constexpr root_bounds b = acosh_root_bounds;
    constexpr double horner = A::fused ? u * (b.a0_lo + 2 * b.m[0] + b.m[1] + b.m[2])
                                       : u * (b.a0_lo + 3 * b.m[0] + 2 * b.m[1] + 2 * b.m[2] + b.m[3]);
    constexpr double t = u * root_t_max + (A::fused ? 0 : u * u);
    constexpr double lo = u * (u * (1 + b.head) + root_t_max) + (A::fused ? 0 : u * root_t_max);
    constexpr double eps_k = 1.5 * 0x1p-12 + 0x1.12p-24 + b.head + 4 * u;  // 2^-23.9 < 0x1.12p-24
    constexpr double k = u * (1 + 0x1p-50) * eps_k;
    constexpr double small = 0x1p-104 + (A::fused ? 0 : 0x1p-77 * (1 + 0x1p-11));
    return b.error * (1 + u) + ((horner + t + lo) * (1 + 0x1p-40) + k + small) / (1 - u);
}
inline constexpr double root_low = (2 * 0x1p-53 + root_t_max) * (1 + 0x1p-40) / (1 - 0x1p-53);

// Q(v) = c1 + c2 v + ... + c7 v^6 (or to c6 v^5) by Estrin's scheme.
template <class A, class P>
INVHYP_CR_INLINE double polynomial_rest(double v)
{
    static_assert(P::degree == 6 || P::degree == 7);
    const double v2 = v * v;
    const double v4 = v2 * v2;
    const double q01 = A::mul_add(v, P::c2, P::c1);
    const double q23 = A::mul_add(v, P::c4, P::c3);
    const double q45 = A::mul_add(v, P::c6, P::c5);
    if constexpr (P::degree == 6)
        return A::mul_add(v4, q45, A::mul_add(v2, q23, q01));
    else
        return A::mul_add(v4, A::mul_add(v2, P::c7, q45), A::mul_add(v2, q23, q01));
}

template <class A, class P>
INVHYP_CR_INLINE log_estimate odd_polynomial(double a)
{
    const dd v = A::two_sqr(a);
    const dd p = A::two_prod(a, v.hi);
    const double p_rest = A::mul_add(a, v.lo, p.lo);
    const dd q = A::two_prod_short(p.hi, P::c0_head);
    const double poly = polynomial_rest<A, P>(v.hi);
    const dd top = fast_two_sum(a, q.hi);
    const double small = A::mul_add(P::c0_head, p_rest, P::c0_tail * p.hi);
    const double rest = A::mul_add(p.hi * v.hi, poly, small);
    return {top.hi, (top.lo + q.lo) + rest};
}

// acosh(x) for 1 < x < 1 + 2^-4 as hi + lo.
template <class A>
INVHYP_CR_INLINE log_estimate root_polynomial(double x)
{
    constexpr int index_shift = 52 - 4 - root_split_bits;  // intervals of 2^-(4 + root_split_bits)
    constexpr std::uint64_t index_mask = (std::uint64_t{1} << root_split_bits) - 1;
    const root_piece& p = acosh_root_pieces[(std::bit_cast<std::uint64_t>(x) >> index_shift) & index_mask];
    const double w = x - 1.0;  // exact
    const double s = square_root(w);
    const double k = p.half_a0_hi * reciprocal_estimate(w);  // beside the root
    const double d = x - p.x_mid;  // exact
    const double rest = A::mul_add(d, A::mul_add(d, A::mul_add(d, A::mul_add(d, p.a[3], p.a[2]), p.a[1]), p.a[0]), p.a0_lo);
    double remainder;
    if constexpr (A::fused) {
        remainder = A::sqrt_remainder(s, w);
    } else {
        // s = s_head + s_tail, the head its top 26 bits (as two_prod_short
        // splits it, which shares the two).
        constexpr std::uint64_t low_27_bits = (std::uint64_t{1} << 27) - 1;
        const double s_head = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & ~low_27_bits);
        const double s_tail = s - s_head;  // exact
        remainder = (w - s_head * s_head) - s_tail * (s + s_head);
    }
    const dd product = A::two_prod_short(s, p.a0_hi);
    const double t = A::mul_add(remainder, k, rest);
    return {product.hi, A::mul_add(s, t, product.lo)};
}

}  // namespace invhyp::cr::detail
