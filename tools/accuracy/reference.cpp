// The fast reference: asinh, acosh, atanh, sinh, cosh, tanh in double-double.
//
// Method
// ------
// Notation: u = 2^-53; "rel e" is a relative error bound, "abs e" an
// absolute one.  A double-double (dd) is hi + lo with |lo| <= ulp(hi)/2.
// An extended argument (64 bits) is exactly a dd, hi = RN(x), lo = x - hi.
//
// Building blocks, each with the bound used below:
//   two_sum, fast_two_sum, two_prod (fma): exact.
//   add(x, y), the accurate double-word sum (Joldes, Muller, Popescu,
//     "Tight and rigorous error bounds for basic building blocks of
//     double-word arithmetic", ACM TOMS 2017): rel 3u^2/(1 - 4u) < 3.01u^2
//     of the exact sum, whatever the cancellation.
//   mul(x, d) for a dd x and a double d: p + e = xh d exactly; xl d is
//     rounded (abs u |xl d| <= u^2 |p|(1+u)), e + xl d is rounded (abs
//     u (|e| + |xl d|) <= 2.01 u^2 |p|): rel 3.02u^2.
//   mul(x, y): p + e = xh yh exactly; t = fma(xh, yl, xl yh): the inner
//     product is rounded (abs <= u^2 |xh yh|), the fma too (abs <= u |t|,
//     |t| <= 2.01u |xh yh|); xl yl is dropped (<= u^2 |xh yh|); e + t is
//     rounded (abs <= u (u + 2.01u) |xh yh|): in all 7.03u^2 |xh yh|, rel
//     7.1u^2 since |x y| >= (1 - u)^2 |xh yh|.
//   div(x, y): q1 = RN(xh / yh); r = x - mul(y, q1) (mul's error 3.02u^2
//     |x|(1+2u), the add is exact to 3.01u^2 |r| with |r| <= 2.01u |x|);
//     q2 = RN(rh / yh), off from r / y by rel 3.01u (rh's rounding, yl and
//     rl dropped) while |q2| <= 2.02u |q1|; q = q1 + q2: rel 9.2u^2.
//   sqrt(a): s = RN(sqrt(ah)); r = a - s^2 with s^2 = p + e exact,
//     (ah - p) exact by Sterbenz, two roundings of at most 2.01u |ah| each
//     (abs <= 4.1u^2 |ah|); s + r / (2s) leaves the Newton remainder
//     r^2 / (8 s^3) <= 0.51u^2 s and the division's rounding u |r/(2s)| <=
//     1.01u^2 s: rel 5.7u^2 of sqrt(a), plus half the relative error of a.
//
// Logarithm of m 2^e (m a positive dd): m = M 2^k with M in [sqrt(1/2),
// sqrt(2)) and K = e + k; i = round(512 (Mh - 1)) in [-150, 212]; c_i =
// RN(1 / (1 + i/512)) and L_i = -log(c_i) as a dd from MPFR (rel u^2).
// r = M c_i - 1, so |r| <= (1/1024 + u) c_i < 2^-9.4: Mh c_i = p + e
// exactly, p - 1 exact by Sterbenz, e + Ml c_i rounded once: abs 3.1u^2 in
// r (exact when i = 0, where c_0 = 1).  a + b = two_sum(p - 1, that).
//   log1p(a + b) = log1p(a) + b / (1 + a) + O(b^2), |b| <= u |a|:
//   log1p(a) = a - a^2/2 + a^3 I, I = 1/3 - a/4 + a^2 D,
//   D = 1/5 - a/6 + a^2/7 - a^3/8 + a^4/9 - a^5/10 in double Horner.
//   Truncation after a^10: |a|^11 / 11 < 2^-106 |a|.  D's error (abs
//   2^-53.3 from its coefficients and roundings) is multiplied by |a|^5:
//   2^-91 |a| at |a| = 2^-9.4 and far less for smaller a.  I = (1/3)h - a/4
//   (two_sum, exact) + ((1/3)l + RN(a^2) D) with abs 2^-73.5, times |a|^3
//   <= 2^-18.8 |a|: 2^-92.3 |a|.  a^2 = two_prod exactly, a^3 = two_prod(a,
//   RN(a^2)) + a e2 (rel u^2), then mul and two add: 14u^2 |a|.  b / (1 + a)
//   in double: abs u^2 |a|.  So log1p(a + b) within rel 2^-90.5 of itself.
//   The sum K ln2 + L_i + log1p(r): K ln2 = two_prod(K, ln2h) + K ln2l with
//   ln2 a dd (rel u^2).  When K = i = 0 the result is log1p(r) with r exact:
//   rel 2^-90.5.  Otherwise |log x| >= log(1 + 1/1024) > 2^-10.1 and every
//   error above is absolute and below 2^-9.4 (2^-90.5 + 3.2u^2 + 2 adds'
//   and L_i's 7u^2): rel 2^-90.4 + 2^-95.
//   log1p of a dd w > 0: log1p(a + b) directly when wh <= 2^-9.4, else the
//   logarithm of v = 1 + w (add: abs 3.01u^2 v, and |log v| > 2^-9.5 v / 1.01
//   there, so rel 2^-93); an error rel e in w moves log1p(w) by rel at most
//   e, since w / ((1 + w) log1p(w)) <= 1.
//
// Exponential of a dd x: N = round(512 x / ln2), N = 512 K + j, 0 <= j <
// 512; r = x - N ln2/512 with ln2/512 = C1 + C2 + C3 from MPFR (C1 of 29
// bits, so N C1 is exact for |N| < 2^24, and x - N C1 is exact by
// Sterbenz), N C2 = two_prod, N C3 rounded (abs 2^-135): r as a dd to abs
// 2^-104 through two add.  |r| <= ln2/1024 + 2^-60 < 2^-10.4; a + b = r.
//   expm1(a + b) = a + a^2/2 + a^3 I + b (1 + a + a^2/2 + a^3/6),
//   I = 1/6 + a/24 + a^2 (1/120 + a/720 + a^2/5040 + a^3/8! + a^4/9!):
//   truncation a^10/10! < 2^-116 |a|; I needs abs 2^-69 (a^3 I against
//   2^-90 |a|): a/24 is a (1/24)h by two_prod plus a (1/24)l, 1/6 and 1/24
//   dds from MPFR, and the rest, a^2 (...) < 2^-27.8, is rounded with abs
//   2^-80, so I is within 2^-80; b's factor drops
//   |b| |a|^4 / 24 < 2^-100 |a| and is rounded with rel 4u; a^2, a^3 as in
//   the logarithm, two add and a mul: rel 2^-95 of expm1(r) (no
//   cancellation: |r| < 2^-10.4).
//   exp(x) = 2^K T_j (1 + expm1(r)), T_j = 2^(j/512) a dd from MPFR (rel
//   u^2): rel 2^-95 + 12u^2.  For 0 <= N < 512 (0 <= x < 0.69),
//   expm1(x) = (T_j - 1) + T_j expm1(r), T_j - 1 from MPFR too: both terms
//   have a relative error below 2^-94.5 and, since T_j - 1 >= 2^-9.5 >=
//   2 |T_j expm1(r)| when j > 0, the sum at most triples it: rel 2^-93.
//
// The functions, for x > 0 (the odd ones take the sign of x):
//   asinh: x < 2^-30: x - x^3/6 (the next term is below 2^-120 x);
//     x > 2^30: log(2x) + 1/(4x^2) (dropped: 3/(32 x^4) < 2^-125);
//     1 <= x <= 2^30: log(x + sqrt(1 + x^2)), positive terms: rel in the
//     sum < 7.1 + 3.01 + 5.7 + 5.1 + 3.01 < 25u^2, and log of it >= 0.88:
//     rel 2^-90.4;
//     otherwise log1p(w), w = x + x^2 / (1 + sqrt(1 + x^2)), every term
//     positive: rel in w <= 7.1 + 3.01 + 7.2 + 3.01 + 9.2 + 3.01 + sums of
//     the inputs' errors < 40u^2; with log1p: rel 2^-90.3.
//   acosh: x = 1: nothing (the exact value 0 has no relative bound);
//     x > 2^30: log(2x) - 1/(4x^2); otherwise log1p(t), t = d + sqrt(d (2 +
//     d)), d = x - 1 exact in extended (x < 2^63): rel in t < 30u^2.
//   atanh: x < 2^-30: x + x^3/3; otherwise log1p(2x / (1 - x)) / 2 with
//     1 - x exact in extended for x >= 1/2 (Sterbenz), a dd add below it
//     (3.01u^2): rel in the quotient < 13u^2.
//   sinh: x < 2^-30: x + x^3/6; x < 1/2: e = expm1(x), sinh = (e + e /
//     (1 + e)) / 2, positive terms: rel 2^-92; x < 40: (E - 1/E) / 2 with
//     E = exp(x) >= 1.64, cancellation at most (E + 1/E) / (E - 1/E) <
//     2.2: rel 2^-92; x >= 40: E/2 (dropped: e^-2x < 2^-115).
//   cosh: x < 2^-30: 1 + x^2/2 (above 1: binade certain); x < 40: (E +
//     1/E) / 2; x >= 40: E/2.
//   tanh: x < 2^-30: x - x^3/3; x < 0.34: e / (e + 2), e = expm1(2x);
//     x < 20: (E - 1) / (E + 1), E = exp(2x) >= 1.97 (cancellation < 2.1);
//     x >= 20: 1 - d, d = 2 g / (1 + g) ~ 2g (1 - g), g = e^-2x < 2^-57:
//     d to rel 2^-50 is 1 - d to 2^-107; below 1, binade certain; when d
//     underflows, the smallest double stands for it (abs 2^-1074).
// Every bound above is below 2^-90.
//
// Error figures: the exact value's binade gives the ulp 2^q of the format;
// unless the sum m.hi + m.lo lies within 2^-86 of a power of two (and the
// binade is not certain), y 2^-q and m 2^(e - q) are exact scalings, both
// below 2^65, and their difference in a dd, rounded to double, is off by
// at most 2^-40 ulp plus a few roundings of the figure e itself (2^-51 e),
// the reference's 2^-90 of at most 2^64 ulps adds 2^-26: within 2^-25 ulp
// + 2^-50 e.
//
// Special cases
// -------------
// Arguments beyond the ranges above (|x| above 22528 for sinh and cosh,
// where N would need more than 24 bits; anything non-finite) and acosh(1) give nothing: the caller
// asks MPFR.  An infinite or NaN computed value gives nothing too.
#include "tools/accuracy/reference.hpp"

#include <mpfr.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cfloat>
#include <cmath>

namespace invhyp::accuracy::fast {

namespace {

// --- double-double arithmetic ---------------------------------------------

inline dd two_sum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// |a| >= |b| (or a = 0).
inline dd fast_two_sum(double a, double b)
{
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

inline dd two_prod(double a, double b)
{
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

inline dd neg(dd x) { return {-x.hi, -x.lo}; }

inline dd add(dd x, dd y)
{
    const dd s = two_sum(x.hi, y.hi);
    const dd t = two_sum(x.lo, y.lo);
    const dd v = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(v.hi, t.lo + v.lo);
}

inline dd mul(dd x, double d)
{
    const dd p = two_prod(x.hi, d);
    return fast_two_sum(p.hi, p.lo + x.lo * d);
}

inline dd mul(dd x, dd y)
{
    const dd p = two_prod(x.hi, y.hi);
    const double t = std::fma(x.hi, y.lo, x.lo * y.hi);
    return fast_two_sum(p.hi, p.lo + t);
}

// Powers of two and exponents from the bits (the library's ldexp and frexp
// cost more than the arithmetic around them here).
inline double two_to(int k)  // -1022 <= k <= 1023
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// floor(log2 |v|) of a normal double.
inline int exponent_of(double v) { return static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff) - 1023; }

// x 2^k, exact while nothing underflows.
inline dd scale(dd x, int k)
{
    if (k < -1022 || k > 1023) return {std::ldexp(x.hi, k), std::ldexp(x.lo, k)};
    const double p = two_to(k);
    return {x.hi * p, x.lo * p};
}

inline dd div(dd x, dd y)
{
    const double q1 = x.hi / y.hi;
    const dd r = add(x, neg(mul(y, q1)));
    return fast_two_sum(q1, r.hi / y.hi);
}

inline dd sqrt(dd a)
{
    const double s = std::sqrt(a.hi);
    const dd p = two_prod(s, s);
    const double r = ((a.hi - p.hi) - p.lo) + a.lo;
    return fast_two_sum(s, r / (2 * s));
}

// An extended value inside the double range as a dd, exactly.
inline dd to_dd(long double x)
{
    const double hi = static_cast<double>(x);
    return {hi, static_cast<double>(x - hi)};  // exact: x has 64 bits
}

// --- tables, from MPFR ------------------------------------------------------

constexpr int log_cells = 512;  // cells of M per unit
constexpr int log_lowest = -150;  // round(512 (sqrt(1/2) - 1))
constexpr int log_highest = 212;  // round(512 (sqrt(2) - 1))
constexpr int exp_cells = 512;

struct tables {
    std::array<double, log_highest - log_lowest + 1> c;
    std::array<dd, log_highest - log_lowest + 1> minus_log_c;
    std::array<dd, exp_cells> two_to;           // 2^(j/512)
    std::array<dd, exp_cells> two_to_minus_one;  // 2^(j/512) - 1
    dd ln2;
    double c1, c2, c3;  // ln2 / 512 = c1 + c2 + c3, c1 of 29 bits
    dd third, sixth, twenty_fourth;
};

dd dd_of(mpfr_srcptr v, mpfr_ptr work)
{
    const double hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(work, v, hi, MPFR_RNDN);
    return {hi, mpfr_get_d(work, MPFR_RNDN)};
}

tables make_tables()
{
    tables t{};
    mpfr_t v, w;
    mpfr_init2(v, 200);
    mpfr_init2(w, 200);
    for (int i = log_lowest; i <= log_highest; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - log_lowest);
        mpfr_set_si(v, log_cells + i, MPFR_RNDN);
        mpfr_ui_div(v, log_cells, v, MPFR_RNDN);  // 1 / (1 + i/512)
        t.c[k] = mpfr_get_d(v, MPFR_RNDN);
        mpfr_set_d(v, t.c[k], MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        mpfr_neg(v, v, MPFR_RNDN);
        t.minus_log_c[k] = dd_of(v, w);
    }
    for (int j = 0; j < exp_cells; ++j) {
        mpfr_set_si(v, j, MPFR_RNDN);
        mpfr_div_ui(v, v, exp_cells, MPFR_RNDN);
        mpfr_exp2(v, v, MPFR_RNDN);
        t.two_to[static_cast<std::size_t>(j)] = dd_of(v, w);
        mpfr_sub_ui(v, v, 1, MPFR_RNDN);
        t.two_to_minus_one[static_cast<std::size_t>(j)] = dd_of(v, w);
    }
    mpfr_const_log2(v, MPFR_RNDN);
    t.ln2 = dd_of(v, w);
    mpfr_div_ui(v, v, exp_cells, MPFR_RNDN);
    mpfr_t c1;
    mpfr_init2(c1, 29);
    mpfr_set(c1, v, MPFR_RNDN);
    t.c1 = mpfr_get_d(c1, MPFR_RNDN);  // exact: 29 bits
    mpfr_sub(v, v, c1, MPFR_RNDN);
    t.c2 = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(v, v, t.c2, MPFR_RNDN);
    t.c3 = mpfr_get_d(v, MPFR_RNDN);
    mpfr_set_ui(v, 1, MPFR_RNDN);
    mpfr_div_ui(v, v, 3, MPFR_RNDN);
    t.third = dd_of(v, w);
    mpfr_set_ui(v, 1, MPFR_RNDN);
    mpfr_div_ui(v, v, 6, MPFR_RNDN);
    t.sixth = dd_of(v, w);
    mpfr_set_ui(v, 1, MPFR_RNDN);
    mpfr_div_ui(v, v, 24, MPFR_RNDN);
    t.twenty_fourth = dd_of(v, w);
    mpfr_clear(c1);
    mpfr_clear(v);
    mpfr_clear(w);
    return t;
}

const tables& table()
{
    static const tables t = make_tables();
    return t;
}

// --- logarithm ----------------------------------------------------------------

// log1p(a + b), |a| < 2^-9.4, |b| <= u |a|.
dd log1p_small(double a, double b, const tables& t)
{
    double d = -0x1.999999999999ap-4;      // -1/10
    d = std::fma(d, a, 0x1.c71c71c71c71cp-4);  // 1/9
    d = std::fma(d, a, -0x1p-3);               // -1/8
    d = std::fma(d, a, 0x1.2492492492492p-3);  // 1/7
    d = std::fma(d, a, -0x1.5555555555555p-3); // -1/6
    d = std::fma(d, a, 0x1.999999999999ap-3);  // 1/5
    const dd a2 = two_prod(a, a);
    const dd s = two_sum(t.third.hi, -0.25 * a);  // -a/4 is exact
    const dd inner = fast_two_sum(s.hi, s.lo + (t.third.lo + a2.hi * d));
    const dd a3p = two_prod(a, a2.hi);
    const dd a3 = fast_two_sum(a3p.hi, a3p.lo + a * a2.lo);
    const dd head = add(dd{a, 0}, dd{-0.5 * a2.hi, -0.5 * a2.lo});
    const dd sum = add(head, mul(a3, inner));
    return fast_two_sum(sum.hi, sum.lo + b / (1 + a));
}

// log(m 2^e), m > 0.
dd log_scaled(dd m, long e, const tables& t)
{
    int k = exponent_of(m.hi) + 1;
    dd big_m = scale(m, -k);  // [1/2, 1)
    if (big_m.hi < 0x1.6a09e667f3bcdp-1) {  // sqrt(1/2): M in [sqrt(1/2), sqrt(2))
        big_m = scale(big_m, 1);
        --k;
    }
    const long big_k = e + k;
    // round((M - 1) 512) by truncating a positive value: (M - 1) 512 is in
    // [-150, 212].
    const int i = static_cast<int>((big_m.hi - 1) * log_cells + 0.5 + 256) - 256;
    const std::size_t cell = static_cast<std::size_t>(i - log_lowest);
    dd r;
    if (i == 0) {
        r = two_sum(big_m.hi - 1, big_m.lo);  // exact
    } else {
        const double c = t.c[cell];
        const dd p = two_prod(big_m.hi, c);
        r = two_sum(p.hi - 1, p.lo + big_m.lo * c);
    }
    dd result = log1p_small(r.hi, r.lo, t);
    if (i != 0) result = add(t.minus_log_c[cell], result);
    if (big_k != 0) {
        const double kd = static_cast<double>(big_k);  // exact: |K| < 2^15
        const dd k_ln2p = two_prod(kd, t.ln2.hi);
        const dd k_ln2 = fast_two_sum(k_ln2p.hi, k_ln2p.lo + kd * t.ln2.lo);
        result = add(k_ln2, result);
    }
    return result;
}

constexpr double log1p_direct_max = 0x1.8p-10;  // below 2^-9.4

// log1p(w), w > 0 a dd.
dd log1p_dd(dd w, const tables& t)
{
    if (w.hi <= log1p_direct_max) return log1p_small(w.hi, w.lo, t);
    return log_scaled(add(dd{1, 0}, w), 0, t);
}

// --- exponential ---------------------------------------------------------------

struct reduced {
    dd r;
    long k;
    std::size_t j;
};

reduced reduce(dd x, const tables& t)
{
    // Round to nearest by adding and taking away 1.5 2^52 (|n| < 2^24; each
    // operation rounded on its own: no contraction, no fast-math).
    constexpr double rounder = 0x1.8p52;
    const double n = (x.hi * (exp_cells / 0x1.62e42fefa39efp-1) + rounder) - rounder;
    const double t1 = x.hi - n * t.c1;  // exact: n c1 has at most 53 bits, Sterbenz
    const dd p2 = two_prod(n, t.c2);
    dd r = add(two_sum(t1, -p2.hi), two_sum(x.lo, -p2.lo));
    r = fast_two_sum(r.hi, r.lo - n * t.c3);
    const long nl = static_cast<long>(n);
    const long j = ((nl % exp_cells) + exp_cells) % exp_cells;
    return {r, (nl - j) / exp_cells, static_cast<std::size_t>(j)};
}

// expm1(a + b), |a| < 2^-10.4, |b| <= u |a|.
dd expm1_small(double a, double b, const tables& t)
{
    double d = 0x1.71de3a556c734p-19;             // 1/362880
    d = std::fma(d, a, 0x1.a01a01a01a01ap-16);    // 1/40320
    d = std::fma(d, a, 0x1.a01a01a01a01ap-13);    // 1/5040
    d = std::fma(d, a, 0x1.6c16c16c16c17p-10);    // 1/720
    d = std::fma(d, a, 0x1.1111111111111p-7);     // 1/120
    const dd a2 = two_prod(a, a);
    // 1/6 + a/24 + a^2 d: a/24 as a (1/24)h exactly plus a (1/24)l.
    const dd a24 = two_prod(a, t.twenty_fourth.hi);
    const dd s = two_sum(t.sixth.hi, a24.hi);
    const dd inner = fast_two_sum(s.hi, s.lo + (a24.lo + (a * t.twenty_fourth.lo + (t.sixth.lo + a2.hi * d))));
    const dd a3p = two_prod(a, a2.hi);
    const dd a3 = fast_two_sum(a3p.hi, a3p.lo + a * a2.lo);
    const double b_term = b * std::fma(a, std::fma(a, std::fma(a, 0x1.5555555555555p-3, 0.5), 1), 1);
    const dd head = add(two_sum(a, 0.5 * a2.hi), dd{0.5 * a2.lo + b_term, 0});
    return add(head, mul(a3, inner));
}

// exp(x) as m 2^e.
scaled exp_scaled(dd x, const tables& t)
{
    const reduced z = reduce(x, t);
    const dd em = expm1_small(z.r.hi, z.r.lo, t);
    const dd m = mul(t.two_to[z.j], add(dd{1, 0}, em));
    return {m, z.k};
}

// exp(x) for |x| < 700, a plain dd.
dd exp_dd(dd x, const tables& t)
{
    const scaled s = exp_scaled(x, t);
    return scale(s.m, static_cast<int>(s.e));
}

// expm1(x), 0 < x < 0.69 (so that N < 512 and K = 0).
dd expm1_positive(dd x, const tables& t)
{
    const reduced z = reduce(x, t);
    const dd em = expm1_small(z.r.hi, z.r.lo, t);
    if (z.j == 0) return em;
    return add(t.two_to_minus_one[z.j], mul(t.two_to[z.j], em));
}

// --- the six functions, x > 0 --------------------------------------------------

constexpr long double tiny = 0x1p-30L;     // series of two terms below it
constexpr long double huge = 0x1p30L;      // log(2x) +- 1/(4x^2) above it
constexpr long double negligible = 0x1p-500L;  // x^2 vanishes against 2^-90 below it
constexpr long double exp_limit = 0x1.6p14L;  // |N| < 2^24 below it, past the domain's 2^14
constexpr double exp_drops_inverse = 40;   // e^-2x < 2^-115 from here on
constexpr double sinh_expm1_max = 0.5;
constexpr double tanh_expm1_max = 0.34;    // 2x < 0.69: N < 512
constexpr double tanh_near_one = 20;       // e^-2x < 2^-57
constexpr double tanh_underflow = 400;     // e^-2x < 2^-1154, below every double

scaled plain(dd v) { return {v, 0}; }

// x = m 2^e, m in [1/2, 1): m as a dd (exact) and e.
scaled split(long double x)
{
    if (!std::isnormal(x)) {
        int e = 0;
        const long double m = std::frexp(x, &e);
        return {to_dd(m), e};
    }
    // The exponent from x rounded to double, which may be one above x's:
    // m is then in [1/4, 1), which is as good.
    const double xd = static_cast<double>(x);
    if (!(std::fabs(xd) > 0x1p-1000 && std::fabs(xd) < 0x1p1000)) {
        int e = 0;
        const long double m = std::frexp(x, &e);
        return {to_dd(m), e};
    }
    const int e = exponent_of(xd) + 1;
    return {to_dd(x * static_cast<long double>(two_to(-e))), e};
}

// x + c x^3 for x < 2^-30, with x in any extended magnitude.
scaled odd_series(long double x, double c)
{
    const scaled s = split(x);
    const long e = s.e;
    dd mm = s.m;
    if (x >= negligible) {
        const double xd = static_cast<double>(x);  // x^3 c to rel 4u is all that is needed
        const double t = std::ldexp(c * xd * xd * xd, static_cast<int>(-e));
        mm = fast_two_sum(mm.hi, mm.lo + t);
    }
    return {mm, e};
}

scaled asinh_positive(long double x, const tables& t)
{
    if (x < tiny) return odd_series(x, -1.0 / 6);
    if (x > huge) {
        const scaled s = split(x);
        dd l = log_scaled(s.m, s.e + 1, t);
        if (x < 0x1p500L) {
            const double xd = static_cast<double>(x);
            l = fast_two_sum(l.hi, l.lo + 0.25 / (xd * xd));
        }
        return plain(l);
    }
    const dd xx = to_dd(x);
    const dd x2 = mul(xx, xx);
    const dd root = sqrt(add(dd{1, 0}, x2));
    if (x >= 1) return plain(log_scaled(add(xx, root), 0, t));
    const dd w = add(xx, div(x2, add(dd{1, 0}, root)));
    return plain(log1p_dd(w, t));
}

std::optional<scaled> acosh_at(long double x, const tables& t)
{
    if (!(x > 1)) return std::nullopt;
    if (x > huge) {
        const scaled s = split(x);
        dd l = log_scaled(s.m, s.e + 1, t);
        if (x < 0x1p500L) {
            const double xd = static_cast<double>(x);
            l = fast_two_sum(l.hi, l.lo - 0.25 / (xd * xd));
        }
        return plain(l);
    }
    const dd d = to_dd(x - 1);  // exact: x < 2^63
    const dd w = add(d, sqrt(mul(d, add(dd{2, 0}, d))));
    return plain(log1p_dd(w, t));
}

std::optional<scaled> atanh_positive(long double x, const tables& t)
{
    if (!(x < 1)) return std::nullopt;
    if (x < tiny) return odd_series(x, 1.0 / 3);
    const dd xx = to_dd(x);
    const dd one_minus = x >= 0.5L ? to_dd(1 - x) : add(dd{1, 0}, neg(xx));  // exact above 1/2 (Sterbenz)
    const dd q = div(scale(xx, 1), one_minus);
    return plain(scale(log1p_dd(q, t), -1));
}

std::optional<scaled> sinh_positive(long double x, const tables& t)
{
    if (x < tiny) return odd_series(x, 1.0 / 6);
    if (!(x < exp_limit)) return std::nullopt;
    const dd xx = to_dd(x);
    if (x < sinh_expm1_max) {
        const dd e = expm1_positive(xx, t);
        return plain(scale(add(e, div(e, add(dd{1, 0}, e))), -1));
    }
    if (x < exp_drops_inverse) {
        const dd big_e = exp_dd(xx, t);
        return plain(scale(add(big_e, neg(div(dd{1, 0}, big_e))), -1));
    }
    scaled s = exp_scaled(xx, t);
    s.e -= 1;
    return s;
}

std::optional<scaled> cosh_positive(long double x, const tables& t)
{
    if (x < tiny) {
        double half_square = 0;
        if (x >= negligible) {
            const double xd = static_cast<double>(x);
            half_square = 0.5 * xd * xd;  // rel 3u of x^2/2 < 2^-60: abs 2^-113
        }
        return scaled{{1, half_square}, 0, true};  // above 1
    }
    if (!(x < exp_limit)) return std::nullopt;
    const dd xx = to_dd(x);
    if (x < exp_drops_inverse) {
        const dd big_e = exp_dd(xx, t);
        return plain(scale(add(big_e, div(dd{1, 0}, big_e)), -1));
    }
    scaled s = exp_scaled(xx, t);
    s.e -= 1;
    return s;
}

std::optional<scaled> tanh_positive(long double x, const tables& t)
{
    if (x < tiny) return odd_series(x, -1.0 / 3);
    const dd twice = scale(to_dd(x), 1);
    if (x < tanh_expm1_max) {
        const dd e = expm1_positive(twice, t);
        return plain(div(e, add(e, dd{2, 0})));
    }
    if (x < tanh_near_one) {
        const dd big_e = exp_dd(twice, t);
        return plain(div(add(big_e, dd{-1, 0}), add(big_e, dd{1, 0})));
    }
    double d = DBL_TRUE_MIN;  // stands for a d below the double range
    if (x < tanh_underflow) {
        const scaled g = exp_scaled(neg(twice), t);
        const double gd = std::ldexp(g.m.hi, static_cast<int>(g.e));
        if (gd > 0) d = 2 * gd * (1 - gd);
    }
    return scaled{{1, -d}, 0, true};  // below 1
}

scaled with_sign(scaled s, bool negative)
{
    if (negative) s.m = neg(s.m);
    return s;
}

std::optional<scaled> evaluate_any(kind f, long double x)
{
    if (!std::isfinite(x) || x == 0) return std::nullopt;
    const tables& t = table();
    const bool negative = x < 0;
    const long double a = std::fabs(x);
    switch (f) {
    case kind::none: return std::nullopt;
    case kind::asinh: return with_sign(asinh_positive(a, t), negative);
    case kind::acosh: return negative ? std::nullopt : acosh_at(x, t);
    case kind::atanh: {
        const auto s = atanh_positive(a, t);
        return s ? std::optional(with_sign(*s, negative)) : std::nullopt;
    }
    case kind::sinh: {
        const auto s = sinh_positive(a, t);
        return s ? std::optional(with_sign(*s, negative)) : std::nullopt;
    }
    case kind::cosh: return cosh_positive(a, t);
    case kind::tanh: {
        const auto s = tanh_positive(a, t);
        return s ? std::optional(with_sign(*s, negative)) : std::nullopt;
    }
    }
    return std::nullopt;
}

// The processor has FMA, and the system saves the AVX state it uses.
const bool fma_instruction = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0 && __builtin_cpu_supports("avx") != 0;
}();

}  // namespace

// The same code twice: every call inlined into a body built for FMA, where
// std::fma is one instruction, and as it is, where std::fma is the C
// library's.  Both round each fused multiply-add once, so they give the
// same bits.  (GCC inlines the calls all the way down; clang only the first
// level, so that its FMA build still calls the C library's fma below it.)
[[gnu::target("fma"), gnu::flatten]] std::optional<scaled> evaluate_with_fma(kind f, long double x)
{
    return evaluate_any(f, x);
}

std::optional<scaled> evaluate_without_fma(kind f, long double x) { return evaluate_any(f, x); }

bool has_fma() { return fma_instruction; }

std::optional<scaled> evaluate(kind f, long double x)
{
    return fma_instruction ? evaluate_with_fma(f, x) : evaluate_without_fma(f, x);
}

void prepare(const format& fmt, const scaled& exact, prepared& p)
{
    p = {};
    if (!std::isnormal(exact.m.hi) || exact.e < -17000 || exact.e > 17000) return;
    // Normalise: |m.hi| in [1, 2).
    const int k = exponent_of(exact.m.hi) + 1;
    const dd m = scale(exact.m, 1 - k);
    const long e = exact.e + k - 1;
    const double a_hi = std::fabs(m.hi);
    const double a_lo = m.hi < 0 ? -m.lo : m.lo;
    // The exact value's binade: [2^e, 2^(e+1)), or the one below when m.hi
    // is 1 and m.lo negative.
    long binade = e + 1;  // MPFR's exponent: 2^(binade-1) <= |v| < 2^binade
    if (a_hi == 1 && a_lo < 0) binade = e;
    if (!exact.binade_certain) {
        constexpr double doubt = 0x1p-86;
        if (std::fabs((a_hi - 1) + a_lo) <= doubt || (2 - a_hi) - a_lo <= 2 * doubt) return;
    }
    const long q = ulp_exponent(fmt, binade);
    if (-q < LDBL_MIN_EXP - 1 || -q > LDBL_MAX_EXP - 1) return;  // 2^-q not a normal long double
    p.minus_q = static_cast<int>(-q);
    p.inverse_ulp = -q >= DBL_MIN_EXP - 1 && -q <= DBL_MAX_EXP - 1 ? two_to(p.minus_q) : 0;
    p.scaled_exact = scale(m, static_cast<int>(e - q));  // below 2^64 in ulps
    p.usable = true;
}

}  // namespace invhyp::accuracy::fast
