// asinhl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   asinh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  a = |x| = S 2^(e - 63), u = 2^-53;
//   the double-double operations and their bounds are those of
//   extended.hpp, the logarithms those of log_core_extended.hpp (within
//   2^-86 |y| for log1p_extended, 2^-90.4 |y| for log_extended, plus the
//   argument's error).
//
//   a < 2^-32:  y = a (1 - a^2/6 + ...) lies strictly between a and its
//       neighbour toward zero, within a^3/6 < 2^-66.5 a of a, below half
//       the spacing under a (at least 2^-65 a, at a power of two): to
//       nearest and away from zero it rounds to a, toward zero to the
//       neighbour.  For 2^-16300 <= a this is a - a 2^-70 on the x87 unit
//       in the caller's mode (a 2^-70 is exact, and lies as a^3/6 does
//       below half the spacing), which raises FE_INEXACT only; below, and
//       in a fixed mode, tiny_by_bits (extended.cpp) takes the neighbour
//       from the bits and raises FE_UNDERFLOW for a subnormal result.
//
//   2^-32 <= a < 2^-10:  y = a - a^3/6 + 3a^5/40 - 5a^7/112 + 35a^9/1152,
//       the Taylor series, whose terms alternate and decrease: the
//       remainder is below 63 a^11/2816 <= 2^-105.5 a.  odd_series
//       (extended.hpp) evaluates it within 2^-92.5 |y|, with |mid| + |low|
//       <= 2^-42 |y|; the radius is |hi| 2^-91 (exact), which covers that
//       and the test's own 2^-104 |y|.
//
//   2^-10 <= a < 2^-9:  y = log1p(t), t = a + a^2 / (1 + sqrt(1 + a^2)),
//       with a = a_hi + a_lo split exactly (extended.hpp) and, in
//       double-double, a^2 (13u^2), 1 + a^2 (adds 8.1u^2: 21.1u^2), the
//       root (4.2u^2 and half of that: 14.8u^2), 1 + root (22.9u^2), the
//       quotient (16.1u^2 and the operands': 52u^2) and t (60.1u^2).  For
//       t < 2^-9, log1p_extended(t); otherwise z = 1 + t (68.2u^2 =
//       2^-99.9) and log_extended(z), y >= 2^-9.003: within 2^-89.6 |y|.
//
//   2^-9 <= a < 2^32:  y = log(z), z = a + sqrt(a^2 + 1) > 1 + 2^-9, in
//       double-double: a^2 (13u^2), a^2 + 1 (21.1u^2), the root (14.8u^2),
//       z (22.9u^2 = 2^-101.5), so that log_extended(z) is within
//       2^-90.4 |y| + 2^-101.5, below 2^-90.1 |y| (y >= asinh(2^-9) >
//       2^-9.001).  z has no cancellation here, so the quotient of the
//       range below, a long division on the critical path, is not needed.
//
//   a >= 2^32:  y = log(2a) + w - 3w^2/2 + ..., w = 1/(4a^2) <= 2^-66:
//       log_extended(f, e + 1) of the significand f = S 2^-63 in [1, 2)
//       (split exactly), with w added to its low part for a < 2^64: w is
//       0.25 / (f_hi f_hi) 2^-2e, within 6u w <= 2^-116.4 (f_hi's
//       truncation, two roundings) and the series' next term 3w^2/2 <=
//       2^-130.4, the addition's rounding 2^-103.2; from 2^64 on w <=
//       2^-130 is dropped.  y >= 22.8, so all this is below 2^-107 |y|.
//
//   In the logarithms' ranges the approximation hi + mid + low is within
//   2^-86 |y| (|hi| >= |y| (1 - 2^-33)), and |mid| + |low| <= 2^-34 |y|.
//   The radius is |hi| 2^-85 (exact), which covers that and the rounding
//   test's own 2^-96 |y| (extended.hpp): when the test fails (about once
//   in a million random arguments), the accurate path (accurate.cpp)
//   decides.  In a directed mode the evaluation runs in round-to-nearest
//   and MXCSR is restored before the test, which runs on the x87 unit in
//   the caller's mode.  The functions of a fixed mode (_rn, _ru, _rd, _rz)
//   run the test in that mode, switching the x87 unit to it when it is in
//   another.
//
// Special cases: asinhl(+-0) = +-0 exactly; asinhl(+-inf) = +-inf; a NaN
// is returned quiet and an invalid encoding gives the default NaN, both
// by x + x on the x87 unit (FE_INVALID for a signalling NaN and an
// invalid encoding only).  No errno: asinh has no domain or range error.
#include "detail_extended.hpp"
#include "extended.hpp"
#include "log_core_extended.hpp"
#include "registry.hpp"
#include "rounding.hpp"

namespace invhyp::cr::detail {
namespace {

constexpr int tiny_below = -32;        // a < 2^-32: the tiny path
constexpr int by_bits_below = -16300;  // a < 2^-16300: a 2^-70 would underflow
constexpr int series_below = -10;      // a < 2^-10: the series
constexpr int log1p_below = -9;        // a < 2^-9: log1p(t); from there z >= 1 + 2^-9
constexpr int large_from = 32;         // a >= 2^32: log(2a) + w
constexpr int w_below = 64;            // a >= 2^64: w dropped
constexpr double log1p_limit = 0x1p-9;  // t below: log1p_extended
constexpr double radius_factor = 0x1p-85;
constexpr double series_radius_factor = 0x1p-91;

INVHYP_CR_INLINE approximation with_radius(const log_extended_value& y, double extra_low)
{
    return {y.hi, y.mid, y.low + extra_low, y.hi * radius_factor};
}

template <class A>
INVHYP_CR_INLINE approximation asinhl_series(dd a)
{
    constexpr double c1_hi = -0x1.5555555555555p-3;  // -1/6 = c1_hi + c1_lo
    constexpr double c1_lo = -0x1.5555555555555p-57;
    constexpr double c2 = 0x1.3333333333333p-4;   // 3/40
    constexpr double c3 = -0x1.6db6db6db6db7p-5;  // -5/112
    constexpr double c4 = 0x1.f1c71c71c71c7p-6;   // 35/1152
    return odd_series<A>(a, c1_hi, c1_lo, c2, c3, c4, series_radius_factor);
}

template <class A>
INVHYP_CR_INLINE approximation asinhl_small(dd a)
{
    constexpr dd one = {1.0, 0.0};
    const dd a2 = square<A>(a);
    const dd root = square_root<A>(add_positive(one, a2));
    const dd t = add_positive(a, divide<A>(a2, add_positive(one, root)));
    if (t.hi < log1p_limit) return with_radius(log1p_extended<A>(t.hi, t.lo), 0.0);
    const dd z = add_positive(one, t);
    return with_radius(log_extended<A, true>(z.hi, z.lo, 0), 0.0);
}

template <class A>
INVHYP_CR_INLINE approximation asinhl_middle(dd a)
{
    constexpr dd one = {1.0, 0.0};
    const dd z = add_positive(a, square_root<A>(add_positive(square<A>(a), one)));
    return with_radius(log_extended<A, true>(z.hi, z.lo, 0), 0.0);
}

// f = the significand in [1, 2), a = f 2^e.
template <class A>
INVHYP_CR_INLINE approximation asinhl_large(dd f, int e)
{
    const double w = e < w_below ? 0.25 / (f.hi * f.hi) * power_of_two(-2 * e) : 0.0;
    return with_radius(log_extended<A, true>(f.hi, f.lo, e + 1), w);
}

// In a fixed mode, from the bits whatever |x|.
template <class R>
INVHYP_CR_INLINE long double asinhl_tiny(long double x, int e)
{
    if (is_fixed<R> || e < by_bits_below) return tiny_by_bits(inverse_hyperbolic::asinh, x, x87_mode_of<R>());
    return x - x * 0x1p-70L;
}

template <class A, class R>
INVHYP_CR_INLINE extended_result asinhl_fast(long double x)
{
    const extended_bits b = bits_of(x);
    if (is_special_or_invalid(b)) [[unlikely]]
        return {true, x + x};
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, x};  // +-0
    const extended_value v = value_of(b);
    if (v.e < tiny_below) return {true, asinhl_tiny<R>(x, v.e)};
    const double sign = b.negative ? -0.0 : 0.0;
    if (v.e >= large_from)
        return evaluate_in_nearest<R>(split({v.significand, 0}), sign,
                                   [e = v.e](dd f) INVHYP_CR_LAMBDA_INLINE { return asinhl_large<A>(f, e); });
    return evaluate_in_nearest<R>(split(v), sign, [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE {
        return e < series_below  ? asinhl_series<A>(a)
               : e < log1p_below ? asinhl_small<A>(a)
                                 : asinhl_middle<A>(a);
    });
}

template <class A, class R>
INVHYP_CR_INLINE long double asinhl_whole(long double x)
{
    const extended_result r = asinhl_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(inverse_hyperbolic::asinh, x, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double asinhl_in(long double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return asinhl_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] long double asinhl_fma(long double x) { return asinhl_whole<with_fma, callers_rounding>(x); }
long double asinhl_no_fma(long double x) { return asinhl_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] extended_result asinhl_fast_fma(long double x) { return asinhl_fast<with_fma, callers_rounding>(x); }
extended_result asinhl_fast_no_fma(long double x) { return asinhl_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] long double asinhl_fma_in(long double x, rounding m) { return asinhl_in<with_fma>(x, m); }
long double asinhl_no_fma_in(long double x, rounding m) { return asinhl_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(long double, asinhl)
