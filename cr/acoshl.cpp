// acoshl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   x = S 2^(e - 63) > 1, u = 2^-53; the double-double operations and
//   their bounds are those of extended.hpp, the logarithms those of
//   log_core_extended.hpp (within 2^-86 |y| for log1p_extended, 2^-90.4
//   |y| for log_extended, plus the argument's error).
//
//   1 < x < 2:  y = log1p(w), w = t + sqrt(t (t + 2)), t = x - 1 >= 2^-63,
//       exact in double-double (x_hi - 1 is exact, x_lo below its ulp).
//       t^2 (13u^2), 2t + t^2 (2t exact; 21.1u^2), the root (4.2u^2 and
//       half of that: 14.8u^2), w (22.9u^2).  w >= sqrt(2t) >= 2^-31.5.
//       For w < 2^-9, log1p_extended(w); otherwise z = 1 + w (31u^2) and
//       log_extended(z), y >= 2^-9.003: within 2^-89.9 |y|.
//
//   2 <= x < 2^32:  y = log(z), z = x + sqrt(x^2 - 1): x^2 (13u^2), x^2 -
//       1 = h + e exactly (Fast2Sum, x_hi^2 >= 4) with e + s_lo rounded
//       once (2u^2 x^2): 20u^2 of x^2 - 1 >= 3x^2/4; the root (14.2u^2), z
//       (22.3u^2 = 2^-101.5).  y >= 1.31: within 2^-90.3 |y|.
//
//   x >= 2^32:  y = log(2x) - w - 3w^2/2 - ..., w = 1/(4x^2) <= 2^-66:
//       log_extended(f, e + 1) of the significand f in [1, 2), with -w
//       added to its low part for x < 2^64, w dropped from 2^64 on, as
//       for asinhl (asinhl.cpp): below 2^-107 |y|.
//
//   In every range the approximation hi + mid + low is within 2^-86 |y|
//   (|hi| >= |y| (1 - 2^-33)), and |mid| + |low| <= 2^-34 |y|: the
//   radius is |hi| 2^-85, as for asinhl, and the accurate path
//   (accurate.cpp) decides when the test fails.  In a directed mode the
//   evaluation runs in round-to-nearest and MXCSR is restored before the
//   test, which runs on the x87 unit in the caller's mode.  The functions of a fixed mode (_rn, _ru, _rd, _rz)
//   run the test in that mode, switching the x87 unit to it when it is in
//   another.
//
// Special cases: acoshl(1) = +0 in every mode; acoshl(+inf) = +inf; x < 1
// (-0, -inf and every negative number included) is a domain error: NaN,
// FE_INVALID, errno EDOM; a NaN is returned quiet and an invalid encoding
// gives the default NaN, both by x + x on the x87 unit (FE_INVALID for a
// signalling NaN and an invalid encoding only), errno untouched.
#include "detail_extended.hpp"
#include "extended.hpp"
#include "log_core_extended.hpp"
#include "registry.hpp"
#include "rounding.hpp"

#include <cerrno>

namespace invhyp::cr::detail {
namespace {

constexpr int large_from = 32;          // x >= 2^32: log(2x) - w
constexpr int w_below = 64;             // x >= 2^64: w dropped
constexpr double log1p_limit = 0x1p-9;  // w below: log1p_extended
constexpr double radius_factor = 0x1p-85;

INVHYP_CR_INLINE approximation with_radius(const log_extended_value& y, double extra_low)
{
    return {y.hi, y.mid, y.low + extra_low, y.hi * radius_factor};
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_near(dd x)
{
    constexpr dd one = {1.0, 0.0};
    const dd t = fast_two_sum(x.hi - 1.0, x.lo);  // exact
    const dd root = square_root<A>(add_positive({2.0 * t.hi, 2.0 * t.lo}, square<A>(t)));
    const dd w = add_positive(t, root);
    if (w.hi < log1p_limit) return with_radius(log1p_extended<A>(w.hi, w.lo), 0.0);
    const dd z = add_positive(one, w);
    return with_radius(log_extended<A, true>(z.hi, z.lo, 0), 0.0);
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_middle(dd x)
{
    const dd s = square<A>(x);
    const dd h = fast_two_sum(s.hi, -1.0);  // exact
    const dd v = fast_two_sum(h.hi, h.lo + s.lo);
    const dd z = add_positive(x, square_root<A>(v));
    return with_radius(log_extended<A, true>(z.hi, z.lo, 0), 0.0);
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_large(dd f, int e)
{
    const double w = e < w_below ? 0.25 / (f.hi * f.hi) * power_of_two(-2 * e) : 0.0;
    return with_radius(log_extended<A, true>(f.hi, f.lo, e + 1), -w);
}

template <class A, class R>
INVHYP_CR_INLINE extended_result acoshl_fast(long double x)
{
    const extended_bits b = bits_of(x);
    const bool nan_or_invalid =
        is_special_or_invalid(b) && !(b.biased == extended_max_biased && b.significand == integer_bit);
    if (nan_or_invalid) [[unlikely]]
        return {true, x + x};
    const bool zero = (b.biased | static_cast<int>(b.significand != 0)) == 0;
    if (b.negative || zero) [[unlikely]] {  // x < 1, -inf included
        errno = EDOM;
        return {true, static_cast<long double>(invalid_nan())};
    }
    if (b.biased == extended_max_biased) return {true, x};  // +inf
    const extended_value v = value_of(b);
    if (v.e < 0) [[unlikely]] {
        errno = EDOM;
        return {true, static_cast<long double>(invalid_nan())};
    }
    if (v.e == 0 && v.significand == integer_bit) return {true, 0.0L};  // acosh(1) = +0
    if (v.e >= large_from)
        return evaluate_in_nearest<R>(split({v.significand, 0}), 0.0,
                                   [e = v.e](dd f) INVHYP_CR_LAMBDA_INLINE { return acoshl_large<A>(f, e); });
    return evaluate_in_nearest<R>(split(v), 0.0, [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE {
        return e == 0 ? acoshl_near<A>(a) : acoshl_middle<A>(a);
    });
}

template <class A, class R>
INVHYP_CR_INLINE long double acoshl_whole(long double x)
{
    const extended_result r = acoshl_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(inverse_hyperbolic::acosh, x, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double acoshl_in(long double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return acoshl_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] long double acoshl_fma(long double x) { return acoshl_whole<with_fma, callers_rounding>(x); }
long double acoshl_no_fma(long double x) { return acoshl_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] extended_result acoshl_fast_fma(long double x) { return acoshl_fast<with_fma, callers_rounding>(x); }
extended_result acoshl_fast_no_fma(long double x) { return acoshl_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] long double acoshl_fma_in(long double x, rounding m) { return acoshl_in<with_fma>(x, m); }
long double acoshl_no_fma_in(long double x, rounding m) { return acoshl_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(long double, acoshl)
