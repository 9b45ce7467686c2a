// The logarithm in double arithmetic of z = zh + zl > 1, the common end of
// the float functions' fast paths (asinhf.cpp, acoshf.cpp, atanhf.cpp),
// with an error bound that stays relative however close z is to 1.
//
// Method
//
//   z = zh + zl with 1 <= zh < 2^130, |zl| <= u zh (zl = 0 when the caller
//   has no low part) and z > 1; u = 2^-53 throughout.  The result is
//   log(z) + extra, extra a caller's term (below 2^-18, with E >= 9, or
//   none).  Runs in round-to-nearest.
//
//   1. Reduction.  Adding 2^43 (half a step of the index) to zh's bits and
//      taking the exponent E and the top 8 fraction bits j of the sum gives
//      m = zh 2^-E (exact, by subtracting E from the exponent field) in
//      [1 + (j - 1/2)/256, 1 + (j + 1/2)/256): index 0 covers
//      [1 - 2^-9, 1 + 2^-9), so that z near a power of two has j = 0.  The
//      table (log_table_single.cpp, from cr/gen) gives r, 1/(1 + j/256)
//      with at most 26 significant bits (r = 1 for j = 0), and L = -log(r)
//      rounded to nearest.  Then
//
//        log(z) = E log(2) - log(r) + log1p(t*),  t* = z 2^-E r - 1.
//
//      The generator checks that |m r - 1| <= 2^-9 = tau at both ends of
//      every interval.  With FMA, th = m r - 1 rounded once; without, m r =
//      p_hi + p_lo exactly (two_prod_short), th = p_hi - 1 exactly
//      (Sterbenz) and p_lo joins the low part.  tl = (zl 2^-E) r (zl 2^-E
//      exact; at most u (1 + tau)) plus p_lo, rounded, and t = th + tl
//      rounded.  So |t - t*| <= u |t*| + u |m r - 1| (with FMA only) +
//      2.1 u^2; for E = j = 0 (r = 1, scale 1) th = m - 1 and tl = zl are
//      exact and |t - t*| <= u |t*|.  |t| <= tau + 2^-52.9.
//
//   2. log1p(t) ~ P(t) = t + t^2 q(t), q = c2 + c3 t + t^2 (c4 + c5 t),
//      the Taylor coefficients -1/2, 1/3, -1/4, 1/5 rounded to nearest, by
//      Estrin's scheme.  The series' remainder is at most |t|^6 / (6 (1 -
//      |t|)) <= 2^-56.58, and, relative to log1p(t) >= t (1 - t/2) for
//      t >= 0, at most t^5 / (6 (1 - t)(1 - t/2)) <= 42.92u.  The
//      roundings of q's sums and products err by at most 1.01u (|q| <=
//      0.5007), those of t^2 and of the product t^2 q by u each, so t^2 q
//      errs by at most 1.52u t^2 <= 0.003u |t|; the last sum by u |P|.
//
//   3. big = E ln2 + L (ln2 the double nearest log(2), |ln2 - log(2)| <=
//      2^-55.26; one rounding with FMA, two without; exact when E = 0) and
//      Y = big + (P + extra), each sum rounded.
//
// Error bound, with y = log(z) + extra the exact value and Y the result:
//
//   E = j = 0 (z < 1 + 2^-9, no extra; big = 0, Y = P): t* = z - 1 > 0
//     and y >= t* (1 - 2^-10).  The last rounding u |Y|, the remainder
//     42.92u y, t^2 q's roundings 0.003u y, t's rounding (|t - t*| /
//     (1 + t)) 1.002u y: |Y - y| <= 44.9u y.
//   E = 0, j >= 1 (no extra; big = L exactly): the generator checks that
//     over every interval j >= 1, -log(r) and L are at most 2 log(m),
//     |m r - 1| at most log(m), and log(m) >= 2^-9.0015; y is log(m)
//     within u.  The last rounding u |Y|, L's rounding u L <= 2u y, P's
//     u |P| <= 1.01u y, t^2 q's 0.003u y, t's 2.02u y, and the remainder
//     2^-56.58: |Y - y| <= 6.1u y + 2^-56.58 (at most 48.9u y, at the
//     least y).
//   E >= 1: y >= E log(2) - 2^-8.99 - 2^-18 >= 0.691 E, so E ln2, L < log(2)
//     and big are at most 1.003 y.  The last rounding u |Y|, ln2's error
//     E 2^-55.26 <= 0.302u y, L's rounding, E ln2's rounding (without FMA)
//     and big's, 1.003u y each, P's and t's below 0.01u y, extra's sum
//     u |P + extra| <= 0.001u y, and the remainder: |Y - y| <= 4.4u y +
//     2^-56.58.
//
//   So |Y - y| <= 44.9u y when E = j = 0 and <= 6.1u y + 2^-56.58
//   otherwise, plus, for the caller, the error of z itself (a relative
//   error d of z moves log(z) by at most d (1 + d)) and of extra.
//
// Special cases: none; the callers pass z > 1 only.
#pragma once

#include "double_double.hpp"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace invhyp::cr::detail {

struct single_log_entry {
    double r;            // about 1/(1 + j/256), at most 26 significant bits
    double minus_log_r;  // -log(r), rounded to nearest
};

inline constexpr int single_log_index_bits = 8;
// Hidden even from a shared build, so that position-independent code
// reaches it directly rather than through the global offset table.
__attribute__((visibility("hidden"))) extern const single_log_entry single_log_table[1 << single_log_index_bits];

// log(2) rounded to nearest.
inline constexpr double single_ln2 = 0x1.62e42fefa39efp-1;

// The coefficients of log1p's Taylor series, rounded to nearest.
inline constexpr double single_log1p_c2 = -0x1p-1;               // -1/2
inline constexpr double single_log1p_c3 = 0x1.5555555555555p-2;  // 1/3
inline constexpr double single_log1p_c4 = -0x1p-2;               // -1/4
inline constexpr double single_log1p_c5 = 0x1.999999999999ap-3;  // 1/5

// log(zh + zl) + extra; pass extra = -0.0 for none (adding it is exact,
// and the compiler drops it).
template <class A, bool with_low>
INVHYP_CR_INLINE double single_log(double zh, double zl, double extra)
{
    // Step 1: E, j, m, and t = m r - 1 + zl 2^-E r.
    constexpr std::uint64_t half_index_step = std::uint64_t{1} << (51 - single_log_index_bits);
    constexpr std::uint64_t index_mask = (std::uint64_t{1} << single_log_index_bits) - 1;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(zh);
    const std::uint64_t shifted = bits + half_index_step;
    const std::uint64_t biased_e = shifted >> 52;  // 1023 + E, zh >= 1
    const std::uint64_t j = (shifted >> (52 - single_log_index_bits)) & index_mask;
    const double m = std::bit_cast<double>(bits - ((biased_e - 1023) << 52));
    const single_log_entry& c = single_log_table[j];
    double th;
    double tl = -0.0;
    if constexpr (std::is_same_v<A, with_fma>) {
        th = __builtin_fma(m, c.r, -1.0);
    } else {
        const dd p = A::two_prod_short(m, c.r);
        th = p.hi - 1.0;  // exact
        tl = p.lo;
    }
    if constexpr (with_low) {
        const double scale = std::bit_cast<double>((2046 - biased_e) << 52);  // 2^-E
        tl = A::mul_add(zl * scale, c.r, tl);
    }
    const double t = th + tl;

    // Step 2: log1p(t).
    const double t2 = t * t;
    const double q = A::mul_add(t2, A::mul_add(t, single_log1p_c5, single_log1p_c4),
                                A::mul_add(t, single_log1p_c3, single_log1p_c2));
    const double log1p_t = A::mul_add(t2, q, t);

    // Step 3: E log(2) - log(r) + log1p(t) + extra.
    const double e = static_cast<double>(static_cast<int>(biased_e) - 1023);
    const double big = A::mul_add(e, single_ln2, c.minus_log_r);
    return big + (log1p_t + extra);
}

}  // namespace invhyp::cr::detail
