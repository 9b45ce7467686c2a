// atanhl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   atanh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  a = |x| = S 2^(e - 63), u = 2^-53;
//   the double-double operations and their bounds are those of
//   extended.hpp, the logarithms those of log_core_extended.hpp (within
//   2^-86 |y| for log1p_extended, 2^-90.4 |y| for log_extended, plus the
//   argument's error).
//
//   a < 2^-32:  y = a (1 + a^2/3 + ...) lies strictly between a and its
//       neighbour away from zero, within a^3/3 (1 + a^2) < 2^-65.5 a of a,
//       below half the spacing above a (2^-64 a at least): to nearest and
//       toward zero it rounds to a, away from zero to the neighbour.  For
//       2^-16300 <= a this is a + a 2^-70 on the x87 unit in the caller's
//       mode, which raises FE_INEXACT only; below, and in a fixed mode,
//       tiny_by_bits (extended.cpp) takes the neighbour from the bits and
//       raises FE_UNDERFLOW for a subnormal a.
//
//   2^-32 <= a < 2^-10:  y = a + a^3/3 + a^5/5 + a^7/7 + a^9/9, the
//       Taylor series with remainder below a^11/(11 (1 - a^2)) <=
//       2^-103.4 a; odd_series (extended.hpp) evaluates it within
//       2^-92.5 |y|, with |mid| + |low| <= 2^-42 |y|; the radius is |hi|
//       2^-91 (exact), which covers that and the test's own 2^-104 |y|.
//
//   2^-10 <= a < 1:  y = log1p(t) / 2, t = 2a / (1 - a), in double-double:
//       d = 1 - a is exact for a >= 1/2 (1 - a_hi is exact, a_lo below
//       its ulp: Fast2Sum); below, 2Sum gives 1 - a_hi exactly and a_lo is
//       subtracted from its low part with one rounding (4u^2 of d >=
//       1/2).  2a is exact, the quotient t errs by 16.1u^2 plus d's:
//       20.1u^2.  For t < 2^-9, log1p_extended(t); otherwise z = 1 + t
//       (28.2u^2 = 2^-100.8) and log_extended(z), log(z) >= 2^-9.003:
//       within 2^-89.8 |y|.  The halving of hi, mid and low is exact
//       (they are far above the subnormal range, or zero).
//
//   In the logarithm's range the approximation hi + mid + low is within 2^-86 |y|
//   (|hi| >= |y| (1 - 2^-33)), and |mid| + |low| <= 2^-34 |y|: the
//   radius is |hi| 2^-85, as for asinhl (asinhl.cpp), and the accurate
//   path (accurate.cpp) decides when the test fails.  In a directed mode
//   the evaluation runs in round-to-nearest and MXCSR is restored before
//   the test, which runs on the x87 unit in the caller's mode.  The functions of a fixed mode (_rn, _ru, _rd, _rz)
//   run the test in that mode, switching the x87 unit to it when it is in
//   another.
//
// Special cases: atanhl(+-0) = +-0 exactly; atanhl(+-1) = +-inf, a pole
// error: FE_DIVBYZERO, errno ERANGE; |x| > 1, +-inf included, is a domain
// error: NaN, FE_INVALID, errno EDOM; a NaN is returned quiet and an
// invalid encoding gives the default NaN, both by x + x on the x87 unit
// (FE_INVALID for a signalling NaN and an invalid encoding only), errno
// untouched.
#include "detail_extended.hpp"
#include "extended.hpp"
#include "log_core_extended.hpp"
#include "registry.hpp"
#include "rounding.hpp"

#include <cerrno>

namespace invhyp::cr::detail {
namespace {

constexpr int tiny_below = -32;        // a < 2^-32: the tiny path
constexpr int by_bits_below = -16300;  // a < 2^-16300: a 2^-70 would underflow
constexpr int series_below = -10;          // a < 2^-10: the series
constexpr int exact_difference_from = -1;  // a >= 1/2: 1 - a exact by Fast2Sum
constexpr double log1p_limit = 0x1p-9;     // t below: log1p_extended
constexpr double radius_factor = 0x1p-85;
constexpr double series_radius_factor = 0x1p-91;

template <class A>
INVHYP_CR_INLINE approximation atanhl_main(dd a, int e)
{
    constexpr dd one = {1.0, 0.0};
    dd d;
    if (e >= exact_difference_from) {
        d = fast_two_sum(1.0 - a.hi, -a.lo);
    } else {
        const dd s = two_sum(1.0, -a.hi);
        d = fast_two_sum(s.hi, s.lo - a.lo);
    }
    const dd t = divide<A>({2.0 * a.hi, 2.0 * a.lo}, d);
    log_extended_value y;
    if (t.hi < log1p_limit) {
        y = log1p_extended<A>(t.hi, t.lo);
    } else {
        const dd z = add_positive(one, t);
        y = log_extended<A, true>(z.hi, z.lo, 0);
    }
    const double hi = 0.5 * y.hi;
    return {hi, 0.5 * y.mid, 0.5 * y.low, hi * radius_factor};
}

template <class A>
INVHYP_CR_INLINE approximation atanhl_series(dd a)
{
    constexpr double c1_hi = 0x1.5555555555555p-2;  // 1/3 = c1_hi + c1_lo
    constexpr double c1_lo = 0x1.5555555555555p-56;
    constexpr double c2 = 0x1.999999999999ap-3;  // 1/5
    constexpr double c3 = 0x1.2492492492492p-3;  // 1/7
    constexpr double c4 = 0x1.c71c71c71c71cp-4;  // 1/9
    return odd_series<A>(a, c1_hi, c1_lo, c2, c3, c4, series_radius_factor);
}

// In a fixed mode, from the bits whatever |x|.
template <class R>
INVHYP_CR_INLINE long double atanhl_tiny(long double x, int e)
{
    if (is_fixed<R> || e < by_bits_below) return tiny_by_bits(inverse_hyperbolic::atanh, x, x87_mode_of<R>());
    return x + x * 0x1p-70L;
}

template <class A, class R>
INVHYP_CR_INLINE extended_result atanhl_fast(long double x)
{
    const extended_bits b = bits_of(x);
    const bool nan_or_invalid =
        is_special_or_invalid(b) && !(b.biased == extended_max_biased && b.significand == integer_bit);
    if (nan_or_invalid) [[unlikely]]
        return {true, x + x};
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, x};  // +-0
    const double sign = b.negative ? -0.0 : 0.0;
    if (b.biased == extended_max_biased) [[unlikely]] {  // +-inf
        errno = EDOM;
        return {true, static_cast<long double>(invalid_nan())};
    }
    const extended_value v = value_of(b);
    if (v.e >= 0) [[unlikely]] {
        if (v.e == 0 && v.significand == integer_bit) {  // +-1
            errno = ERANGE;
            return {true, static_cast<long double>(pole_infinity(flip_sign(1.0, sign)))};
        }
        errno = EDOM;
        return {true, static_cast<long double>(invalid_nan())};
    }
    if (v.e < tiny_below) return {true, atanhl_tiny<R>(x, v.e)};
    return evaluate_in_nearest<R>(split(v), sign,
                               [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE {
                                   return e < series_below ? atanhl_series<A>(a) : atanhl_main<A>(a, e);
                               });
}

template <class A, class R>
INVHYP_CR_INLINE long double atanhl_whole(long double x)
{
    const extended_result r = atanhl_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(inverse_hyperbolic::atanh, x, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double atanhl_in(long double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return atanhl_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] long double atanhl_fma(long double x) { return atanhl_whole<with_fma, callers_rounding>(x); }
long double atanhl_no_fma(long double x) { return atanhl_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] extended_result atanhl_fast_fma(long double x) { return atanhl_fast<with_fma, callers_rounding>(x); }
extended_result atanhl_fast_no_fma(long double x) { return atanhl_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] long double atanhl_fma_in(long double x, rounding m) { return atanhl_in<with_fma>(x, m); }
long double atanhl_no_fma_in(long double x, rounding m) { return atanhl_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(long double, atanhl)
