// The logarithm of a double-double z >= 1, the common end of the three
// functions' logarithmic paths: log_first, the first step's, in two
// parts to about 2^-62 (log_first_huge for log(2x), x >= 2^32, mostly in
// plain double); log_core for any such z, log_core_from_2 (cheaper)
// for z >= 2 - 2^-9, where the result exceeds ln2 - 2^-9, the second
// step's, in three parts to about 2^-70.
//
// Method of log_first
//
//   The same reduction (step 1 below) and sum of the table's terms
//   (step 3), to a shorter series: with E ln2_hi + l_hi = big (exact),
//   big + th = hi + top_lo exactly (Fast2Sum, as in step 3),
//
//     lo = (-th^2/2 + ((th2 th) Q7(th) + (tl (1 - th + th^2) + ((E ln2_lo
//          + l_lo) + top_lo)))) + extra,
//
//   th2 = th^2 rounded, Q7 = 1/3 - x/4 + x^2/5 - x^3/6 + x^4/7
//   (coefficients rounded to nearest) by Estrin's scheme in th and th2,
//   extra a caller's term (0 or the large arguments' series, |extra| <=
//   2^-18), the first term by a multiply-add of -th/2 (exact) and th:
//   with FMA the product -th^2/2 is exact and the sum rounded once,
//   without it the product is rounded too.  Both hi and lo are rounded to
//   nearest.
//
//   Error bound, in units of V = 2^-64 relative to |y| (y = log(2^k z)),
//   from the facts of log_core's proof: |th| <= tau = 2^-9 and |th| <=
//   |y| always (for E = j = 0, y = log1p(t) >= |th| (1 - 2^-10) and
//   every term below relative to |th| is the same relative to |y| within
//   2^-10); |y| >= 2^-9.003 unless E = j = 0; |tl| <= 2^-50.67:
//     truncation after th^7: |th|^8 / 8 / (1 - tau)          0.251
//     rounding of 1/3 (the others' are far smaller): 2^-55 |th|^3   0.002
//     Q7's roundings (at most 3u |Q7| with FMA, 5u without, th2's
//       included) and those of th2 th: 7u |th|^3 / 3 + 2u |th|^3 / 3  0.030
//     the tail: tl th^3 / (1 - tau) + tl^2 against 2^-9.003
//       (for E = j = 0, |tl| <= 2^-51 and th's own size give less)  0.040
//     the sums before the last (each u times a term below 2^-17.9 |y|),
//       and with extra, the sum before it (u times 2^-17.4 against |y|
//       >= 6.2)                                             0.010
//     the last sum: u |lo|, |lo| <= tau^2/2 + 2^-19.58 |th| + (terms
//       below 2^-34 |y|) <= 2^-9.995 |y|, against |y| >= 2^-9.003 or
//       (E = j = 0) |y| >= |th| (1 - 2^-10)                   2.007
//     the table's and ln2's representation, (|E| + 1) 2^-97, and
//       tl's rounding 2^-102.8, against |y|                  0.001
//     without FMA, the product -th^2/2: u th^2 / 2, against the same  2.004
//   In all 2.341 V with FMA and 4.345 V without, times 1 + 2^-10 for E =
//   j = 0: log_first_bound = 2.344 V and 4.350 V.  |lo| <= 2^-9.99 |y|, and so hi is
//   within (1 - 2^-9.98, 1 + 2^-9.98) |y|, for the caller's radius.
//
//   For the large arguments' log(2x) + extra, x >= 2^4 (k = 1, zl = 0,
//   so E >= 5 and tl = p_lo exactly, |extra| <= 2^-9.99), the same terms
//   as absolute errors, in units of 2^-72: the truncation |th|^8 / 8 /
//   (1 - tau) 0.126; 1/3's rounding 0.001; Q7's and th2 th's roundings
//   3u |th|^3 0.012; the tail tl th^3 + tl^2 0.004; the sums before the
//   last, each u times a term below 2^-28.4 (E ln2_lo and -log(r)'s low
//   part below 2^-33, top.lo below 2^-43.5) 0.004; the multiply-add of
//   -th^2/2, u |lo'| with |lo'| <= 2^-18.99 (and without FMA the
//   product's rounding, u th^2 / 2, 1.0 more) 1.006; the last sum, u
//   (2^-18.99 + |extra|): 1.006 and u |extra|; the table's and ln2's
//   representation, (|E| + 1) 2^-97, 0.001.  In all 2.160 2^-72 with FMA
//   and 3.160 2^-72 without, plus u |extra|: against y >= log(2^5) -
//   2^-9.99 >= 3.4647, log_first_large_bound = 0.624 and 0.913 2^-72 |y|
//   (the caller adds u |extra| and its own error of extra).
//
// Method of log_first_huge
//
//   log(2x) for x >= 2^32 (E >= 33, y >= log(2^33) = 22.87), in plain
//   double but for the exact sum of the table's terms: the same reduction,
//   with FMA t = m r - 1 rounded once (a multiply-add), without it t = th
//   (exact) and tl = p_lo added to the sums below (th is there at once,
//   tl only after the exact product's last steps), hi = big = E ln2_hi +
//   l_hi (exact), and
//
//     lo = t + (((E ln2_lo + l_lo) + tl) + t^2 (-1/2 + t Q6(t))),
//
//   Q6 = 1/3 - x/4 + x^2/5 - x^3/6 (coefficients rounded to nearest) as
//   (c3 + c4 t) + t^2 (c5 + c6 t).  Absolute errors, m r - 1 in [-tau,
//   tau] as checked by the generator (and |th| <= tau + 2^-53): with FMA
//   t's rounding at most 2^-63, which moves log1p by 2^-63 (1 + 2^-8);
//   without it log1p(th + tl) - log1p(th) - tl = -tl th / (1 + th) + ...,
//   at most 2^-62 (1 + 2^-8); the truncation |t|^7 / 7 / (1 - tau) <=
//   2^-65.8; the last sum's rounding u |lo|, |lo| <= 2^-8.99: 2^-61.99;
//   t^2, -1/2 + t Q6, the inner sums and Q6 (within 0.7u of 1/3 and 2^-55
//   for c3 itself) each u times a term below 2^-18.99: 3 2^-72; E ln2_lo +
//   l_lo's rounding and the table's and ln2's representation, (E + 1)
//   2^-97, below 2^-85.  In all 3.155 2^-63 with FMA and 4.159 2^-63
//   without, against y: log_first_huge_bound = 0.277 and 0.364 2^-64 |y|,
//   |lo| <= 2^-13.5 |y| and hi within (1 - 2^-13.4, 1 + 2^-13.4) |y|.
//
// Method of log_core
//
//   z = zh + zl, with 1 <= zh < 2^1023 and |zl| <= 2^-51 zh (zl = 0 when
//   the caller has no low part).  The result is log(2^k z) as the sum of
//   three doubles hi + mid + low (not renormalised: the rounding test adds
//   them, see rounding.hpp), with a positive magnitude for the test's
//   error radius.  u = 2^-53 throughout.
//
//   1. Reduction.  Adding 2^43 (half a step of the index) to zh's bits and
//      taking the exponent e and the top 8 fraction bits j of the sum gives
//      m = zh 2^-e (exact, by subtracting e from the exponent field) in
//      [1 + (j - 1/2)/256, 1 + (j + 1/2)/256): the interval of index 0 is
//      [1 - 2^-9, 1 + 2^-9), so that z near a power of two has j = 0.
//      The table (log_table.cpp) gives for each j a double r close to 1/c,
//      c = 1 + j/256 the interval's centre, with at most 26 significant
//      bits (r = 1 for j = 0), and -log(r) as l_hi + l_lo.  Then
//
//        log(2^k z) = E log(2) - log(r) + log1p(t),
//        E = e + k,  t = (m + zl 2^-e) r - 1.
//
//      The generator checks that |m r - 1| <= 2^-9 = tau at both ends of
//      every interval.  m r = p_hi + p_lo exactly (two_prod_short), and
//      th = p_hi - 1 is exact (Sterbenz), a multiple of 2^-53, |th| <= tau.
//      tl = p_lo + zl 2^-e r (zl 2^-e exact; one rounding with FMA, two
//      without) has |tl| <= (2^-53 + 2^-51)(1 + tau) < 2^-50.67 and errs
//      by at most u (2^-51 (1 + tau) + 2^-50.67) < 2^-102.8, and not at all
//      for j = 0 and e = 0 (r = 1, scale 1).  t = th + tl is left as it is.
//
//   2. log1p(th + tl) = log1p(th) + log1p(w), w = tl / (1 + th), and
//
//        log1p(th) ~ th - th^2/2 + th^3 Q(th),
//        log1p(w)  ~ tail = tl (1 - th)(1 + th^2) = tl (1 - th + th^2 - th^3),
//
//      Q the Taylor polynomial 1/3 - x/4 + x^2/5 - x^3/6 + x^4/7 - x^5/8
//      (coefficients rounded to nearest), evaluated by Estrin's scheme:
//      (c3 + c4 x) + x^2 (c5 + c6 x) + x^4 (c7 + c8 x).  th^2 = s_hi + s_lo
//      exactly (two_sqr), th - s_hi/2 = lead_hi + lead_lo exactly (Fast2Sum,
//      |th| > s_hi / 2), and
//
//        low = (lead_lo + (tail - s_lo / 2)) + s_hi th Q(th).
//
//   3. E log(2) - log(r) = (E ln2_hi + l_hi) + (E ln2_lo + l_lo): ln2_hi
//      and l_hi are multiples of 2^-42 with ln2_hi of 42 significant bits,
//      so for |E| < 2^11 the first sum, big, is exact (|big| < 2^10);
//      ln2_lo and l_lo are below 2^-43 and rounded to nearest, so
//      |ln2 - ln2_hi - ln2_lo| and |-log(r) - l_hi - l_lo| are at most
//      2^-97.  big + lead_hi = hi + top_lo exactly (Fast2Sum: big is 0,
//      when E = j = 0, or at least min(l_hi(1), ln2_hi) > 2^-9 >=
//      |lead_hi|), and mid = (E ln2_lo + l_lo) + top_lo.  mid is ready
//      before low, so the rounding test adds it to its error radius first.
//      magnitude = big + th: with y the result, y <= big + th + tl and
//      y >= (big + th)(1 - 2^-10), and |tl| < 2^-25 (big + th) (for j = 0
//      and E = 0 the callers have z - 1 >= 2^-26, so th >= 2^-26).
//
// Error bound.  Let y = log(2^k z); in units of U = 2^-71 relative to |th|
// (|th| <= tau, all but the last are the same for both cases below):
//   truncation of the series         |th|^8 / 9 / (1 - tau)          0.056
//   rounding of 1/3 (the other coefficients: exact or far smaller)
//                                    u tau^2 / 3                     0.334
//   Q(th) by Estrin: the roundings of c3 + c4 th, of the inner and of the
//     outer sum, each at most u 0.3348 (the products' are scaled by th^2
//     or less); with s_hi, s_hi th and the product (u each),
//     tau^2 (3u |Q| + 1.0035u), |Q| <= 1/3 + tau/4                   2.006
//   the sum low: its last addition, u |low|, |low| <= 2^-19.55 |th|  0.342
//   its other roundings (on terms below 2^-25 |th|)                  0.016
//   the tail, for E = j = 0 (tl = zl): tl th^4 + 4u tl (its roundings)
//     + w^2/2, with |tl| <= 2^-51 and th >= 2^-26                    0.055
// If E = j = 0, mid = 0, y = log1p(t) >= |t| (1 - tau/2) and the total is
// 2.809 U |y|.  Otherwise the generator checks that |y| >= |th| and
// |y| >= 2^-9.003 over every interval j >= 1 (E = 0), and |y| >= ln2 -
// tau for E >= 1; the tail errs by at most 2^-86.66 (tl th^4; its
// roundings are far smaller), mid's roundings and the representation of ln2 and
// -log(r) by (|E| + 1) 3.5 2^-96, tl's rounding by 2^-102.8: together
// 2.738 U |y|.  So
//
//   |hi + mid + low - y| <= 2.809 2^-71 |y| = 2^-69.510 |y|,
//
// plus, for the caller, the error of z itself: a relative error d of z
// moves y by at most d (1 + d).  |mid| + |low| <= 2^-19.5 |hi|.  A
// measurement over random arguments (tests/cr) finds the largest error
// well below this bound.
//
// Method of log_core_from_2
//
//   The same reduction (steps 1 and 3) with E >= 1, so that y >= ln2 -
//   2^-9 > 0.6912, and a shorter sum: hi = big + th exactly (Fast2Sum,
//   big >= ln2_hi > |th|), mid = (E ln2_lo + l_lo) + top_lo, and
//
//     low = -th^2/2 + ((th^2 th Q7(th) + tl (1 - th + th^2)) + extra),
//
//   Q7 = 1/3 - x/4 + x^2/5 - x^3/6 + x^4/7 by Estrin's scheme, th^2
//   rounded, the -th^2/2 term by a multiply-add (rounded once with FMA,
//   twice without), extra a caller's term added in.  Absolute errors:
//   truncation |th|^8/8/(1 - tau') <= 2^-75.0; the tail tl th^3 + tl^2
//   <= 2^-77.7; the cubic term's roundings, 1/3's and Q7's <= 2^-78.5;
//   the sum low: the product's rounding u th^2/2 <= 2^-72, the last
//   addition's u |low|, the others' u |cubic + tail + extra|; mid and the
//   tables as in log_core, (|E| + 1) 3.5 2^-96; tl's rounding 2^-102.8.
//   With extra = 0, |low| <= 2^-18.997: in all 2^-70.89 + (|E| + 1)
//   3.5 2^-96, at most 1.562 U |y| for E >= 1 and 0.173 U |y| for E >= 9.
//   Its magnitude is big + th, between (1 - 2^-40) |y| and (1 + 2^-10) |y|
//   when extra = 0.
//
// Special cases: none; the callers pass z >= 1 only (z >= 2 - 2^-9 for
// log_core_from_2).
#pragma once

#include "double_double.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

struct log_entry {
    double r;     // about 1/c, c the centre of the interval; at most 26 significant bits
    double l_hi;  // -log(r), rounded to a multiple of 2^-42
    double l_lo;  // -log(r) - l_hi, rounded to nearest
};

inline constexpr int log_index_bits = 8;
// Hidden even from a shared build, so that position-independent code
// reaches them directly rather than through the global offset table.
#define INVHYP_CR_HIDDEN __attribute__((visibility("hidden")))
INVHYP_CR_HIDDEN extern const log_entry log_table[1 << log_index_bits];
INVHYP_CR_HIDDEN extern const double ln2_hi;  // log(2) rounded to a multiple of 2^-42
INVHYP_CR_HIDDEN extern const double ln2_lo;  // log(2) - ln2_hi, rounded to nearest

// The logarithm y as hi + mid + low, and magnitude, between
// (1 - 2^-24) |y| and (1 + 2^-9) |y|, for the error radius.
struct log_value {
    double hi;
    double mid;
    double low;
    double magnitude;
};

// Step 1 of the Method: th + tl, E and the table entry.
struct log_reduction {
    double th;
    double tl;
    double e_total;  // E, exact
    const log_entry* c;
};

// zh's interval and exponent: m = zh 2^-e, the entry, 1023 + e.
struct log_place {
    double m;
    const log_entry* c;
    std::uint64_t biased_e;
};

INVHYP_CR_INLINE log_place log_locate(double zh)
{
    constexpr std::uint64_t half_index_step = std::uint64_t{1} << (51 - log_index_bits);
    constexpr std::uint64_t index_mask = (std::uint64_t{1} << log_index_bits) - 1;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(zh);
    const std::uint64_t shifted = bits + half_index_step;
    const std::uint64_t biased_e = shifted >> 52;  // 1023 + e, zh >= 1
    const std::uint64_t j = (shifted >> (52 - log_index_bits)) & index_mask;
    return {std::bit_cast<double>(bits - ((biased_e - 1023) << 52)), &log_table[j], biased_e};
}

INVHYP_CR_INLINE double exponent_of(const log_place& p, int k)
{
    return static_cast<double>(static_cast<int>(p.biased_e) - 1023 + k);
}

template <class A, bool with_low>
INVHYP_CR_INLINE log_reduction log_reduce(double zh, double zl, int k)
{
    const log_place place = log_locate(zh);
    const log_entry& c = *place.c;
    const dd p = A::two_prod_short(place.m, c.r);
    const double th = p.hi - 1.0;  // exact
    double tl = p.lo;
    if constexpr (with_low) {
        const double scale = std::bit_cast<double>((2046 - place.biased_e) << 52);  // 2^-e, e <= 1022
        tl = A::mul_add(zl * scale, c.r, p.lo);
    }
    return {th, tl, exponent_of(place, k), &c};
}

// The coefficients of log1p's Taylor series, rounded to nearest.
inline constexpr double log1p_c3 = 0x1.5555555555555p-2;   // 1/3
inline constexpr double log1p_c4 = -0x1p-2;                // -1/4
inline constexpr double log1p_c5 = 0x1.999999999999ap-3;   // 1/5
inline constexpr double log1p_c6 = -0x1.5555555555555p-3;  // -1/6
inline constexpr double log1p_c7 = 0x1.2492492492492p-3;   // 1/7
inline constexpr double log1p_c8 = -0x1p-3;                // -1/8

template <class A, bool with_low>
INVHYP_CR_INLINE log_value log_core(double zh, double zl, int k)
{
    const log_reduction r = log_reduce<A, with_low>(zh, zl, k);
    const double th = r.th;

    // Step 2: log1p(th) and log1p(tl / (1 + th)).
    const dd s = A::two_sqr(th);
    const double th4 = s.hi * s.hi;
    const double q = A::mul_add(th4, A::mul_add(th, log1p_c8, log1p_c7),
                                A::mul_add(s.hi, A::mul_add(th, log1p_c6, log1p_c5), A::mul_add(th, log1p_c4, log1p_c3)));
    const double cubic = (s.hi * th) * q;
    const double tail = r.tl * ((1.0 - th) * (1.0 + s.hi));  // tl (1 - th + th^2 - th^3)
    const dd lead = fast_two_sum(th, -0.5 * s.hi);
    const double low = (lead.lo + A::mul_add(-0.5, s.lo, tail)) + cubic;  // -0.5 s_lo is exact

    // Step 3: E log(2) - log(r).
    const double big = A::mul_add(r.e_total, ln2_hi, r.c->l_hi);  // exact
    const dd top = fast_two_sum(big, lead.hi);
    const double mid = A::mul_add(r.e_total, ln2_lo, r.c->l_lo) + top.lo;
    return {top.hi, mid, low, big + th};
}

// log_first's bound in each variant of the arithmetic and the size of its
// low part, relative to |y| (see its Method), and V.
inline constexpr double first_step_unit = 0x1p-64;
template <class A>
inline constexpr double log_first_bound =
    (0.251 + 0.002 + 0.030 + 0.040 + 0.010 + 2.007 + (A::fused ? 0.0 : 2.004) + 0.001) * (1 + 0x1p-10) *
    first_step_unit;
inline constexpr double log_first_low = 0x1.02p-10;  // 2^-9.99 < 0x1.02p-10
template <class A>
inline constexpr double log_first_large_bound = (A::fused ? 2.160 : 3.160) * 0x1p-72 / 3.4647;
// |lo| <= 2^-18.99 + |extra|, so the rounding test's 2^-52 |lo| is at most
// 2^-52 |extra| and this, relative to |y|.
inline constexpr double log_first_large_low = 0x1.02p-19 / 3.4647;  // 2^-18.99 < 0x1.02p-19

// The first step's logarithm, hi + lo.
struct log_estimate {
    double hi;
    double lo;
};

template <class A, bool with_low>
INVHYP_CR_INLINE log_estimate log_first(double zh, double zl, int k, double extra)
{
    const log_reduction r = log_reduce<A, with_low>(zh, zl, k);
    const double th = r.th;
    const double th2 = th * th;
    const double q = A::mul_add(th2, A::mul_add(th2, log1p_c7, A::mul_add(th, log1p_c6, log1p_c5)),
                                A::mul_add(th, log1p_c4, log1p_c3));
    const double big = A::mul_add(r.e_total, ln2_hi, r.c->l_hi);  // exact
    const dd top = fast_two_sum(big, th);
    const double sums = A::mul_add(r.e_total, ln2_lo, r.c->l_lo) + top.lo;
    // tl comes last among the small terms, and extra after everything: they
    // wait for the ends of the callers' longest chains (the argument's low
    // part, the large arguments' quotient).
    const double small = A::mul_add(r.tl, A::mul_add(th, th, 1.0 - th), sums);  // + tl (1 - th + th^2)
    const double rest = A::mul_add(th2 * th, q, small);
    return {top.hi, A::mul_add(-0.5 * th, th, rest) + extra};  // - th^2/2, exactly with FMA
}

// log_first_huge's bound and |lo| against |y| (see its Method).
template <class A>
inline constexpr double log_first_huge_bound = (A::fused ? 3.155 : 4.159) * 0x1p-63 / 22.87;
inline constexpr double log_first_huge_low = 0x1.7p-14;  // 2^-13.4 < 0x1.7p-14

template <class A>
INVHYP_CR_INLINE log_estimate log_first_huge(double x)
{
    const log_place place = log_locate(x);
    const log_entry& c = *place.c;
    const double e_total = exponent_of(place, 1);
    double t;  // m r - 1 rounded once with FMA; th without it, tl added last
    double tl = 0.0;
    if constexpr (A::fused) {
        t = A::mul_add(place.m, c.r, -1.0);
    } else {
        const dd p = A::two_prod_short(place.m, c.r);
        t = p.hi - 1.0;  // exact
        tl = p.lo;
    }
    const double t2 = t * t;
    const double q = A::mul_add(t2, A::mul_add(t, log1p_c6, log1p_c5), A::mul_add(t, log1p_c4, log1p_c3));
    const double big = A::mul_add(e_total, ln2_hi, c.l_hi);  // exact
    const double sums = A::mul_add(e_total, ln2_lo, c.l_lo) + tl;
    return {big, t + A::mul_add(t2, A::mul_add(t, q, -0.5), sums)};
}

// A first step's error radius, as a constant to multiply hi by, for a
// bound eps (relative to |y|) and a low part of at most low |y|: the
// rounding test's condition (rounding.hpp) err (1 - 2^-52) >= eps |y| +
// 2^-52 |lo|, with err = hi c rounded (at most 2^-53 below hi c) and hi
// >= |y| (1 - low - eps).  The constant is the least multiple of 2^-72
// (exact in any product's rounding) that satisfies it (radius_constant).
constexpr double radius_constant(double needed)
{
    const double scaled = needed * 0x1p72;  // exact
    const auto whole = static_cast<std::uint64_t>(scaled);
    return static_cast<double>(whole + (static_cast<double>(whole) < scaled ? 1 : 0)) * 0x1p-72;
}
constexpr double first_step_radius(double eps, double low)
{
    return radius_constant((eps + 0x1p-52 * low) / ((1.0 - 0x1p-52) * (1.0 - 0x1p-53) * (1.0 - low - eps)));
}

template <class A, bool with_low>
INVHYP_CR_INLINE log_value log_core_from_2(double zh, double zl, int k, double extra)
{
    const log_reduction r = log_reduce<A, with_low>(zh, zl, k);
    const double th = r.th;
    const double th2 = th * th;
    const double q = A::mul_add(th2 * th2, log1p_c7,
                                A::mul_add(th2, A::mul_add(th, log1p_c6, log1p_c5), A::mul_add(th, log1p_c4, log1p_c3)));
    const double cubic = (th2 * th) * q;
    const double tail = r.tl * A::mul_add(th, th, 1.0 - th);  // tl (1 - th + th^2)
    const double low = A::mul_add(-0.5 * th, th, (cubic + tail) + extra);
    const double big = A::mul_add(r.e_total, ln2_hi, r.c->l_hi);  // exact
    const dd top = fast_two_sum(big, th);
    const double mid = A::mul_add(r.e_total, ln2_lo, r.c->l_lo) + top.lo;
    return {top.hi, mid, low, big + th};
}

}  // namespace invhyp::cr::detail
