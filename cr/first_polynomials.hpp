// The first step's polynomials, in two parts hi + lo, with no logarithm:
// odd_polynomial for asinh and atanh at 2^-9 <= a < 2^-3 (no root, no
// quotient either), root_polynomial for acosh at 1 < x < 1 + 2^-4 (one
// root).  Their coefficients come from series_table.hpp, fitted and
// checked by the generator: the polynomial's own relative error is at most
// P::error.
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
//   acosh(1 + w) ~ s (1 + G), G = w (c0 + w Q(w)), s = sqrt(2w), w = x -
//   1 exact (Sterbenz), 2w exact, 0 < w < 2^-4, so that w = k 2^-52 with
//   k < 2^48: w has at most 48 significant bits, and c0_head 5 (the
//   generator's split for acosh):
//
//     s_hi = sqrt(2w) rounded, and beside it h = 0.25 / w; s_lo = (2w -
//     s_hi^2) (s_hi h), s_hi h = 1/(2 s_hi) within 4u (s_hi^2 = 2w (1 +
//     e), |e| <= 2u, and two roundings), the remainder exact with FMA;
//     without it (2w - s_head^2) - s_tail (s_hi + s_head), s_head the top
//     26 bits of s_hi and s_tail = s_hi - s_head: s_head^2 and the
//     difference are exact (26 bits; Sterbenz), s_tail (s_hi + s_head) =
//     s_hi^2 - s_head^2 but for two roundings (|s_tail| <= 2^-25 s_hi),
//     each below 2^-77 s^2, and the last difference is exact (Sterbenz, or
//     s_tail = 0), so that s_lo moves by 2^-77 s at most: s_hi + s_lo is s
//     within 5u |s_lo| + u^2 s / 2 (+ 2^-77 s without FMA), below 2^-104 s
//     and 2^-76.9 s, |s_lo| <= u s (1 + 2^-20);
//     g1 = w c0_head exactly (53 bits at most); g2 = w (c0_tail + w Q)
//     by two multiply-adds, |g2| <= w (|c0_tail| + w Q_max) = g2_max,
//     Q_max = 0.0188;
//     s_hi g1 = p_hi + p_lo exactly (two_prod with FMA; without it g1 is
//     cut to its top 26 bits first, for two_prod_short, and the rest,
//     exact, goes to g2); s_hi + p_hi = hi + e exactly (Fast2Sum, |g1| <
//     2^-7.5);
//     lo = e + (s_hi g2 + (s_lo g + (s_lo + p_lo))), g = g1 + g2, by
//     multiply-adds: hi + lo = (s_hi + s_lo)(1 + g1 + g2) but for the
//     roundings.
//
//   Error bound, relative to s (and then to |y| >= s (1 - w/12) >= s (1
//   - 2^-7.58)), with V = 2^-64:
//     the polynomial's own error                        P::error |y|
//     g2: Q(w) within 3u Q_max (its last multiply-add's rounding and the
//       first's; the others scaled by w), times w^2; c0_tail + w Q
//       rounded, u (|c0_tail| + w Q_max) times w, and the product w (...)
//       u g2_max; without FMA the product w Q's rounding, u w^2 Q_max, more
//     s_hi g2's multiply-add: u |lo'|, |lo'| <= (g2_max + 3u) s; without
//       FMA the product's too, u g2_max
//     the last sum e + lo': u |lo|, |lo| <= (g2_max + 4u) s
//     s_hi + s_lo against s: 2^-104 s with FMA, 2^-76.9 s without; s_lo g,
//       s_lo + p_lo and their sum's roundings (each at most u |s_lo| or
//       u^2 s): below 2^-100 s
//   root_bound below sums them: with c0_tail = -0x1.5555555555546p-10,
//   g2_max <= 2^-12.66 and 1.98 V with FMA, 2.45 V without.  |lo| <=
//   2^-12.6 |y|.
//
// Special cases: none; the callers pass 2^-9 <= a < 2^-3 and 2^-52 <= w
// < 2^-4 only.
#pragma once

#include "double_double.hpp"
#include "log_core.hpp"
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
inline constexpr double root_low = 0x1.5p-13;  // 2^-12.6 < 0x1.5p-13

// root_polynomial's bound (see its Method), relative to |y|.
template <class A, class P>
constexpr double root_bound()
{
    constexpr double u = 0x1p-53;
    constexpr double w_top = 0x1p-4;
    constexpr double q_max = 0.0188;
    constexpr double c0_tail = P::c0_tail < 0 ? -P::c0_tail : P::c0_tail;
    constexpr double g2_max = w_top * (c0_tail + w_top * q_max);
    constexpr double g2 = 3 * u * q_max * w_top * w_top + u * g2_max + u * g2_max + (A::fused ? 0 : u * w_top * w_top * q_max);
    constexpr double products = u * (g2_max + 3 * u) + (A::fused ? 0 : u * g2_max);
    constexpr double sum = u * (g2_max + 4 * u);
    constexpr double root = A::fused ? 0x1p-100 : 0x1.13p-77 + 0x1p-100;  // 2^-76.9 < 0x1.13p-77
    return P::error + (g2 + products + sum + root) / (1 - 0x1.56p-8);
}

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

template <class A, class P>
INVHYP_CR_INLINE log_estimate root_polynomial(double w)
{
    const double two_w = w + w;  // exact
    const double s = square_root(two_w);
    const double h = 0.25 / w;  // beside the root
    const double poly = polynomial_rest<A, P>(w);
    double g1 = w * P::c0_head;  // exact
    double g2 = w * A::mul_add(w, poly, P::c0_tail);
    double remainder;
    dd p;
    if constexpr (A::fused) {
        remainder = A::sqrt_remainder(s, two_w);
        p = A::two_prod(s, g1);
    } else {
        // s = s_head + s_tail, the head its top 26 bits (as two_prod_short
        // splits it, which shares the two).
        constexpr std::uint64_t low_27_bits = (std::uint64_t{1} << 27) - 1;
        const double s_head = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & ~low_27_bits);
        const double s_tail = s - s_head;  // exact
        remainder = (two_w - s_head * s_head) - s_tail * (s + s_head);
        const double g1_head = std::bit_cast<double>(std::bit_cast<std::uint64_t>(g1) & ~low_27_bits);
        g2 += g1 - g1_head;  // the difference exact, 27 bits
        g1 = g1_head;
        p = A::two_prod_short(s, g1);
    }
    const double s_lo = remainder * (s * h);
    const dd top = fast_two_sum(s, p.hi);
    const double g = g1 + g2;
    return {top.hi, top.lo + A::mul_add(s, g2, A::mul_add(s_lo, g, s_lo + p.lo))};
}

}  // namespace invhyp::cr::detail
