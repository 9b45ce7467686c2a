// What sinhl, coshl and tanhl share: the reciprocal of a double-double,
// the sum E -+ 4^-k / E of sinhl and coshl, the scaling of an extended
// result by a power of two after its rounding test, and the bounds of
// those steps as constant expressions.
//
// Reciprocal.  For h + l with |l| <= lambda u h (u = 2^-53), r0 = 1/h
// rounded, rho = 1 - r0 h exactly (the remainder of a quotient rounded to
// nearest is a double), e = rho - r0 l (a multiply-add: one rounding with
// FMA, two without) and r1 = e r0 rounded.  1/(h + l) = r0 + (rho - r0
// l)/(h + l) exactly, and r0 (h + l) = 1 - (rho - r0 l): so with |rho| <=
// u and m = u (1 + lambda (1 + u)) bounding |rho - r0 l|, r0 + r1 is
// within (e's roundings, u^2 lambda (1 + u) + u m (1 + u)) (1 + m) + m^2
// (r0 for 1/(h + l)) + u (m + that) (1 + m) (r1's rounding) of 1/(h + l),
// relative (reciprocal_error below); |r1| <= (m + 3u^2) (1 + m)^2 / (h +
// l).
//
// Reciprocal of a wide pair.  exp_extended's pairs are not renormalised:
// |l| <= lambda u h with lambda up to 915 (2^9.84), so m = u (1 + lambda
// (1 + u)) is about 2^-43 and the dropped m^2 above would be 2^-86.
// reciprocal_wide keeps the second order: with eps = rho - r0 l exact,
// 1/(h + l) = r0 / (1 - eps) = r0 (1 + eps + eps^2 + eps^3/(1 - eps)),
// and r1 = (e + e e) r0 rounded, f = e + e e a multiply-add (one rounding
// with FMA, two without).  e errs by e_err = u^2 lambda (1 + u) + u m (1
// + u) as above; with m' = m + e_err, |e + e^2 - eps - eps^2| <= e_err (1
// + 2m'), f rounds by at most u f_max + u m'^2, f_max = (m' + m'^2) (1 +
// u), and r1 by u f_max (1 + u).  Relative to 1/(h + l) = r0 / (1 - eps)
// (a factor 1 + m on the terms in r0) that is
//   (1 + m) (e_err (1 + 2m') + u f_max + u m'^2 + m^3/(1 - m) + u f_max
//   (1 + u)),
// 2^-94.16 for lambda = 915 (reciprocal_wide_error); |r1| <= f_max (1 +
// u)^2 (1 + m) / (h + l) (reciprocal_wide_low).  One multiply-add more
// than reciprocal, beside the division rather than after it.
//
// The sum of sinhl and coshl.  exp_extended gives E = exp(a) as 2^k (h +
// l) within epsilon relative, |l| <= lambda u h (lambda = lo_factor, 914);
// with t = 4^-k (exact: k <= 46 where it is used), r0 + r1 = 1/(h + l)
// by reciprocal_wide, U = h +- t (r0 + r1) is computed as hi + mid = h +-
// t r0 exactly (Fast2Sum: for a >= 2^-32, E >= 1 + 2^-32 and h is within
// 2^-42 of 2^-k E relative, so h > 1 >= t r0 = 1/h rounded when k = 0,
// and t r0 <= 1/(4h) < h when k >= 1) and low = l +- t r1 rounded once,
// and 2^(k - 1) U is sinh(a) or cosh(a) (2^-k (E -+ 1/E) = 2^(1 - k) sinh
// or cosh).  h + l is 2^-k E (1 + eta), |eta| <= epsilon, and r0 + r1 is
// 2^k / E (1 + theta) / (1 + eta), |theta| <= reciprocal_wide_error(lambda):
// so U errs by at most 2^-k (E + 1/E) (epsilon + theta) / (1 - epsilon)
// and low's rounding, u (|l| + |t r1|) <= u (lambda u +
// reciprocal_wide_low) (1 + 2^-40) 2^-k (E + 1/E).  Relative to 2^-k (E
// +- 1/E): that times 1 for cosh, times coth(a) for sinh (exp_sum_error
// below).  |mid| <= u |hi|, |low| <= (lambda u + reciprocal_wide_low) (1
// + 2^-40) (1 + u) 2^-k (E + 1/E).
//
// Scaling.  sinhl's and coshl's results are 2^(k - 1) U, U below 4.  For
// arguments below 2^9 (k - 1 < 739) the doubles hi, mid, low and radius
// are scaled before the rounding test, exactly (nothing reaches the
// subnormal range, and nothing exceeds 2^742).  From 2^9 on the test
// rounds U itself, and the 80-bit result is scaled after it, by its
// exponent (scale_extended): exact while the result is finite, and an
// overflow, by the rounding mode, when its exponent passes the format's;
// so no rounding test sums numbers beyond LDBL_MAX (where the sum of an
// undecided test would raise FE_OVERFLOW of its own).
#pragma once

#include "double_double.hpp"
#include "exp_core_extended.hpp"
#include "extended.hpp"
#include "extended_budget.hpp"
#include "rounding.hpp"

namespace invhyp::cr::detail {

// 1/(h + l) as r0 + r1 (see above); A is with_fma or without_fma.
template <class A>
INVHYP_CR_INLINE dd reciprocal(double h, double l)
{
    const double r0 = 1.0 / h;
    const double e = A::mul_add(-r0, l, A::div_remainder(r0, h, 1.0));
    return {r0, e * r0};
}

// The reciprocal's relative error, and |r1| relative to 1/(h + l), for
// |l| <= lambda u h.
constexpr double reciprocal_m(double lambda) { return unit * (1 + lambda * (1 + unit)); }
constexpr double reciprocal_error(double lambda)
{
    const double m = reciprocal_m(lambda);
    const double e_rounding = unit * unit * lambda * (1 + unit) + unit * m * (1 + unit);
    return e_rounding * (1 + m) + m * m + unit * (m + e_rounding) * (1 + m);
}
constexpr double reciprocal_low(double lambda)
{
    const double m = reciprocal_m(lambda);
    return (m + 3 * unit * unit) * (1 + m) * (1 + m);
}

// 1/(h + l) as r0 + r1 for |l| <= lambda u h, lambda up to 915 (see
// above).
template <class A>
INVHYP_CR_INLINE dd reciprocal_wide(double h, double l)
{
    const double r0 = 1.0 / h;
    const double e = A::mul_add(-r0, l, A::div_remainder(r0, h, 1.0));
    return {r0, A::mul_add(e, e, e) * r0};
}

// Its relative error, and |r1| relative to 1/(h + l).
constexpr double reciprocal_wide_error(double lambda)
{
    const double m = reciprocal_m(lambda);
    const double e_err = unit * unit * lambda * (1 + unit) + unit * m * (1 + unit);
    const double m1 = m + e_err;
    const double f_max = (m1 + m1 * m1) * (1 + unit);
    return (1 + m) * (e_err * (1 + 2 * m1) + unit * f_max + unit * m1 * m1 + m * m * m / (1 - m) + unit * f_max * (1 + unit));
}
constexpr double reciprocal_wide_low(double lambda)
{
    const double m = reciprocal_m(lambda);
    const double m1 = m + unit * unit * lambda * (1 + unit) + unit * m * (1 + unit);
    return (m1 + m1 * m1) * (1 + unit) * (1 + unit) * (1 + unit) * (1 + m);
}
static_assert(reciprocal_wide_error(915) <= 0x1.ep-95 && reciprocal_wide_low(915) <= 0x1p-43);

// U = h +- 4^-k / (h + l) as hi + mid + low (see above), for E = 2^k (h +
// l) from exp_extended (of a >= 2^-32) with 0 <= k <= 46; plus selects
// cosh's sum, minus sinh's difference.
template <class A, bool plus>
INVHYP_CR_INLINE approximation exp_sum(const exp_extended_value& y, double radius_factor)
{
    const double t = power_of_two(-2 * y.k);
    const dd r = reciprocal_wide<A>(y.hi, y.lo);
    const double t_r0 = t * r.hi;  // exact, as is t r1
    const double t_r1 = t * r.lo;
    const dd s = fast_two_sum(y.hi, plus ? t_r0 : -t_r0);  // |t_r0| < y.hi (see above)
    const double low = y.lo + (plus ? t_r1 : -t_r1);
    return {s.hi, s.lo, low, s.hi * radius_factor};
}

// exp_sum's error relative to 2^-k (E + 1/E) (cosh's whole error; sinh's
// is coth(a) times it), for E within epsilon; and |mid| + |low| on the
// same scale.
constexpr double exp_sum_low = (exp_budget::lo_factor * unit + reciprocal_wide_low(exp_budget::lo_factor)) * (1 + 0x1p-40);
constexpr double exp_sum_error(double epsilon)
{
    return (epsilon + reciprocal_wide_error(exp_budget::lo_factor)) / (1 - epsilon) + unit * exp_sum_low;
}
inline constexpr double exp_sum_parts = unit * (1 + 0x1p-40) + exp_sum_low * (1 + unit);

// coth(a) <= 1/a + a/3 for 0 < a < pi (its series alternates with terms
// decreasing there); 1/sinh(y) <= 1/y; and 1/(1 - e^-y) <= 1/(y - y^2/2)
// for 0 < y <= 1.
constexpr double coth_bound(double a) { return 1 / a + a / 3; }
constexpr double one_over_one_minus_exp_minus(double y) { return 1 / (y - y * y / 2); }

// The multiplier 2^j as an 80-bit value, for -16382 <= j <= 16383.
INVHYP_CR_INLINE long double extended_power_of_two(int j) { return from_bits(integer_bit, j + extended_bias, false); }

// The result v 2^j in mode m of a value v rounded to 64 bits (finite,
// normal, |v| < 4), for j >= 0: v's exponent moved by j, or the overflow
// of m (overflow_extended) beyond the format (extended.cpp).
[[gnu::cold]] long double scale_extended(long double v, int j, rounding m);

// +-inf or +-LDBL_MAX, as mode m rounds a result of that sign beyond the
// format, with FE_OVERFLOW and FE_INEXACT, errno ERANGE (extended.cpp).
[[gnu::cold]] long double overflow_extended(bool negative, rounding m);

}  // namespace invhyp::cr::detail
