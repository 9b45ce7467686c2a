// sinhl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   sinh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  a = |x| = S 2^(e - 63) = a_hi +
//   a_lo split exactly (0 <= a_lo < 2u a_hi), u = 2^-53; the exponential's
//   pieces and bound are those of exp_core_extended.hpp, the reciprocal's
//   and the sum's those of hyperbolic_extended.hpp.  Each path's bound is
//   also written below as a constant expression of the same terms (the
//   error budgets), against which the radius is checked at compile time
//   and the tests measure.
//
//   a < 2^-32:  y = a (1 + a^2/6 + ...) lies strictly between a and its
//       neighbour away from zero, within a^3/6 (1 + a^2) < 2^-66.5 a of a,
//       below half the spacing above a (2^-64 a at least): to nearest and
//       toward zero it rounds to a, away from zero to the neighbour.  For
//       2^-16300 <= a this is a + a 2^-70 on the x87 unit in the caller's
//       mode, which raises FE_INEXACT only; the entry points compute it
//       straight from the argument's slot.  Below, and in a fixed mode,
//       tiny_by_bits (extended.cpp) takes the neighbour from the bits and
//       raises FE_UNDERFLOW for a subnormal a.
//
//   2^-32 <= a < 2^-10:  y = a + a^3/6 + a^5/120 + a^7/5040 + a^9/362880,
//       the Taylor series, whose remainder (positive terms, each below
//       a^2 times the one before) is below a^11/(11! (1 - a^2));
//       odd_series (extended.hpp) evaluates it; y >= a.  The radius is
//       |hi| 2^-91.
//
//   2^-10 <= a < 32:  E = exp(a) = 2^k (h + l) by exp_extended (|a_hi| <=
//       2^14, |a_lo| <= 2u a_hi), within epsilon = exp_error(a_max); then
//       U = h - 4^-k/(h + l) (exp_sum, hyperbolic_extended.hpp: one
//       division), and y = 2^(k - 1) U.  U's error is exp_sum_error(epsilon)
//       times coth(a) <= 1/a + a/3 relative, the cancellation of E - 1/E
//       for small a: below 2^-92.8 times 1024 from 2^-10 (radius |hi|
//       2^-81) and times 32 from 2^-5 (radius |hi| 2^-85).
//
//   32 <= a < 11360:  y = 2^(k - 1) (h + l) (1 - E^-2), E^-2 = e^-2a <=
//       e^-64 < 2^-92.33 dropped: epsilon (1 + 2^-92) + 2^-92 relative,
//       |l| <= 914u h (exp_extended's pair, not renormalised).
//       The radius is |hi| 2^-85.
//
//   Scaling (hyperbolic_extended.hpp): below 2^9 the doubles are scaled by
//   2^(k - 1) before the rounding test; from 2^9 on the test rounds U, and
//   the 80-bit result is scaled after it, overflowing by the mode when its
//   exponent passes the format's.  From 11360 on (beyond log(2 LDBL_MAX) =
//   11357.217, where even toward zero the unbounded rounding passes
//   LDBL_MAX) every result overflows: overflow_extended, without
//   evaluation.
//
//   The radius covers each bound and the rounding test's own movement
//   (radius_covers, extended_budget.hpp); when the test fails the accurate
//   path (accurate.cpp) decides, and a result it finds beyond the format
//   overflows there.  In a directed mode the evaluation runs in
//   round-to-nearest and MXCSR is restored before the test, which runs on
//   the x87 unit in the caller's mode.  The functions of a fixed mode (_rn,
//   _ru, _rd, _rz) run the test in that mode, switching the x87 unit to it
//   when it is in another.
//
// Special cases: sinhl(+-0) = +-0 exactly; sinhl(+-inf) = +-inf; a NaN is
// returned quiet and an invalid encoding gives the default NaN, both by x
// + x on the x87 unit (FE_INVALID for a signalling NaN and an invalid
// encoding only).  Overflow (|x| beyond about 11357.2, the exact edge
// depending on the mode): +-inf or +-LDBL_MAX as the mode rounds, with
// FE_OVERFLOW, FE_INEXACT and errno ERANGE.
#include "detail_extended.hpp"
#include "exp_core_extended.hpp"
#include "extended.hpp"
#include "hyperbolic_extended.hpp"
#include "registry.hpp"
#include "rounding.hpp"

namespace invhyp::cr::detail {
namespace {

constexpr int tiny_below = -32;        // a < 2^-32: the tiny path
constexpr int by_bits_below = -16300;  // a < 2^-16300: a 2^-70 would underflow
constexpr int series_below = -10;      // a < 2^-10: the series
constexpr int close_below = -5;        // a < 2^-5: E - 1/E cancels most
constexpr int drop_from = 5;           // a >= 32: E^-2 dropped
constexpr int late_scale_from = 9;     // a >= 2^9: scaled after the test
constexpr int overflow_exponent = 13;  // a >= 2^14 overflows, and from 11360 in [2^13, 2^14)
constexpr double overflow_from = 11360.0;
constexpr int extended_largest_scale = 16381;  // |U| < 4: U 2^j is finite for j <= 16381
constexpr double radius_factor = 0x1p-85;
constexpr double close_radius_factor = 0x1p-81;
constexpr double series_radius_factor = 0x1p-91;

// The error budgets (see the Method), relative to |y|.
constexpr double series_a_max = 0x1p-10;
constexpr double factorial_11 = 39916800.0;
constexpr double series_error = odd_series_error(1.0 / 120, series_a_max) +
                                power(series_a_max, 10) / (factorial_11 * (1 - series_a_max * series_a_max));
constexpr double series_parts = odd_series_parts(1.0 / 120, series_a_max);
static_assert(radius_covers(series_radius_factor, series_error, series_parts));

constexpr double close_error = coth_bound(0x1p-10) * exp_sum_error(exp_budget::exp_error(0x1p-5).error);
constexpr double close_parts = coth_bound(0x1p-10) * exp_sum_parts;
static_assert(radius_covers(close_radius_factor, close_error, close_parts));

constexpr double main_error = coth_bound(0x1p-5) * exp_sum_error(exp_budget::exp_error(32.0).error);
constexpr double main_parts = coth_bound(0x1p-5) * exp_sum_parts;
static_assert(radius_covers(radius_factor, main_error, main_parts));

constexpr double dropped = 0x1p-92;  // e^-64
constexpr double drop_error = exp_budget::error_to_x_max * (1 + dropped) + dropped;
constexpr double drop_parts = exp_budget::lo_factor * unit * (1 + 0x1p-40);  // |l| <= 914u h
static_assert(radius_covers(radius_factor, drop_error, drop_parts));

template <class A>
INVHYP_CR_INLINE approximation sinhl_series(dd a)
{
    constexpr odd_series_coefficients c = {
        0x1.5555555555555p-3,   // 1/6 = c1_hi + c1_lo
        0x1.5555555555555p-57,
        0x1.1111111111111p-7,   // 1/120
        0x1.a01a01a01a01ap-13,  // 1/5040
        0x1.71de3a556c734p-19,  // 1/362880
        0.5,                    // 3 c1
        0x1.5555555555555p-5,   // 5 c2 = 1/24
    };
    return odd_series<A>(a, c, series_radius_factor);
}

// sinh(a) = 2^j U, j = k - 1, for 2^-10 <= a < 11360.
struct scaled {
    approximation u;
    int j;
};

template <class A>
INVHYP_CR_INLINE scaled sinhl_exponential(dd a, int e)
{
    const exp_extended_value y = exp_extended<A>(a.hi, a.lo);
    if (e >= drop_from) return {{y.hi, y.lo, 0.0, y.hi * radius_factor}, y.k - 1};
    return {exp_sum<A, false>(y, e < close_below ? close_radius_factor : radius_factor), y.k - 1};
}

INVHYP_CR_INLINE approximation scaled_in_double(const scaled& s)
{
    const double p = power_of_two(s.j);  // -1 <= j < 739: exact products
    return {s.u.hi * p, s.u.mid * p, s.u.low * p, s.u.radius * p};
}

// The evaluation below 2^9, scaled.
template <class A>
INVHYP_CR_INLINE approximation sinhl_evaluate(dd a, int e)
{
    if (e < series_below) return sinhl_series<A>(a);
    return scaled_in_double(sinhl_exponential<A>(a, e));
}

// Whether x is valid with 2^-16300 <= |x| < 2^-32, where the result is
// x + x 2^-70 rounded (see the Method).
INVHYP_CR_INLINE bool tiny_by_arithmetic(const extended_bits& b)
{
    constexpr int least = extended_bias + by_bits_below;
    return static_cast<unsigned>(b.biased - least) < static_cast<unsigned>(tiny_below - by_bits_below) &&
           (b.significand & integer_bit) != 0;
}

INVHYP_CR_INLINE long double sinhl_tiny(long double x) { return x + x * 0x1p-70L; }

// From 2^9 on: the overflow, or the test on U and the scaling after it.
template <class A, class R>
INVHYP_CR_INLINE extended_result sinhl_late(const extended_bits& b, const extended_value& v)
{
    if (v.e > overflow_exponent || (v.e == overflow_exponent && split(v).hi >= overflow_from))
        return {true, overflow_extended(b.negative, x87_mode_of<R>())};
    int j = 0;
    const extended_result r = evaluate_in_nearest<R>(split(v), b.negative ? -0.0 : 0.0, [&j](dd a) INVHYP_CR_LAMBDA_INLINE {
        const scaled s = sinhl_exponential<A>(a, drop_from);
        j = s.j;
        return s.u;
    });
    if (!r.decided) return r;
    if (j <= extended_largest_scale) return {true, r.value * extended_power_of_two(j)};  // exact
    return {true, scale_extended(r.value, j, x87_mode_of<R>())};
}

// Whether b encodes a valid x with 2^-32 <= |x| < 2^9: the range
// evaluated and scaled before the test.
INVHYP_CR_INLINE bool evaluated_range(const extended_bits& b)
{
    constexpr int least = extended_bias + tiny_below;
    return static_cast<unsigned>(b.biased - least) < static_cast<unsigned>(late_scale_from - tiny_below) &&
           (b.significand & integer_bit) != 0;
}

template <class A, class R>
INVHYP_CR_INLINE extended_result sinhl_evaluated(const extended_bits& b, const extended_value& v)
{
    const double sign = b.negative ? -0.0 : 0.0;
    return evaluate_in_nearest<R>(split(v), sign,
                               [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE { return sinhl_evaluate<A>(a, e); });
}

template <class A, class R>
INVHYP_CR_INLINE extended_result sinhl_fast(const extended_bits& b)
{
    if (is_special_or_invalid(b)) [[unlikely]] {
        const long double x = from_bits(b);
        return {true, x + x};
    }
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, from_bits(b)};  // +-0
    const extended_value v = value_of(b);
    if (v.e < tiny_below) {
        if (is_fixed<R> || v.e < by_bits_below) return {true, tiny_by_bits(function::sinh, b, x87_mode_of<R>())};
        return {true, sinhl_tiny(from_bits(b))};
    }
    if (v.e >= late_scale_from) [[unlikely]]
        return sinhl_late<A, R>(b, v);
    return sinhl_evaluated<A, R>(b, v);
}

// The evaluated range apart, its result returned from where the test
// leaves it on the x87 unit's stack (the merge of sinhl_fast's paths
// passes it through memory instead, a 10-byte store and load).
template <class A, class R>
INVHYP_CR_INLINE long double sinhl_whole(const extended_bits& b)
{
    if (evaluated_range(b)) [[likely]] {
        const extended_result r = sinhl_evaluated<A, R>(b, value_of(b));
        if (r.decided) [[likely]]
            return r.value;
        return accurate_extended(function::sinh, b, x87_mode_of<R>());
    }
    const extended_result r = sinhl_fast<A, R>(b);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(function::sinh, b, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double sinhl_in(const extended_bits& b, rounding m)
{
    return in_fixed_mode(m, [&b](auto r) INVHYP_CR_LAMBDA_INLINE { return sinhl_whole<A, decltype(r)>(b); });
}

// The two variants from the argument's encoding, passed in registers (see
// bits_of in extended.hpp).
[[gnu::target("fma"), gnu::noinline]] long double sinhl_bits_fma(extended_bits b) { return sinhl_whole<with_fma, callers_rounding>(b); }
[[gnu::noinline]] long double sinhl_bits_no_fma(extended_bits b) { return sinhl_whole<without_fma, callers_rounding>(b); }

// The whole function from the argument's slot: the tiny range at once,
// the rest by the variant's code.
INVHYP_CR_INLINE long double sinhl_entry(const long double& x, long double (*variant)(extended_bits))
{
    const extended_bits b = bits_of(x);
    if (tiny_by_arithmetic(b)) return sinhl_tiny(x);
    return variant(b);
}

// For the bounds test: |x| in [2^-32, 2^9).
template <class A>
INVHYP_CR_INLINE approximation sinhl_approximation(long double x)
{
    const extended_bits b = bits_of(x);
    const extended_value v = value_of(b);
    return with_sign(sinhl_evaluate<A>(split(v), v.e), b.negative ? -0.0 : 0.0);
}

}  // namespace

long double sinhl_fma(long double x) { return sinhl_entry(x, sinhl_bits_fma); }
long double sinhl_no_fma(long double x) { return sinhl_entry(x, sinhl_bits_no_fma); }
[[gnu::target("fma")]] extended_result sinhl_fast_fma(long double x) { return sinhl_fast<with_fma, callers_rounding>(bits_of(x)); }
extended_result sinhl_fast_no_fma(long double x) { return sinhl_fast<without_fma, callers_rounding>(bits_of(x)); }
[[gnu::target("fma")]] long double sinhl_fma_in(long double x, rounding m) { return sinhl_in<with_fma>(bits_of(x), m); }
long double sinhl_no_fma_in(long double x, rounding m) { return sinhl_in<without_fma>(bits_of(x), m); }
[[gnu::target("fma")]] approximation sinhl_approximation_fma(long double x) { return sinhl_approximation<with_fma>(x); }
approximation sinhl_approximation_no_fma(long double x) { return sinhl_approximation<without_fma>(x); }

// The paths below 2^9, where the approximation is scaled before the test
// (from 2^9 on the same arithmetic feeds a test on U).
const extended_path sinhl_paths[] = {
    {"series", 0x1p-32L, 0x1p-10L, series_error, series_parts},
    {"(E - 1/E)/2, cancelling", 0x1p-10L, 0x1p-5L, close_error, close_parts},
    {"(E - 1/E)/2", 0x1p-5L, 32.0L, main_error, main_parts},
    {"E/2", 32.0L, 0x1p9L, drop_error, drop_parts},
};
const std::span<const extended_path> sinhl_path_table = sinhl_paths;

}  // namespace invhyp::cr::detail

// The public functions (as INVHYP_CR_ENTRY_POINTS in registry.hpp makes
// them), the one in the caller's mode reading the argument's encoding
// from its own slot (as asinhl.cpp explains).
namespace {
constexpr const invhyp::cr::member<long double>& sinhl_member = invhyp::cr::member_named<long double>("sinhl");
}

extern "C" long double invhyp_cr_sinhl(long double x)
{
    using namespace invhyp::cr::detail;
    return fma_available ? sinhl_entry(x, sinhl_bits_fma) : sinhl_entry(x, sinhl_bits_no_fma);
}

INVHYP_CR_ENTRY_POINT_IN(long double, sinhl, rn, to_nearest)
INVHYP_CR_ENTRY_POINT_IN(long double, sinhl, ru, upward)
INVHYP_CR_ENTRY_POINT_IN(long double, sinhl, rd, downward)
INVHYP_CR_ENTRY_POINT_IN(long double, sinhl, rz, toward_zero)
