// The exponential of a double-double x = xh + xl, the common core of the
// fast paths of sinh, cosh and tanh: exp_first, the first step's, to about
// 2^-66.5 relative.  The result is 2^scale (hi + lo), so that neither an
// overflow nor an underflow happens inside the core: the caller applies
// the scale (2^scale itself may lie outside the doubles: scale is -1077 to
// 1024 over the range below).
//
// Method of exp_first
//
//   x = xh + xl with |xh| <= x_max = 746 (exp_core_max) and |xl| <= 2^-52
//   |xh| (xl = 0 when the caller has no low part), in round-to-nearest
//   (the callers switch the mode).  L = log(2)/256, u = 2^-53.
//
//   1. Reduction.  t = xh * (256/log 2 rounded), and kd = (t + 1.5 2^52) -
//      1.5 2^52, t rounded to the nearest integer (|t| < 2^19 < 2^51; the
//      subtraction is exact).  |t - xh 256/log 2| <= u |t| + x_max 2^-45
//      (the constant's rounding), and |xl| 256/log 2 <= 2^-33.93, so
//      |x/L - kd| <= 1/2 + 2^-32.9 and r = x - kd L, the exact reduced
//      argument, has |r| <= tau = 0x1.62e43p-10 (exp_tau, > 2^-9.5288;
//      the generator checks it), and |kd| <= 746 256/log 2 + 1 < 2^18.072
//      (an integer of at most 19 bits).  With k = kd as an integer,
//      i = k mod 256 and scale = floor(k/256),
//
//        exp(x) = 2^scale 2^(i/256) exp(r).
//
//      L = L_hi + L_lo + d_L: L_hi a multiple of 2^-42 (34 significant
//      bits, checked by the generator), L_lo the rest rounded to nearest,
//      |L_lo| <= 2^-43 and |d_L| <= 2^-97.  rh = xh - kd L_hi is exact:
//      kd L_hi (at most 19 + 34 bits) is, and for kd != 0, |xh| >= 2^-10
//      (|t| >= 1/2), so xh and kd L_hi are multiples of 2^-62 and so is
//      their difference, whose magnitude is at most |r| + |kd| 2^-43 + |xl|
//      <= tau + 2^-24.9 < 2^-9: at most 53 bits.  rl = xl - kd L_lo, one
//      rounding with FMA and two without; |rl| <= lambda = 2^-24.92.
//      rh + rl differs from r by rl's roundings (u lambda, 2u lambda
//      without FMA) and kd d_L (at most 2^-78.93).
//
//   2. exp(r) - 1 ~ rh + (rl + q), q = s^2 (1/2 + s c3 + s^2 (c4 + s c5)),
//      s = rh + rl rounded to nearest, c3, c4, c5 = 1/6, 1/24, 1/120
//      rounded to nearest (from the generator), the polynomial by
//      Estrin's scheme.  w = rl + q rounded.  |q| <= 2^-20.05 and |w| <=
//      2^-20.0.
//
//   3. The table (exp_table.cpp) gives 2^(i/256) as T_hi + T_lo, T_hi
//      rounded to nearest (in [1, 2)), T_lo the rest rounded to nearest
//      (|T_lo| <= 2^-53, and T_hi + T_lo within 2^-106 of 2^(i/256), as
//      the generator checks).  Then T (1 + e) ~ T_hi + T_hi rh + (T_hi w
//      + T_lo (1 + rh)): T_hi rh = ph + pl exactly (two_prod), T_hi + ph
//      = hi + lo0 exactly (Fast2Sum, |ph| < T_hi), and
//
//        lo = lo0 + (pl + (T_hi w + T_lo (1 + rh))),
//
//      both multiply-adds rounded once with FMA and twice without.
//
// Error bound, in units of W = 2^-70 relative to T_hi (at most 2^-53 more
// than T), all bounds rounded up (the generator's and a script's sums):
//   truncation after s^5: e^tau tau^6 / 720                      10.109
//   rh + rl - r: rl's roundings and kd d_L (0.010 without FMA)  0.006
//   s's rounding, u |rh + rl|, moves q by at most u tau^2 (1 + tau)
//                                                                0.241
//   q's evaluation: s^2, P's roundings (u |P| and u times its
//     first term, about |P|; without FMA the products' add 5 2^-11 u
//     |P|), and the product s^2 P: 4.002 u |q|                   0.481
//   the coefficients' roundings: tau^3 2^-56 and less             0.000
//   w's rounding, u |w|                                          0.125
//   the omitted T_lo w: 2^-53 |w|                                0.125
//   the multiply-add T_hi w + T_lo (1 + rh): u |T_hi w| and, without
//     FMA, the product's as much again (T_lo (1 + rh)'s roundings are
//     below 2^-105)                                 0.125 (0.249 without)
//   the sums pl + ... and lo0 + ...: u |w| (1 + 2^-32) each       0.249
//   the table's representation, 2^-106                            0.000
// In all 11.461 W with FMA and 11.589 W without; against y = 2^-scale
// exp(x) >= T_hi (1 - u) e^-tau, times 1.001356:
//
//   |2^scale (hi + lo) - exp(x)| <= exp_first_bound exp(x),
//   exp_first_bound = 11.477 2^-70 (2^-66.52) with FMA, 11.605 2^-70
//   (2^-66.50) without,
//
// plus, for the caller, the error of x itself: an absolute error d of x
// moves exp(x) by a relative d (1 + d).  |lo| <= 2^-19.99 hi, and hi is
// within [0.9986, 1.998].
//
// The range it serves.  The bound is relative to exp(x), so that exp(x)
// - 1 (for sinh and tanh near zero) taken from the result errs by 2^-66.5
// absolute, 2^-66.5 / |x| relative: those functions' small arguments go to
// their series instead.  For k = 0 (|x| <= tau), e = rh + w itself is
// exp(x) - 1 to about 2^-70 relative to |x| (its roundings are relative
// to |x| and to q, and the truncation to |x|^6), but the core does not
// return it; 2^-66.5 relative to exp(x) is what it guarantees for |x| up
// to 746, so sinh's and cosh's whole range to overflow (710.5) and
// exp(-x) down to e^-746, below the least subnormal.
//
// Special cases: none; the callers pass finite x with |xh| <= 746 only.
#pragma once

#include "double_double.hpp"

#include <cstdint>

namespace invhyp::cr::detail {

inline constexpr int exp_index_bits = 8;
inline constexpr double exp_core_max = 746.0;     // the largest |xh| the reduction's bounds allow
inline constexpr double exp_tau = 0x1.62e43p-10;  // |r| <= exp_tau, > log(2)/512 (1 + 2^-32)

#define INVHYP_CR_HIDDEN __attribute__((visibility("hidden")))
// 2^(i/256) = hi + lo, from the generator (exp_table.cpp).
INVHYP_CR_HIDDEN extern const dd exp_table[1 << exp_index_bits];
INVHYP_CR_HIDDEN extern const double exp_inv_step;  // 256/log(2), rounded to nearest
INVHYP_CR_HIDDEN extern const double exp_step_hi;   // log(2)/256 rounded to a multiple of 2^-42
INVHYP_CR_HIDDEN extern const double exp_step_lo;   // log(2)/256 - exp_step_hi, rounded to nearest
// 1/6, 1/24 and 1/120 rounded to nearest.
INVHYP_CR_HIDDEN extern const double exp_c3;
INVHYP_CR_HIDDEN extern const double exp_c4;
INVHYP_CR_HIDDEN extern const double exp_c5;

// exp(x) = 2^scale (hi + lo) within the bound.
struct exp_value {
    double hi;
    double lo;
    int scale;
};

// exp_first's bound relative to exp(x), in each variant of the arithmetic
// (the sum of its Method's terms, times e^tau / (1 - u)).
inline constexpr double exp_first_unit = 0x1p-70;
template <class A>
inline constexpr double exp_first_sum = 10.109 + (A::fused ? 0.006 : 0.010) + 0.241 + 0.481 + 0.125 + 0.125 +
                                        (A::fused ? 0.125 : 0.249) + 0.249;
template <class A>
inline constexpr double exp_first_bound = exp_first_sum<A> * 1.001356 * exp_first_unit;
static_assert(exp_first_sum<with_fma> <= 11.461 && exp_first_sum<without_fma> <= 11.589);
static_assert(exp_first_bound<with_fma> <= 11.477 * exp_first_unit &&
              exp_first_bound<without_fma> <= 11.605 * exp_first_unit);
inline constexpr double exp_first_low = 0x1.02p-20;  // |lo| <= 2^-19.99 hi < 0x1.02p-20 hi

// Step 1 of the Method: r = rh + rl, the table's index and the scale.
struct exp_reduction {
    double rh;
    double rl;
    int index;
    int scale;
};

template <class A>
INVHYP_CR_INLINE exp_reduction exp_reduce(double xh, double xl)
{
    constexpr double shifter = 0x1.8p52;  // adding it rounds |t| < 2^51 to an integer
    const double t = xh * exp_inv_step;
    const double kd = (t + shifter) - shifter;  // t rounded to the nearest integer
    const int k = static_cast<int>(kd);         // exact: |kd| < 2^19
    const double rh = A::mul_add(-kd, exp_step_hi, xh);  // exact
    const double rl = A::mul_add(-kd, exp_step_lo, xl);
    constexpr int index_mask = (1 << exp_index_bits) - 1;
    return {rh, rl, k & index_mask, k >> exp_index_bits};  // the shift is floor(k/256)
}

template <class A>
INVHYP_CR_INLINE exp_value exp_first(double xh, double xl)
{
    const exp_reduction r = exp_reduce<A>(xh, xl);

    // Step 2: exp(r) - 1 ~ rh + w.
    const double s = r.rh + r.rl;
    const double s2 = s * s;
    const double p = A::mul_add(s2, A::mul_add(s, exp_c5, exp_c4), A::mul_add(s, exp_c3, 0.5));
    const double q = s2 * p;
    const double w = r.rl + q;

    // Step 3: 2^(i/256) (1 + e).
    const dd& table = exp_table[r.index];
    const dd product = A::two_prod(table.hi, r.rh);
    const dd top = fast_two_sum(table.hi, product.hi);
    const double small = A::mul_add(table.hi, w, A::mul_add(table.lo, r.rh, table.lo));
    return {top.hi, top.lo + (product.lo + small), r.scale};
}

}  // namespace invhyp::cr::detail
