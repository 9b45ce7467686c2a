// The first step's polynomials, in two parts hi + lo, with no logarithm:
// odd_polynomial for asinh and atanh at 2^-9 <= a < 2^-3 (no root, no
// quotient either), root_polynomial for acosh at 1 < x < 1 + 2^-4 (one
// root).  Their coefficients come from series_table.hpp, fitted and
// checked by the generator: the polynomial's own relative error is at most
// P::error.
//
// Method of odd_polynomial
//
//   f(a) ~ a + a^3 (c0 + v Q(v)), v = a^2, Q(v) = c1 + c2 v + ... + c7
//   v^6.  With u = 2^-53:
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
//   odd_bound below sums them: 0.393 V for asinh and 1.268 V for atanh.
//   |lo| <= 2^-14 |y|, for the radius.
//
// Method of root_polynomial
//
//   acosh(1 + w) ~ s (1 + w (c0 + w Q(w))), s = sqrt(2w), w = x - 1
//   exact (Sterbenz), 2w exact, 0 < w < 2^-4:
//
//     s_hi = sqrt(2w) rounded, and beside it h = 0.25 / w; s_lo = (2w -
//     s_hi^2) (s_hi h), the remainder exact, s_hi h = 1/(2 s_hi) within
//     4u (s_hi^2 = 2w (1 + e), |e| <= 2u, and two roundings): s_hi + s_lo
//     is s within 5u |s_lo| + u^2 s / 2 <= 2^-104 s;
//     s_hi w = p_hi + p_lo exactly; c0_head p_hi = q_hi + q_lo exactly;
//     s_hi + q_hi = hi + e exactly (Fast2Sum); small = c0_head p_lo +
//     c0_tail p_hi; T = (p_hi w) Q(w); lo = (e + q_lo) + (s_lo P' + (T +
//     small)), P' = 1 + w (c0_head + w Q) rounded (within 2u of the
//     polynomial, which moves s_lo's term by 2u^2 s).
//
//   The same terms as odd_polynomial's, with w for v, s for a, the
//   product p_hi w within 2u of s w^2 (w is exact), and Q_max = 0.0188,
//   w^2 <= 2^-8 (T_max = 2^-8 Q_max), |y| >= s (1 - w/12) >= s (1 -
//   2^-7.58); s_lo's own error and its term's, below 2^-100 s, inside
//   the same 0.001.  odd_bound gives 1.764 V.  |lo| <= 2^-13 |y|.
//
// Special cases: none; the callers pass 2^-9 <= a < 2^-3 and 2^-52 <= w
// < 2^-4 only.
#pragma once

#include "double_double.hpp"
#include "log_core.hpp"
#include "series_table.hpp"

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
inline constexpr double root_low = 0x1p-13;

// Q(v) = c1 + c2 v + ... + c7 v^6 by Estrin's scheme.
template <class A, class P>
INVHYP_CR_INLINE double polynomial_rest(double v)
{
    static_assert(P::degree == 7);
    const double v2 = v * v;
    const double v4 = v2 * v2;
    const double q01 = A::mul_add(v, P::c2, P::c1);
    const double q23 = A::mul_add(v, P::c4, P::c3);
    const double q45 = A::mul_add(v, P::c6, P::c5);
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
    const double s_lo = A::sqrt_remainder(s, two_w) * (s * h);
    const dd p = A::two_prod(s, w);
    const dd q = A::two_prod_short(p.hi, P::c0_head);
    const double poly = polynomial_rest<A, P>(w);
    const dd top = fast_two_sum(s, q.hi);
    const double small = A::mul_add(P::c0_head, p.lo, P::c0_tail * p.hi);
    const double rest = A::mul_add(p.hi * w, poly, small);
    const double whole = A::mul_add(w, A::mul_add(w, poly, P::c0_head), 1.0);
    return {top.hi, (top.lo + q.lo) + A::mul_add(s_lo, whole, rest)};
}

}  // namespace invhyp::cr::detail
