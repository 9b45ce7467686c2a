// The exponential of a double-double x = xh + xl, the common core of the
// fast paths of sinh, cosh and tanh: exp_first, the first step's, to about
// 2^-66.5 relative, and exp_second, the second step's, to about 2^-102.4,
// with the same reduction and table.  The result is 2^scale (hi + lo), so
// that neither an overflow nor an underflow happens inside the core: the
// caller applies the scale (2^scale itself may lie outside the doubles:
// scale is -1077 to 1076 over the range below, 1024 at x = 709.78).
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
// The range it serves.  The bound is relative to exp(x), for every |xh| <=
// 746: sinh's and cosh's whole range up to their overflow (710.5), and
// exp(-x) down to e^-746, below the least subnormal.  exp(x) - 1 taken
// from the result errs by 2^-66.5 absolute, 2^-66.5 / |x| relative, so
// that sinh = (exp(x) - exp(-x))/2 and tanh from exp(2x) lose about
// log2(1/|x|) bits near zero: to keep 2^-63 relative they need |x| >= 2^-3
// or so, and their smaller arguments go to their series.  The core does
// not return exp(x) - 1 itself: for k = 0 (|x| <= tau), rh + w would be
// that within |x|^6/720 (1 + 2^-9) plus the roundings of q and w, at most
// 2.5u x^2: 2^-57 relative at |x| = tau, so a series in x is the better
// tool there too.
//
// Method of exp_second
//
//   The same x, kd, index, scale and table, and the same exact rh = xh -
//   kd L_hi, with L = L_hi + L_mid + L_tail + d'_L: L_mid the rest
//   rounded to 34 significant bits (|L_mid| <= 2^-43), L_tail what remains
//   rounded to nearest (|L_tail| <= 2^-77, |d'_L| <= 2^-130; the generator
//   checks all three).  U = 2^-100.
//
//   1. kd L_mid is exact (19 + 34 bits); rh - kd L_mid = a_hi + a_lo and
//      a_hi + xl = rho + c_lo exactly (2Sum), |rho| <= tau + 2^-58 and
//      |a_lo|, |c_lo| <= 2^-63 (both sums below 2^-9); delta = (a_lo +
//      c_lo) - kd L_tail (a sum and a multiply-add), |delta| <= 2^-58.7.
//      rho + delta differs from r by the sum's u 2^-62, the multiply-add's
//      u |delta| (and without FMA u |kd L_tail|) and |kd| 2^-130.
//
//   2. exp(r) - 1 = E(rho) + delta (1 + E(rho)) + O(delta^2), E(rho) =
//      exp(rho) - 1 ~ rho + rho^2/2 + rho^3 G, G = c3 + rho c4 + rho^2
//      tail, tail = c5 + rho (c6 + rho (c7 + rho c8)) in plain double
//      (Horner), c3 and c4 as two parts each (1/6 and 1/24 to 2^-109 and
//      2^-111), c5 ... c8 rounded to nearest: rho^2 = s_hi + s_lo exactly,
//      rho c4 = l_hi + l_lo exactly, c3 + l_hi = g_top + g_err exactly
//      (Fast2Sum, |l_hi| < 2^-14 < c3), v = s_hi tail + (rho c4_lo +
//      c3_lo), and G = g_hi + g_lo renormalised by Fast2Sum from g_top +
//      (g_err + (l_lo + v)), |g_lo| <= 2^-56.  rho^3 = cube_hi + cube_lo
//      (s_hi rho exactly, plus s_lo rho), and rho^3 G = cubic_hi +
//      cubic_lo (cube_hi g_hi exactly, plus cube_hi g_lo + cube_lo g_hi).
//      rho + s_hi/2 = lead_hi + lead_lo and lead_hi + cubic_hi = E_hi +
//      top_lo exactly (Fast2Sum both: |rho| > s_hi/2, |lead_hi| > |cubic_hi|),
//      E_lo = top_lo + (lead_lo + (s_lo/2 + cubic_lo)), |E_lo| <= 2^-62, and
//      e_lo = E_lo + delta (1 + E_hi), e = E_hi + e_lo.
//
//   3. T (1 + e) = T_hi + T_hi E_hi + (T_hi e_lo + T_lo E_hi) + T_lo:
//      T_hi E_hi = p_hi + p_lo exactly, T_hi + p_hi = hi + h_lo exactly
//      (Fast2Sum), middle = T_hi e_lo + (T_lo E_hi + p_lo) by two
//      multiply-adds, and lo = h_lo + (T_lo + middle).
//
// Error bound, in units of U relative to T_hi (a script's sums, rounded up;
// the figures without FMA in brackets):
//   the reduction, step 1                                  0.0006 (0.0008)
//   truncation after rho^8: e^tau tau^9 / 9!                       0.0534
//   the coefficients: c5's 2^-60 tau^5, c6's 2^-63 tau^6, the others'
//     and the two-part ones' far smaller                          0.0050
//   G's roundings, each u times |s tail| <= tau^2 / 120 (1 + 2^-9): tail's
//     evaluation (1.002u |tail|, 1.004u without FMA), s_lo left out of
//     s tail (u), v (u, 2u without FMA) and the two sums of g's low part,
//     times |rho|^3 <= tau^3                              0.0213 (0.0267)
//   rho^3 G's low part: u |cube_hi g_lo| and u |cube_lo g_hi| and the
//     multiply-adds' others (twice without FMA)            0.0107 (0.0213)
//   E_lo's three sums, u 2^-62 each                                0.0001
//   e_lo: delta (1 + E_hi)'s roundings and the sum, u 2^-58.6 each, delta
//     E_lo and delta^2/2 left out                                  0.0007
//   middle's roundings (u |middle|, |middle| <= 2^-57.3, and without FMA
//     the products') and T_lo e_lo left out                0.0011 (0.0018)
//   the last two sums: u (2^-53 + 2^-57.3) and u |lo|, |lo| <= 2^-51.98 0.0640
//   the table's representation, 2^-106 (1 + tau)                   0.0157
// In all 0.1726 U with FMA and 0.1896 U without; against exp(x), times
// 1.001356 as for exp_first:
//
//   exp_second_bound = 0.1730 2^-100 (2^-102.53) with FMA, 0.1899 2^-100
//   (2^-102.40) without,
//
// with |lo| <= 2^-52 1.027 hi (exp_second_low) and hi as in exp_first.
//
// Special cases: none; the callers pass finite x with |xh| <= 746 only.
#pragma once

#include "double_double.hpp"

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
INVHYP_CR_HIDDEN extern const double exp_step_mid;   // log(2)/256 - exp_step_hi, rounded to 34 significant bits
INVHYP_CR_HIDDEN extern const double exp_step_tail;  // log(2)/256 - exp_step_hi - exp_step_mid, rounded to nearest
// exp_cn = 1/n! rounded to nearest, exp_cn_lo = 1/n! - exp_cn rounded to
// nearest.
INVHYP_CR_HIDDEN extern const double exp_c3;
INVHYP_CR_HIDDEN extern const double exp_c4;
INVHYP_CR_HIDDEN extern const double exp_c5;
INVHYP_CR_HIDDEN extern const double exp_c6;
INVHYP_CR_HIDDEN extern const double exp_c7;
INVHYP_CR_HIDDEN extern const double exp_c8;
INVHYP_CR_HIDDEN extern const double exp_c3_lo;
INVHYP_CR_HIDDEN extern const double exp_c4_lo;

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

// Step 1 of the Method: kd, the table's index and the scale.
struct exp_place {
    double kd;
    int index;
    int scale;
};

INVHYP_CR_INLINE exp_place exp_locate(double xh)
{
    constexpr double shifter = 0x1.8p52;  // adding it rounds |t| < 2^51 to an integer
    const double t = xh * exp_inv_step;
    const double kd = (t + shifter) - shifter;  // t rounded to the nearest integer
    const int k = static_cast<int>(kd);         // exact: |kd| < 2^19
    constexpr int index_mask = (1 << exp_index_bits) - 1;
    return {kd, k & index_mask, k >> exp_index_bits};  // the shift is floor(k/256)
}

template <class A>
INVHYP_CR_INLINE exp_value exp_first(double xh, double xl)
{
    const exp_place place = exp_locate(xh);
    const double rh = A::mul_add(-place.kd, exp_step_hi, xh);  // exact
    const double rl = A::mul_add(-place.kd, exp_step_lo, xl);

    // Step 2: exp(r) - 1 ~ rh + w.
    const double s = rh + rl;
    const double s2 = s * s;
    const double p = A::mul_add(s2, A::mul_add(s, exp_c5, exp_c4), A::mul_add(s, exp_c3, 0.5));
    const double q = s2 * p;
    const double w = rl + q;

    // Step 3: 2^(i/256) (1 + e).
    const dd& table = exp_table[place.index];
    const dd product = A::two_prod(table.hi, rh);
    const dd top = fast_two_sum(table.hi, product.hi);
    const double small = A::mul_add(table.hi, w, A::mul_add(table.lo, rh, table.lo));
    return {top.hi, top.lo + (product.lo + small), place.scale};
}

// exp_second's bound relative to exp(x), in each variant (see its Method).
inline constexpr double exp_second_unit = 0x1p-100;
inline constexpr double exp_second_low = 0x1.08p-52;  // |lo| <= 2^-52 1.027 hi
template <class A>
inline constexpr double exp_second_sum = (A::fused ? 0.0006 : 0.0008) + 0.0534 + 0.0050 + (A::fused ? 0.0213 : 0.0267) +
                                         (A::fused ? 0.0107 : 0.0213) + 0.0001 + 0.0007 +
                                         (A::fused ? 0.0011 : 0.0018) + 0.0640 + 0.0157;
template <class A>
inline constexpr double exp_second_bound = exp_second_sum<A> * 1.001356 * exp_second_unit;
static_assert(exp_second_sum<with_fma> <= 0.1727 && exp_second_sum<without_fma> <= 0.1896);
static_assert(exp_second_bound<with_fma> <= 0.1730 * exp_second_unit &&
              exp_second_bound<without_fma> <= 0.1899 * exp_second_unit);

template <class A>
INVHYP_CR_INLINE exp_value exp_second(double xh, double xl)
{
    // Step 1: r = rho + delta.
    const exp_place place = exp_locate(xh);
    const double rh = A::mul_add(-place.kd, exp_step_hi, xh);  // exact
    const dd a = two_sum(rh, -place.kd * exp_step_mid);         // the product is exact
    const dd c = two_sum(a.hi, xl);
    const double rho = c.hi;
    const double delta = A::mul_add(-place.kd, exp_step_tail, a.lo + c.lo);

    // Step 2: E = exp(rho) - 1 as E_hi + E_lo.
    const dd s = A::two_sqr(rho);
    const double tail = A::mul_add(rho, A::mul_add(rho, A::mul_add(rho, exp_c8, exp_c7), exp_c6), exp_c5);
    const dd linear = A::two_prod(rho, exp_c4);
    const dd g_top = fast_two_sum(exp_c3, linear.hi);
    const double v = A::mul_add(s.hi, tail, A::mul_add(rho, exp_c4_lo, exp_c3_lo));
    const dd g = fast_two_sum(g_top.hi, g_top.lo + (linear.lo + v));  // |g.lo| <= 2^-56
    const dd cube_top = A::two_prod(s.hi, rho);
    const dd cube = {cube_top.hi, A::mul_add(s.lo, rho, cube_top.lo)};
    const dd cubic_top = A::two_prod(cube.hi, g.hi);
    const double cubic_lo = A::mul_add(cube.hi, g.lo, A::mul_add(cube.lo, g.hi, cubic_top.lo));
    const dd lead = fast_two_sum(rho, 0.5 * s.hi);  // 0.5 s_hi is exact
    const dd top = fast_two_sum(lead.hi, cubic_top.hi);
    const double e_hi = top.hi;
    const double e_lo_poly = top.lo + (lead.lo + A::mul_add(0.5, s.lo, cubic_lo));

    // e = E + delta (1 + E).
    const double e_lo = e_lo_poly + A::mul_add(delta, e_hi, delta);

    // Step 3: T (1 + e).
    const dd& table = exp_table[place.index];
    const dd product = A::two_prod(table.hi, e_hi);
    const double middle = A::mul_add(table.hi, e_lo, A::mul_add(table.lo, e_hi, product.lo));
    const dd sum = fast_two_sum(table.hi, product.hi);
    return {sum.hi, sum.lo + (table.lo + middle), place.scale};
}

}  // namespace invhyp::cr::detail
