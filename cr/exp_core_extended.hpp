// The exponential for the extended-precision functions (the fast paths of
// sinhl, coshl and tanhl): exp_extended for a double-double x = xh + xl
// (an 80-bit argument split exactly, or a sum of such), returning exp(x)
// as 2^k (hi + lo), a pair of doubles (|lo| <= 2^-43.16 |hi|) times a
// power of two, within 2^-89.57 relative over |x| <= 2^14 and 2^-92.83
// for |x| <= 1, far below the 2^-64 of the results.
//
// Method
//
//   u = 2^-53.  The callers pass |xl| <= 2u |xh| (the split of an 80-bit
//   value: xh its top 53 bits, xl the low 11) and |xh| <= 2^14, beyond
//   the largest argument whose exponential the 80-bit format holds
//   (11356.5) and the least whose exponential is above half its least
//   subnormal (-11399.5); they run in round-to-nearest.
//   The reduction by 2^12 steps of log(2)/2^12 leaves |r| <= 2^-13.53, so
//   that a series to r^6 (truncation 2^-107) suffices with only r + r^2/2
//   in double-double; 2^(N/2^12) is the product of two tables of 64
//   entries (2 KiB) rather than one of 4096, for one exact product and two
//   multiply-adds more.
//
//   1. Reduction.  N = round(x 2^12 / log(2)) from xh alone: xh C + 1.5
//      2^52 rounded (once with FMA, twice without), C = 2^12 / log(2)
//      rounded to nearest, whose low bits hold N (|N| < 2^26.53).  Its
//      errors (the roundings u |xh C| at most, C's u |xh C|, xl's 2u |x|
//      C) move x C away from N by at most 1/2 + 4u |x| C, so r = x - N
//      log(2)/2^12 has |r| <= r_max = (1/2 + 4u x_max C) log(2)/2^12 =
//      2^-13.53 (x_max = 2^14).  log(2)/2^12 = L1 + L2 + L3: L1 and L2
//      rounded to 26 significant bits (the first to log(2)/2^12, the
//      second to the rest), L3 the rest rounded to nearest, so that N L1
//      and N L2 are exact (27 and 26 bits).  Then
//        d = xh - N L1 exactly: both are multiples of the smaller of
//          ulp(xh) and ulp(L1) = 2^-38, and |d| <= r_max + |N| 2^-39 + 2u
//          |x| is below 2^53 times that (for N = 0, d = xh; |N| >= 1
//          needs |xh| >= 2^-13.54; the generator checks L1 in [2^-13,
//          2^-12), |log(2)/2^12 - L1| <= 2^-39 and |L2| <= 2^-39);
//        a_hi + a_lo = d - N L2 exactly (2Sum);
//        c = (a_lo + xl) - N L3 (a multiply-add: one rounding with FMA,
//          two without; xl joins the low parts rather than a_hi, which
//          saves a 2Sum on the way to rh) and rh + rl = a_hi + c exactly
//          (2Sum), |rl| <= u |rh|.
//      So rh + rl is within eps_r of r: |N| times the error of L1 + L2 +
//      L3 (at most 2^-122.4, checked by the generator), u |N L3| (without
//      FMA; |L3| <= 2^-67.2, checked), u |c| and u |a_lo + xl| (|c| is
//      below 2^-37.7 over |x| <= 2^14, below 2^-45.7 for |x| <= 64).
//      Then exp(x) = 2^k T1[i1] T2[i2] exp(r), N = 4096 k + 64 i1 + i2
//      (0 <= i1, i2 < 64).
//
//   2. Tables.  T1[i1] = 2^(i1/64) and T2[i2] = 2^(i2/4096) as hi + lo
//      (hi rounded to nearest in [1, 2), lo the rest rounded, each within
//      2^-106 of its value: checked by the generator).  T = T1 T2 as
//      T_hi + T_lo: T_hi + e = t1_hi t2_hi exactly (two_prod) and T_lo =
//      t1_hi t2_lo + (t1_lo t2_hi + e), two multiply-adds; t1_lo t2_lo
//      (below u^2 T) dropped.  The generator checks t1_hi t2_hi < 2, so
//      1 <= T_hi < 2, and |T_lo| <= 3.01u T_hi.
//
//   3. exp(r) - 1 = r + r^2/2 + r^3 Q(r) + R, Q = 1/6 + r/24 + r^2/120 +
//      r^3/720 (coefficients rounded to nearest, Horner's scheme at rh),
//      R the truncation, below rho^7/5040 (1 + rho), rho bounding |rh|
//      and |rh + rl|.  rh^2 = s_hi + s_lo exactly (two_sqr), rh + s_hi/2
//      = p_hi + lead_lo exactly (Fast2Sum: s_hi/2 <= |rh|), and
//        p_lo = (lead_lo + (rl + (p_hi rl + s_lo/2))) + (s_hi rh) Q(rh).
//      The terms in rl are those of the derivative r + r^2/2 at rh (p_hi
//      rl): what is left of the first order, r^3/6 rl and the errors of
//      p_hi as r + r^2/2, is below 0.17u rho^4 + u^2 rho p_hi + u^2
//      rho^3/2, the second order (rl^2/2) below 0.51u^2 rho^2.  The cubic
//      term's evaluation errs by 6.02u of its size (s_hi, the product,
//      Q's 3.01u: the last multiply-add's two roundings and 1/6's; the
//      inner terms are scaled by rh), and the four sums of p_lo round by
//      u each of their results.
//
//   4. exp(x) = 2^k (T_hi + T_lo)(1 + p_hi + p_lo): T_hi p_hi = q_hi +
//      q_lo exactly (two_prod), T_hi + q_hi = top + s_lo exactly
//      (Fast2Sum: |q_hi| < 1 <= T_hi), and
//        lo' = (s_lo + T_lo) + (T_hi p_lo + (T_lo (p_hi + p_lo) + q_lo)),
//      the inner two as multiply-adds; hi = top and lo = lo', not
//      renormalised: hi is known before lo, and the callers' divisions by
//      hi start at once (a last Fast2Sum would put three additions before
//      them).  |lo'| <= 2^-43.16 T_hi and top >= T_hi (1 - 2^-13.5), so
//      |lo| <= 2^-43.16 |hi| = lambda u |hi|, lambda = 914 (2^9.84:
//      exp_budget::lo_factor, the callers' bound on the pair).
//
// Error bound (exp_budget::exp_error evaluates it, term by term, as a
// function of the largest |x|).  Relative to exp(x), for |x| <= 2^14
// (and for |x| <= 1):
//     the reduction, eps_r (1 + 2 eps_r): |N| 2^-122.4 (L1 + L2 + L3),
//       2^-95.89; u |N L3|, 2^-93.72; u |c|, 2^-90.80; u |a_lo + xl|,
//       2^-91.00 (xl up to 2^-38 there)              2^-89.77 (2^-103.77)
//     the tables' product: 2u^2 (the tables), u^2 (t1_lo t2_lo) and
//       7.03u^2 (T_lo's roundings)                        2^-102.67
//     exp(r) - 1, absolute, over T's share (exp(x) >= 2^k T_hi (1 - 4u)
//       (1 - rho)): the truncation, 2^-107.0; the first order in rl,
//       2^-109.67; the cubic term's evaluation, 2^-93.58; p_lo's sums,
//       2^-96.17; the second order and the innermost rounding, below
//       2^-131                                            2^-93.36
//     the last step's roundings (relative to T_hi): the two multiply-adds
//       (T_hi p_lo's, 2^-95.17; the other's, 2^-116.2) and the two sums
//       (2^-104.0, 2^-96.16)                              2^-94.58
//   together (with a factor 1 + 2^-40 for the products of the terms)
//   2^-89.61 for |x| <= 2^14, 2^-92.80 for |x| <= 64 (the reduction's
//   share 2^-97.77) and 2^-92.84 for |x| <= 1: error_to_x_max and
//   error_to_1 below, checked against exp_error at compile time.
//
//   Products that underflow (rh below 2^-480, where rh^2's error is not a
//   double) lose less than 2^-1000 absolute, which the budget adds.
//
// Special cases: none; the callers pass finite x with |xh| <= 2^14 (x = 0
// gives 2^0 (1 + 0)).
#pragma once

#include "double_double.hpp"
#include "extended_budget.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

inline constexpr int exp_index_bits = 12;  // N = round(x 2^12 / log(2))
inline constexpr int exp_first_bits = 6;   // i1 = bits 6 to 11 of N, i2 = bits 0 to 5
inline constexpr int exp_table_size = 1 << exp_first_bits;

struct exp_pair {
    double hi;  // the value rounded to nearest
    double lo;  // the rest, rounded to nearest
};

// The generator's tables and constants (exp_table_extended.cpp), hidden:
// within the library they are read at their own addresses, without a
// load of each address first.
#define INVHYP_CR_HIDDEN __attribute__((visibility("hidden")))
INVHYP_CR_HIDDEN extern const exp_pair exp_first_extended[exp_table_size];   // 2^(i1/64)
INVHYP_CR_HIDDEN extern const exp_pair exp_second_extended[exp_table_size];  // 2^(i2/4096)
INVHYP_CR_HIDDEN extern const double exp_scale_extended;                      // 2^12 / log(2) rounded to nearest
INVHYP_CR_HIDDEN extern const double exp_ln2_part1;  // log(2)/2^12 rounded to 26 significant bits
INVHYP_CR_HIDDEN extern const double exp_ln2_part2;  // the rest rounded to 26 significant bits
INVHYP_CR_HIDDEN extern const double exp_ln2_part3;  // the rest rounded to nearest
INVHYP_CR_HIDDEN extern const double exp_q3;         // 1/6, 1/24, 1/120 and 1/720 rounded to nearest
INVHYP_CR_HIDDEN extern const double exp_q4;
INVHYP_CR_HIDDEN extern const double exp_q5;
INVHYP_CR_HIDDEN extern const double exp_q6;

// exp(x) = 2^k (hi + lo), within exp_budget::exp_error.
struct exp_extended_value {
    double hi;  // in [1 - 2^-13.5, 2 (1 + 2^-13.5)]
    double lo;  // |lo| <= exp_budget::lo_factor u |hi|
    int k;
};

// The error bound above as constant expressions, for the callers' bounds
// and their static_asserts, and the test's measure.
namespace exp_budget {

inline constexpr double x_max = 0x1p14;                      // |xh| <= x_max
inline constexpr double scale = 0x1.71547652b82ffp12;        // 2^12 / log(2), above it by less than 2u (checked)
inline constexpr double ln2_scaled = 0x1.62e42fefa39f0p-13;  // log(2)/2^12, above it (checked)
inline constexpr double ln2_part1_error = 0x1p-39;           // |log(2)/2^12 - L1| (checked by the generator)
inline constexpr double ln2_part2_max = 0x1p-39;             // |L2| (checked)
inline constexpr double ln2_part3_max = 0x1.bp-68;           // |L3|, 2^-67.25 (checked)
inline constexpr double ln2_parts_error = 0x1.8p-123;        // |log(2)/2^12 - L1 - L2 - L3|, 2^-122.4 (checked)
inline constexpr double table_error = 0x1p-106;              // each table entry, relative (checked)
inline constexpr double underflow = 0x1p-1000;               // products below the normal range, absolute

struct bound {
    double error;  // |2^k (hi + lo) - exp(x)| <= error exp(x)
    double rho;    // |rh|, |rh + rl| <= rho
    double low;    // |lo| <= low |hi|
};

// For |x| <= largest (at most x_max).
constexpr bound exp_error(double largest)
{
    // Step 1.
    const double n = largest * scale * (1 + 4 * unit) + 0.5;  // |N|
    const double r_max = (0.5 + 4 * unit * largest * scale) * ln2_scaled;
    const double d = r_max + n * ln2_part1_error + 2 * unit * largest;
    const double a_hi = (d + n * ln2_part2_max) * (1 + unit);
    const double lows = (unit * a_hi + 2 * unit * largest) * (1 + unit);  // |a_lo + xl|
    const double n_l3 = n * ln2_part3_max;
    const double c = (lows + n_l3) * (1 + 2 * unit);
    const double eps_r = n * ln2_parts_error + unit * lows + unit * n_l3 + unit * c;
    const double rho = (r_max + eps_r) * (1 + unit);
    const double reduction = eps_r * (1 + 2 * eps_r);

    // Step 2.
    const double tables = (2 + 1 + 7.03) * unit * unit * (1 + 0x1p-50);

    // Step 3, absolute.
    const double truncation = power(rho, 7) / 5040 * (1 + rho);
    const double rl_square = 0.51 * unit * unit * rho * rho;
    const double p_hi = (rho + rho * rho / 2) * (1 + unit);
    const double cubic_at_rh = 0.17 * unit * power(rho, 4) + unit * unit * rho * p_hi + 0.5 * unit * unit * power(rho, 3);
    const double cubic = power(rho, 3) * (1.0 / 6 + rho / 24 + rho * rho / 120 + power(rho, 3) / 720) * (1 + 7 * unit);
    const double cubic_evaluation = 6.02 * unit * cubic;
    const double m0 = (unit * rho * p_hi + 0.5 * unit * rho * rho * (1 + unit)) * (1 + unit);
    const double inner = unit * unit * rho * p_hi + unit * m0;
    const double m1 = (unit * rho + m0) * (1 + unit);
    const double m2 = (unit * p_hi + m1) * (1 + unit);
    const double p_lo = (m2 + cubic) * (1 + unit);
    const double sums = inner + unit * m1 + unit * m2 + unit * p_lo;
    const double p_error = truncation + rl_square + cubic_at_rh + cubic_evaluation + sums + underflow;

    // Step 4, relative to T_hi.
    const double t_lo = 3.01 * unit;
    const double p_sum = (p_hi + p_lo) * (1 + unit);
    const double i0 = (t_lo * p_sum * (1 + unit) + unit * p_hi * (1 + unit)) * (1 + unit);
    const double i0_rounding = 2 * unit * t_lo * p_sum + unit * i0;
    const double sum_inner = (p_lo + i0) * (1 + unit);
    const double inner_rounding = unit * p_lo + unit * sum_inner;
    const double j = (t_lo + unit * (1 + p_hi) * (1 + unit)) * (1 + unit);
    const double lo = (j + sum_inner) * (1 + unit);
    const double assembly = i0_rounding + inner_rounding + unit * j + unit * lo;

    const double share = (1 - 4 * unit) * (1 - rho);  // exp(x) / (2^k T_hi) is at least this
    const double error = (reduction + tables + (p_error * (1 + t_lo) + assembly) / share) * (1 + 0x1p-40);
    const double top = (1 - p_hi * (1 + unit)) * (1 - unit);  // top / T_hi is at least this
    return {error, rho, lo / top};
}

// The figures the Method states: over the whole domain, and for |x| <= 1.
inline constexpr double error_to_x_max = 0x1.58p-90;  // 2^-89.57
inline constexpr double error_to_1 = 0x1.2p-93;       // 2^-92.83
static_assert(exp_error(x_max).error <= error_to_x_max);
static_assert(exp_error(1.0).error <= error_to_1);

// |lo| <= lo_factor u |hi| (913.5u by exp_error, for every |x| <= x_max:
// rho grows with |x|).
inline constexpr double lo_factor = 914.0;
static_assert(exp_error(x_max).low <= lo_factor * unit);

}  // namespace exp_budget

// exp(xh + xl) (see the Method); A is with_fma or without_fma.
template <class A>
INVHYP_CR_INLINE exp_extended_value exp_extended(double xh, double xl)
{
    // Step 1.  Adding 1.5 2^52 rounds xh C to an integer, which the sum's
    // low bits hold.
    constexpr double round_to_integer = 0x1.8p+52;
    const double index_sum = A::mul_add(xh, exp_scale_extended, round_to_integer);
    const auto n_bits = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(index_sum) -
                                                  std::bit_cast<std::uint64_t>(round_to_integer));
    const double n = index_sum - round_to_integer;  // exact
    const double d = xh - n * exp_ln2_part1;       // exact, as is the product
    const dd a = two_sum(d, -(n * exp_ln2_part2));  // the product is exact
    const double c = A::mul_add(-n, exp_ln2_part3, a.lo + xl);
    const dd r = two_sum(a.hi, c);

    // Step 2.
    const exp_pair& t1 = exp_first_extended[(n_bits >> exp_first_bits) & (exp_table_size - 1)];
    const exp_pair& t2 = exp_second_extended[n_bits & (exp_table_size - 1)];
    const dd t = A::two_prod(t1.hi, t2.hi);
    const double t_lo = A::mul_add(t1.hi, t2.lo, A::mul_add(t1.lo, t2.hi, t.lo));

    // Step 3.
    const double rh = r.hi;
    const dd s = A::two_sqr(rh);
    const dd lead = fast_two_sum(rh, 0.5 * s.hi);  // 0.5 s_hi is exact
    const double q = A::mul_add(rh, A::mul_add(rh, A::mul_add(rh, exp_q6, exp_q5), exp_q4), exp_q3);
    const double cubic = (s.hi * rh) * q;
    const double p_lo = (lead.lo + (r.lo + A::mul_add(lead.hi, r.lo, 0.5 * s.lo))) + cubic;

    // Step 4.
    const dd product = A::two_prod(t.hi, lead.hi);
    const dd top = fast_two_sum(t.hi, product.hi);
    const double inner = A::mul_add(t.hi, p_lo, A::mul_add(t_lo, lead.hi + p_lo, product.lo));
    return {top.hi, (top.lo + t_lo) + inner, static_cast<int>(n_bits >> exp_index_bits)};
}

}  // namespace invhyp::cr::detail
