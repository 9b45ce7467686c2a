// atanhl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   atanh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  a = |x| = S 2^(e - 63) = a_hi +
//   a_lo split exactly (0 <= a_lo < 2u a_hi), u = 2^-53; the pieces and
//   their bounds are those of extended.hpp, the logarithm's those of
//   log_core_extended.hpp.  Each path's bound is also written below as a
//   constant expression of the same terms (the error budgets), against
//   which the radius is checked at compile time and the tests measure.
//
//   a < 2^-32:  y = a (1 + a^2/3 + ...) lies strictly between a and its
//       neighbour away from zero, within a^3/3 (1 + a^2) < 2^-65.5 a of a,
//       below half the spacing above a (2^-64 a at least): to nearest and
//       toward zero it rounds to a, away from zero to the neighbour.  For
//       2^-16300 <= a this is a + a 2^-70 on the x87 unit in the caller's
//       mode, which raises FE_INEXACT only; the entry points compute it
//       straight from the argument's slot.  Below, and in a fixed mode,
//       tiny_by_bits (extended.cpp) takes the neighbour from the bits and
//       raises FE_UNDERFLOW for a subnormal a.
//
//   2^-32 <= a < 2^-10:  y = a + a^3/3 + a^5/5 + a^7/7 + a^9/9, the
//       Taylor series with remainder below a^11/(11 (1 - a^2));
//       odd_series (extended.hpp) evaluates it; |y| >= a.  The radius is
//       |hi| 2^-91.
//
//   2^-10 <= a < 1:  y = log(z) / 2, z = (1 + a) / (1 - a) >= 1 + 2^-9
//       (2a/(1 - a) >= 2^-9), with the quotient's low part beside the
//       chain to the logarithm:
//         n_hi + e_n = 1 + a_hi exactly (Fast2Sum), n_lo = e_n + a_lo
//           rounded (3u^2 n; |n_lo| <= 3u n (1 + u));
//         d = 1 - a: s_hi + s_lo = 1 - a_hi exactly (Fast2Sum), and d_hi
//           + d_lo = s_hi + (s_lo - a_lo) by Fast2Sum, normalised; s_lo -
//           a_lo is exact for a >= 1/2 (s_lo = 0) and otherwise rounded
//           once, 3u^2 d (d >= 1/2);
//         zh = n_hi / d_hi rounded, R = n_hi - zh d_hi exact (the FMA or
//           Dekker remainder, |R| <= u zh d_hi), and zl = ((R + n_lo) - zh
//           d_lo) / d_hi: z = zh + (R + n_lo - zh d_lo) / d exactly, the
//           numerator is below 5u z d, its three roundings err by 4u^2,
//           u^2 and 5u^2 of z d, dividing by d_hi instead of d by 5u^2 z
//           and the division's rounding by 5u^2 z; |zl| <= 5u zh (1 +
//           4u).
//       z is within 26u^2 z of its value, and log(z) = 2y >= 2^-9.003
//       (zh >= 1 + 2^-9).  The halving of hi, mid and low is exact (they
//       are far above the subnormal range, or zero).  One division, of the
//       high parts, stands between the argument and the logarithm's table
//       index.
//
//   The radius is |hi| 2^-85 (2^-91 for the series), which covers each
//   bound and the rounding test's own movement (radius_covers,
//   extended.hpp); the accurate path (accurate.cpp) decides when the test
//   fails.  In a directed mode the evaluation runs in round-to-nearest and
//   MXCSR is restored before the test, which runs on the x87 unit in the
//   caller's mode.  The functions of a fixed mode (_rn, _ru, _rd, _rz) run
//   the test in that mode, switching the x87 unit to it when it is in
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
constexpr int series_below = -10;      // a < 2^-10: the series
constexpr double radius_factor = 0x1p-85;
constexpr double series_radius_factor = 0x1p-91;

// The error budgets (see the Method), relative to |y|.
constexpr double series_a_max = 0x1p-10;
constexpr double series_c2 = 1.0 / 5;
constexpr double series_error = odd_series_error(series_c2, series_a_max) +
                                power(series_a_max, 10) / (11 * (1 - series_a_max * series_a_max));
constexpr double series_parts = odd_series_parts(series_c2, series_a_max);
static_assert(radius_covers(series_radius_factor, series_error, series_parts));

constexpr double main_zeta = 5 * unit * (1 + 4 * unit);
constexpr log_budget::bound main_log = log_budget::log_error(main_zeta);
constexpr double main_z_error = 26 * unit * unit * (1 + 0x1p-40);
constexpr double main_error =
    (main_log.absolute + main_z_error * (1 + main_z_error)) / log_budget::y_min_from_2_9 + main_log.relative;
constexpr double main_parts = main_log.mid + main_log.low / log_budget::y_min_from_2_9;
static_assert(radius_covers(radius_factor, main_error, main_parts));

template <class A>
INVHYP_CR_INLINE approximation atanhl_series(dd a)
{
    constexpr odd_series_coefficients c = {
        0x1.5555555555555p-2,   // 1/3 = c1_hi + c1_lo
        0x1.5555555555555p-56,
        0x1.999999999999ap-3,   // 1/5
        0x1.2492492492492p-3,   // 1/7
        0x1.c71c71c71c71cp-4,   // 1/9
        1.0,                    // 3 c1
        1.0,                    // 5 c2
    };
    return odd_series<A>(a, c, series_radius_factor);
}

template <class A>
INVHYP_CR_INLINE approximation atanhl_main(dd a)
{
    const dd n = fast_two_sum(1.0, a.hi);
    const double n_lo = n.lo + a.lo;
    const dd s = fast_two_sum(1.0, -a.hi);
    const dd d = fast_two_sum(s.hi, s.lo - a.lo);
    const double zh = n.hi / d.hi;
    const double zl = ((A::div_remainder(zh, d.hi, n.hi) + n_lo) - zh * d.lo) / d.hi;
    const log_extended_value y = log_extended<A, true>(zh, zl, 0);
    const double hi = 0.5 * y.hi;
    return {hi, 0.5 * y.mid, 0.5 * y.low, hi * radius_factor};
}

template <class A>
INVHYP_CR_INLINE approximation atanhl_evaluate(dd a, int e)
{
    return e < series_below ? atanhl_series<A>(a) : atanhl_main<A>(a);
}

// Whether x is valid with 2^-16300 <= |x| < 2^-32, where the result is
// x + x 2^-70 rounded (see the Method).
INVHYP_CR_INLINE bool tiny_by_arithmetic(const extended_bits& b)
{
    constexpr int least = extended_bias + by_bits_below;
    return static_cast<unsigned>(b.biased - least) < static_cast<unsigned>(tiny_below - by_bits_below) &&
           (b.significand & integer_bit) != 0;
}

INVHYP_CR_INLINE long double atanhl_tiny(long double x) { return x + x * 0x1p-70L; }

template <class A, class R>
INVHYP_CR_INLINE extended_result atanhl_fast(const extended_bits& b)
{
    const bool nan_or_invalid =
        is_special_or_invalid(b) && !(b.biased == extended_max_biased && b.significand == integer_bit);
    if (nan_or_invalid) [[unlikely]] {
        const long double x = from_bits(b);
        return {true, x + x};
    }
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, from_bits(b)};  // +-0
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
    if (v.e < tiny_below) {
        if (is_fixed<R> || v.e < by_bits_below) return {true, tiny_by_bits(function::atanh, b, x87_mode_of<R>())};
        return {true, atanhl_tiny(from_bits(b))};
    }
    return evaluate_in_nearest<R>(split(v), sign,
                               [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE { return atanhl_evaluate<A>(a, e); });
}

template <class A, class R>
INVHYP_CR_INLINE long double atanhl_whole(const extended_bits& b)
{
    const extended_result r = atanhl_fast<A, R>(b);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(function::atanh, b, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double atanhl_in(const extended_bits& b, rounding m)
{
    return in_fixed_mode(m, [&b](auto r) INVHYP_CR_LAMBDA_INLINE { return atanhl_whole<A, decltype(r)>(b); });
}

// The two variants from the argument's encoding, passed in registers (see
// bits_of in extended.hpp).
[[gnu::target("fma"), gnu::noinline]] long double atanhl_bits_fma(extended_bits b) { return atanhl_whole<with_fma, callers_rounding>(b); }
[[gnu::noinline]] long double atanhl_bits_no_fma(extended_bits b) { return atanhl_whole<without_fma, callers_rounding>(b); }

// The whole function from the argument's slot: the tiny range at once,
// the rest by the variant's code.
INVHYP_CR_INLINE long double atanhl_entry(const long double& x, long double (*variant)(extended_bits))
{
    const extended_bits b = bits_of(x);
    if (tiny_by_arithmetic(b)) return atanhl_tiny(x);
    return variant(b);
}

template <class A>
INVHYP_CR_INLINE approximation atanhl_approximation(long double x)
{
    const extended_bits b = bits_of(x);
    const extended_value v = value_of(b);
    return with_sign(atanhl_evaluate<A>(split(v), v.e), b.negative ? -0.0 : 0.0);
}

}  // namespace

long double atanhl_fma(long double x) { return atanhl_entry(x, atanhl_bits_fma); }
long double atanhl_no_fma(long double x) { return atanhl_entry(x, atanhl_bits_no_fma); }
[[gnu::target("fma")]] extended_result atanhl_fast_fma(long double x) { return atanhl_fast<with_fma, callers_rounding>(bits_of(x)); }
extended_result atanhl_fast_no_fma(long double x) { return atanhl_fast<without_fma, callers_rounding>(bits_of(x)); }
[[gnu::target("fma")]] long double atanhl_fma_in(long double x, rounding m) { return atanhl_in<with_fma>(bits_of(x), m); }
long double atanhl_no_fma_in(long double x, rounding m) { return atanhl_in<without_fma>(bits_of(x), m); }
[[gnu::target("fma")]] approximation atanhl_approximation_fma(long double x) { return atanhl_approximation<with_fma>(x); }
approximation atanhl_approximation_no_fma(long double x) { return atanhl_approximation<without_fma>(x); }

const extended_path atanhl_paths[] = {
    {"series", 0x1p-32L, 0x1p-10L, series_error, series_parts},
    {"log((1 + a) / (1 - a)) / 2", 0x1p-10L, 1.0L, main_error, main_parts},
};
const std::span<const extended_path> atanhl_path_table = atanhl_paths;

}  // namespace invhyp::cr::detail

// The public functions (as INVHYP_CR_ENTRY_POINTS in registry.hpp makes
// them).  The one in the caller's mode reads the argument's encoding from
// its own slot and passes it on in registers (bits_of, extended.hpp):
// through the registry's variants, which take the argument by value, each
// call would first copy it with the x87 unit (a 10-byte load and store,
// some 1.5 ns a call here).
namespace {
constexpr const invhyp::cr::member<long double>& atanhl_member = invhyp::cr::member_named<long double>("atanhl");
}

extern "C" long double invhyp_cr_atanhl(long double x)
{
    using namespace invhyp::cr::detail;
    return fma_available ? atanhl_entry(x, atanhl_bits_fma) : atanhl_entry(x, atanhl_bits_no_fma);
}

INVHYP_CR_ENTRY_POINT_IN(long double, atanhl, rn, to_nearest)
INVHYP_CR_ENTRY_POINT_IN(long double, atanhl, ru, upward)
INVHYP_CR_ENTRY_POINT_IN(long double, atanhl, rd, downward)
INVHYP_CR_ENTRY_POINT_IN(long double, atanhl, rz, toward_zero)
