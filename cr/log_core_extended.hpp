// The logarithm for the extended-precision functions: log_extended for a
// double-double z >= 1 + 2^-9 (times a power of two), log1p_extended for a
// double-double t in [0, 2^-9).  The double functions' log_core
// (log_core.hpp) errs by 2^-69.5, too much for 64-bit results; this one
// shares its first reduction and table, and adds a second reduction, a
// longer series and more precise constants, for an error below 2^-86.
//
// Method
//
//   u = 2^-53.  The result is y = log(2^k z) (or log1p(t)) as hi + mid +
//   low, three doubles for the rounding test (extended.hpp).
//
//   1. First reduction (log_extended only): log_reduce of log_core.hpp,
//      with its table's r (at most 26 bits, |m r - 1| <= tau = 2^-9 over
//      every interval), gives E = e + k, th = m r - 1 exact with |th| <=
//      tau, and tl = p_lo + zl 2^-e r (one rounding with FMA, two
//      without), for z = zh + zl with |zl| <= zeta zh; log(2^k z) = E
//      log(2) + L1 + log1p(th + tl), L1 = -log(r).  Here |p_lo| <= 2^-53
//      (p_hi = m r < 2), so |tl| <= T = (2^-53 + zeta (1 + tau)) (1 + 2u)
//      and tl errs by at most u (zeta (1 + tau) + T).  The callers pass
//      zeta <= 2^-50.5.  For log1p_extended, E = 0, L1 = 0 and th + tl = t
//      exactly with |tl| <= kappa u th (the callers: kappa <= 4).
//
//   2. Second reduction: j2 = th 2^16 rounded to an integer (|j2| <= 128)
//      and r2 from the second table: 1/(1 + j2 2^-16) rounded to 26 bits
//      (1 for j2 = 0), |r2| <= 1 + 2^-8.99, L2 = -log(r2).  th r2 = q_hi +
//      q_lo exactly (two_prod_short), r2 - 1 is exact (Sterbenz), and 2Sum
//      gives a + e = q_hi + (r2 - 1) exactly; b = (e + q_lo) + tl r2.
//      Then a + b is (1 + th + tl) r2 - 1 but for the roundings of b, and
//      the generator checks |(1 + th) r2 - 1| <= alpha = 0x1.02p-17 =
//      2^-16.989 at both ends of every interval of th, so |a| <= alpha
//      (with q_lo's share), |e| + |q_lo| <= u alpha + u tau (1 + tau) and
//      |b| <= B = (T (1 + 2^-8.99) + |e| + |q_lo|) (1 + 2u).
//
//   3. log1p(a + b) = a - a^2/2 + a^3 P(a) + b (1 - a + a^2) + R,
//      P = 1/3 - a/4 + a^2/5 - a^3/6 (coefficients rounded to nearest,
//      Horner's scheme), with R the truncations: |a|^7/(7 (1 - alpha)),
//      |b| |a|^3/(1 - alpha) and b^2 (1 + 2^-16)/2.  a^2 = s_hi + s_lo
//      exactly (two_sqr), a - s_hi/2 = lead_hi + lead_lo exactly
//      (Fast2Sum), and low = (lead_lo + (b ((1 - a) + s_hi) - s_lo/2)) +
//      (s_hi a) P(a).
//
//   4. The constants: L1 and L2 as l_hi + l_lo (l_hi = L rounded to
//      nearest, l_lo the rest rounded: within 2^-106 |L|), log(2) as
//      ln2_hi + ln2_lo likewise; E ln2_hi = p_hi + p_lo exactly
//      (two_prod_short, E has at most 15 bits).  Fast2Sum adds p_hi, l1_hi,
//      l2_hi and lead_hi in this order, exactly: each partial sum is 0 or
//      larger than the next term (the generator checks l1_hi < ln2_hi for
//      every j, l1_hi - max |l2_hi| > 2^-9.1 for j >= 1, and |l2_hi| >
//      2^-16.01 > alpha for j2 != 0); hi is the last sum, mid adds the
//      Fast2Sum errors, p_lo, l1_lo, l2_lo and E ln2_lo (the last
//      Fast2Sum's error last: it is the last one known), and low is step
//      3's.
//
// Error bound.  Absolute errors, in terms of zeta (log_error below
// evaluates them; for zeta = 2^-50.5 the figures are):
//     tl's rounding in step 1, u (zeta (1 + tau) + T)            2^-102.38
//     b's three roundings: u (|e| + |q_lo|) + u T (1 + 2^-8.99) + u B
//                                                                2^-102.26
//     the truncation R                                           2^-100.36
//     b ((1 - a) + s_hi): three roundings, 3.01u B               2^-101.67
//     (s_hi a) P(a): |a^3 P| <= alpha^3 (1/3 + alpha/4); s_hi, the
//       product, P's last addition, 1/3's representation (0.75u) and
//       the last product: 4.8u relative                          2^-103.29
//     low's three roundings, u each of |b ((1 - a) + s_hi) - s_lo/2|
//       <= B (1 + 2 alpha) + u alpha^2/2, of that plus |lead_lo| <=
//       u (alpha + alpha^2), and of |low|                        2^-101.58
//   together 2^-99.05; |low| <= 2^-49.99.  Relative to |y|: the
//   constants, 2^-106 (|L1| + |L2| + |E| log(2)) <= 2^-106 (|y| +
//   2^-7.98) (L1, E >= 0, |L2| <= 2^-8.99, |log1p(a)| <= alpha (1 +
//   alpha)), and mid's six roundings, each at most u of a partial sum
//   below 10.9u |y|: 65.4u^2 |y|; |mid| <= 10.9u |y|.  So for log_extended
//
//     |hi + mid + low - y| <= 2^-99.05 + (2^-106 + 65.4u^2) |y|
//                             + 2^-113.98,
//
//   which a caller divides by its least |y|: 2^-9.003 when zh >= 1 + 2^-9
//   (E >= 1, or j >= 1 with the double generator's check), log1p(2^-10)
//   when 1 + 2^-10 <= zh < 1 + 2^-9 (j = 0, E = 0: L1 = 0, E log(2) = 0).
//   log1p_extended (then y = log1p(t) >= |a| (1 - 2^-17), and y >= 2^-17
//   for j2 >= 1): for j2 = 0, r2 = 1, a = th and b = tl, and the cubic
//   term's 4.8u |a^3/3| is at most 1.6u alpha^2 = 2^-86.30 |y|, low's
//   last rounding u alpha^2/3 = 2^-88.56 |y|, the rest (b's terms, kappa u
//   |a|^3 and 3.01 kappa u^2 |a|; lead_lo's and the inner roundings, 3u^2
//   |a|) below 2^-100 |y|; for j2 >= 1 the absolute terms above with T =
//   kappa u tau, divided by 2^-17, are smaller.  So
//
//     |hi + mid + low - y| <= 2^-86.02 |y|   (log1p_extended),
//
//   plus, for the caller, the error of the argument: a relative error d
//   of z (or of t) moves y by at most d (1 + d) (or d |y| (1 + d)).
//
// Special cases: none; the callers pass z >= 1 + 2^-10 and 0 <= t < 2^-9
// (t >= 2^-64) only.
#pragma once

#include "double_double.hpp"
#include "extended_budget.hpp"
#include "log_core.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

struct log_pair {
    double hi;  // L rounded to nearest
    double lo;  // L - hi, rounded to nearest
};

struct log_step {
    double r;  // 1/(1 + j2 2^-16) rounded to 26 significant bits
    double l_hi;
    double l_lo;  // -log(r) = l_hi + l_lo as in log_pair
};

inline constexpr int log_step_reach = 128;  // j2 from -128 to 128
extern const log_pair log_first_extended[1 << log_index_bits];  // -log(r) for log_table's r
extern const log_step log_second_extended[2 * log_step_reach + 1];
extern const double ln2_extended_hi;  // log(2) rounded to nearest
extern const double ln2_extended_lo;  // the rest, rounded to nearest

// The coefficients of P, rounded to nearest.
inline constexpr double log1p_p3 = 0x1.5555555555555p-2;   // 1/3
inline constexpr double log1p_p4 = -0x1p-2;                // -1/4
inline constexpr double log1p_p5 = 0x1.999999999999ap-3;   // 1/5
inline constexpr double log1p_p6 = -0x1.5555555555555p-3;  // -1/6

struct log_extended_value {
    double hi;
    double mid;
    double low;
};

// The error bound above as constant expressions, for the callers' bounds
// and their static_asserts (extended.hpp, error budgets).
namespace log_budget {

inline constexpr double tau = 0x1p-9;           // |th| after the first reduction
inline constexpr double alpha = 0x1.02p-17;     // |a| after the second (checked by the generator)
inline constexpr double r2_max = 1 + 0x1.01p-9;  // |r2|
inline constexpr double y_min_from_2_9 = 0x1.fe8p-10;  // below 2^-9.003: the least |y| for zh >= 1 + 2^-9

struct bound {
    double absolute;  // |hi + mid + low - y| <= absolute + relative |y|
    double relative;
    double low;       // |low| <= low
    double mid;       // |mid| <= mid |y|
};

// log_extended for |zl| <= zeta zh.
constexpr bound log_error(double zeta)
{
    const double t = (0x1p-53 + zeta * (1 + tau)) * (1 + 2 * unit);
    const double tl_rounding = unit * (zeta * (1 + tau) + t);
    const double e_and_q_lo = unit * alpha + unit * tau * (1 + tau);
    const double b = (t * r2_max + e_and_q_lo) * (1 + 2 * unit);
    const double b_rounding = unit * e_and_q_lo + unit * t * r2_max + unit * b;
    const double truncation = power(alpha, 7) / (7 * (1 - alpha)) + b * power(alpha, 3) / (1 - alpha) +
                              b * b * (1 + 0x1p-16) / 2;
    const double tail = 3.01 * unit * b;
    const double cubic = 4.8 * unit * power(alpha, 3) * (1.0 / 3 + alpha / 4);
    const double tail_less_s_lo = b * (1 + 2 * alpha) + unit * alpha * alpha / 2;
    const double inner = unit * (alpha + alpha * alpha) + tail_less_s_lo;
    const double low = (inner + power(alpha, 3) * (1.0 / 3 + alpha / 4)) * (1 + 8 * unit);
    const double low_rounding = unit * (tail_less_s_lo + inner + low);
    const double constants_beyond_y = 0x1p-106 * 0x1.04p-8;  // 2^-106 2^-7.98
    return {tl_rounding + b_rounding + truncation + tail + cubic + low_rounding + constants_beyond_y,
            0x1p-106 + 65.4 * unit * unit, low, 10.9 * unit};
}

// log1p_extended for |tl| <= kappa u th, relative to |y| (kappa <= 4).
constexpr double log1p_error(double kappa)
{
    const double cubic = 1.6 * unit * alpha * alpha * (1 + alpha);
    const double last_rounding = unit * alpha * alpha / 3 * (1 + alpha);
    const double rest = kappa * unit * power(alpha, 3) + 3.01 * kappa * unit * unit + 3 * unit * unit;
    return cubic + last_rounding + rest;
}

// Bounds on |low| / |y| and |mid| / |y| for log1p_extended (|low| is
// at most |a|^3/3 (1 + 2^-16) + B, |y| >= |a| (1 - 2^-17)).
inline constexpr double log1p_parts = alpha * alpha / 3 * (1 + 0x1p-15) + 8 * unit + 10.9 * unit;

}  // namespace log_budget

// Steps 2 to 4 from th + tl, E and L1.
template <class A>
INVHYP_CR_INLINE log_extended_value log_finish(double th, double tl, double e_total, const log_pair& first)
{
    // Step 2.  Adding 1.5 2^52 rounds th 2^16 (exact) to an integer, which
    // the sum's low bits hold (one rounding, with FMA or without).
    constexpr double round_to_integer = 0x1.8p+52;
    const double index_sum = A::mul_add(th, 0x1p16, round_to_integer);
    const auto j2 = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(index_sum) -
                                              std::bit_cast<std::uint64_t>(round_to_integer));
    const log_step& second = log_second_extended[j2 + log_step_reach];
    const dd q = A::two_prod_short(th, second.r);
    const dd a = two_sum(q.hi, second.r - 1.0);  // r2 - 1 is exact
    const double b = (a.lo + q.lo) + tl * second.r;

    // Step 3.
    const double x = a.hi;
    const dd s = A::two_sqr(x);
    const double p = A::mul_add(x, A::mul_add(x, A::mul_add(x, log1p_p6, log1p_p5), log1p_p4), log1p_p3);
    const double cubic = (s.hi * x) * p;
    const double tail = b * ((1.0 - x) + s.hi);
    const dd lead = fast_two_sum(x, -0.5 * s.hi);
    const double low = (lead.lo + A::mul_add(-0.5, s.lo, tail)) + cubic;  // -0.5 s_lo is exact

    // Step 4.
    const dd e_ln2 = A::two_prod_short(ln2_extended_hi, e_total);
    const dd s1 = fast_two_sum(e_ln2.hi, first.hi);
    const dd s2 = fast_two_sum(s1.hi, second.l_hi);
    const dd top = fast_two_sum(s2.hi, lead.hi);
    const double mid = ((((s1.lo + s2.lo) + e_ln2.lo) + (first.lo + second.l_lo)) + e_total * ln2_extended_lo) + top.lo;
    return {top.hi, mid, low};
}

// log(2^k (zh + zl)) for zh >= 1 + 2^-10, |zl| <= 2^-50.5 zh, zh 2^k < 2^16446.
template <class A, bool with_low>
INVHYP_CR_INLINE log_extended_value log_extended(double zh, double zl, int k)
{
    const log_reduction r = log_reduce<A, with_low>(zh, zl, k);
    return log_finish<A>(r.th, r.tl, r.e_total, log_first_extended[r.c - log_table]);
}

// log1p(th + tl) for 0 <= th < 2^-9, |tl| <= 4u th.
template <class A>
INVHYP_CR_INLINE log_extended_value log1p_extended(double th, double tl)
{
    return log_finish<A>(th, tl, 0.0, log_first_extended[0]);
}

}  // namespace invhyp::cr::detail
