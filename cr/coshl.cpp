// coshl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   cosh is even: the result for x < 0 is that for |x|, positive.  a = |x|
//   = S 2^(e - 63) = a_hi + a_lo split exactly (0 <= a_lo < 2u a_hi), u =
//   2^-53; the exponential's pieces and bound are those of
//   exp_core_extended.hpp, the reciprocal's and the sum's those of
//   hyperbolic_extended.hpp.  Each path's bound is also written below as a
//   constant expression of the same terms (the error budgets), against
//   which the radius is checked at compile time and the tests measure.
//
//   0 < a < 2^-32:  y = 1 + a^2/2 (1 + a^2/12 + ...) lies strictly between
//       1 and 1 + 2^-65: 1 in every mode but upward, 1 + 2^-63 upward.  In
//       the caller's mode this is 1 + 2^-70 on the x87 unit (FE_INEXACT
//       only), which the entry points compute at once; in a fixed mode the
//       mode chooses, and FE_INEXACT is raised apart.
//
//   2^-32 <= a < 32:  E = exp(a) = 2^k (h + l) by exp_extended (|a_hi| <=
//       2^14, |a_lo| <= 2u a_hi), within epsilon = exp_error(32); then U =
//       h + 4^-k/(h + l) (exp_sum, hyperbolic_extended.hpp: one division),
//       and y = 2^(k - 1) U, within exp_sum_error(epsilon) relative: no
//       cancellation (U >= h).  The radius is |hi| 2^-85.
//
//   32 <= a < 11360:  y = 2^(k - 1) (h + l) (1 + E^-2), E^-2 = e^-2a <=
//       e^-64 < 2^-92.33 dropped: epsilon (1 + 2^-92) + 2^-92 relative,
//       |l| <= 914u h (exp_extended's pair, not renormalised).
//       The radius is |hi| 2^-85.
//
//   Scaling (hyperbolic_extended.hpp): below 2^9 the doubles are scaled by
//   2^(k - 1) before the rounding test; from 2^9 on the test rounds U, and
//   the 80-bit result is scaled after it, overflowing by the mode when its
//   exponent passes the format's.  From 11360 on (beyond log(2 LDBL_MAX) =
//   11357.217) every result overflows: overflow_extended, without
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
// Special cases: coshl(+-0) = 1 exactly; coshl(+-inf) = +inf; a NaN is
// returned quiet and an invalid encoding gives the default NaN, both by x
// * x on the x87 unit (FE_INVALID for a signalling NaN and an invalid
// encoding only).  Overflow (|x| beyond about 11357.2, the exact edge
// depending on the mode): +inf or LDBL_MAX as the mode rounds, with
// FE_OVERFLOW, FE_INEXACT and errno ERANGE.
#include "detail_extended.hpp"
#include "exp_core_extended.hpp"
#include "extended.hpp"
#include "hyperbolic_extended.hpp"
#include "registry.hpp"
#include "rounding.hpp"

namespace invhyp::cr::detail {
namespace {

constexpr int tiny_below = -32;        // a < 2^-32: 1 or 1 + 2^-63
constexpr int drop_from = 5;           // a >= 32: E^-2 dropped
constexpr int late_scale_from = 9;     // a >= 2^9: scaled after the test
constexpr int overflow_exponent = 13;  // a >= 2^14 overflows, and from 11360 in [2^13, 2^14)
constexpr double overflow_from = 11360.0;
constexpr int extended_largest_scale = 16381;  // U < 4: U 2^j is finite for j <= 16381
constexpr double radius_factor = 0x1p-85;

// The error budgets (see the Method), relative to y.
constexpr double main_error = exp_sum_error(exp_budget::exp_error(32.0).error);
constexpr double main_parts = exp_sum_parts;
static_assert(radius_covers(radius_factor, main_error, main_parts));

constexpr double dropped = 0x1p-92;  // e^-64
constexpr double drop_error = exp_budget::error_to_x_max * (1 + dropped) + dropped;
constexpr double drop_parts = exp_budget::lo_factor * unit * (1 + 0x1p-40);  // |l| <= 914u h
static_assert(radius_covers(radius_factor, drop_error, drop_parts));

// cosh(a) = 2^j U, j = k - 1, for 2^-32 <= a < 11360.
struct scaled {
    approximation u;
    int j;
};

template <class A>
INVHYP_CR_INLINE scaled coshl_exponential(dd a, int e)
{
    const exp_extended_value y = exp_extended<A>(a.hi, a.lo);
    if (e >= drop_from) return {{y.hi, y.lo, 0.0, y.hi * radius_factor}, y.k - 1};
    return {exp_sum<A, true>(y, radius_factor), y.k - 1};
}

// The evaluation below 2^9, scaled.
template <class A>
INVHYP_CR_INLINE approximation coshl_evaluate(dd a, int e)
{
    const scaled s = coshl_exponential<A>(a, e);
    const double p = power_of_two(s.j);  // -1 <= j < 739: exact products
    return {s.u.hi * p, s.u.mid * p, s.u.low * p, s.u.radius * p};
}

// Whether x is valid with 0 < |x| < 2^-32 (subnormals and pseudo-denormals
// included), where the result is 1 + 2^-70 rounded (see the Method).
INVHYP_CR_INLINE bool tiny_by_arithmetic(const extended_bits& b)
{
    if (b.biased == 0) return b.significand != 0;
    return b.biased < extended_bias + tiny_below && (b.significand & integer_bit) != 0;
}

INVHYP_CR_INLINE long double coshl_tiny()
{
    long double one = 1.0L;
    __asm__("" : "+t"(one));  // computed at run time (in the x87 unit), in the caller's mode
    return one + 0x1p-70L;
}

// The same in mode m, with FE_INEXACT.
INVHYP_CR_INLINE long double coshl_tiny_in(rounding m)
{
    raise_inexact();
    return m == rounding::upward ? 0x1.0000000000000002p0L : 1.0L;
}

// From 2^9 on: the overflow, or the test on U and the scaling after it.
template <class A, class R>
INVHYP_CR_INLINE extended_result coshl_late(const extended_value& v)
{
    if (v.e > overflow_exponent || (v.e == overflow_exponent && split(v).hi >= overflow_from))
        return {true, overflow_extended(false, x87_mode_of<R>())};
    int j = 0;
    const extended_result r = evaluate_in_nearest<R>(split(v), 0.0, [&j](dd a) INVHYP_CR_LAMBDA_INLINE {
        const scaled s = coshl_exponential<A>(a, drop_from);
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
INVHYP_CR_INLINE extended_result coshl_evaluated(const extended_value& v)
{
    return evaluate_in_nearest<R>(split(v), 0.0,
                               [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE { return coshl_evaluate<A>(a, e); });
}

template <class A, class R>
INVHYP_CR_INLINE extended_result coshl_fast(const extended_bits& b)
{
    if (is_special_or_invalid(b)) [[unlikely]] {
        const long double x = from_bits(b);
        return {true, x * x};
    }
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, 1.0L};  // +-0
    const extended_value v = value_of(b);
    if (v.e < tiny_below) {
        if constexpr (is_fixed<R>)
            return {true, coshl_tiny_in(R::mode)};
        else
            return {true, coshl_tiny()};
    }
    if (v.e >= late_scale_from) [[unlikely]]
        return coshl_late<A, R>(v);
    return coshl_evaluated<A, R>(v);
}

// The evaluated range apart, its result returned from where the test
// leaves it on the x87 unit's stack (the merge of coshl_fast's paths
// passes it through memory instead, a 10-byte store and load).
template <class A, class R>
INVHYP_CR_INLINE long double coshl_whole(const extended_bits& b)
{
    if (evaluated_range(b)) [[likely]] {
        const extended_result r = coshl_evaluated<A, R>(value_of(b));
        if (r.decided) [[likely]]
            return r.value;
        return accurate_extended(function::cosh, b, x87_mode_of<R>());
    }
    const extended_result r = coshl_fast<A, R>(b);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(function::cosh, b, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double coshl_in(const extended_bits& b, rounding m)
{
    return in_fixed_mode(m, [&b](auto r) INVHYP_CR_LAMBDA_INLINE { return coshl_whole<A, decltype(r)>(b); });
}

// The two variants from the argument's encoding, passed in registers (see
// bits_of in extended.hpp).
[[gnu::target("fma"), gnu::noinline]] long double coshl_bits_fma(extended_bits b) { return coshl_whole<with_fma, callers_rounding>(b); }
[[gnu::noinline]] long double coshl_bits_no_fma(extended_bits b) { return coshl_whole<without_fma, callers_rounding>(b); }

// The whole function from the argument's slot: the tiny range at once,
// the rest by the variant's code.
INVHYP_CR_INLINE long double coshl_entry(const long double& x, long double (*variant)(extended_bits))
{
    const extended_bits b = bits_of(x);
    if (tiny_by_arithmetic(b)) return coshl_tiny();
    return variant(b);
}

// For the bounds test: |x| in [2^-32, 2^9).
template <class A>
INVHYP_CR_INLINE approximation coshl_approximation(long double x)
{
    const extended_value v = value_of(bits_of(x));
    return coshl_evaluate<A>(split(v), v.e);
}

}  // namespace

long double coshl_fma(long double x) { return coshl_entry(x, coshl_bits_fma); }
long double coshl_no_fma(long double x) { return coshl_entry(x, coshl_bits_no_fma); }
[[gnu::target("fma")]] extended_result coshl_fast_fma(long double x) { return coshl_fast<with_fma, callers_rounding>(bits_of(x)); }
extended_result coshl_fast_no_fma(long double x) { return coshl_fast<without_fma, callers_rounding>(bits_of(x)); }
[[gnu::target("fma")]] long double coshl_fma_in(long double x, rounding m) { return coshl_in<with_fma>(bits_of(x), m); }
long double coshl_no_fma_in(long double x, rounding m) { return coshl_in<without_fma>(bits_of(x), m); }
[[gnu::target("fma")]] approximation coshl_approximation_fma(long double x) { return coshl_approximation<with_fma>(x); }
approximation coshl_approximation_no_fma(long double x) { return coshl_approximation<without_fma>(x); }

// The paths below 2^9, where the approximation is scaled before the test
// (from 2^9 on the same arithmetic feeds a test on U).
const extended_path coshl_paths[] = {
    {"(E + 1/E)/2", 0x1p-32L, 32.0L, main_error, main_parts},
    {"E/2", 32.0L, 0x1p9L, drop_error, drop_parts},
};
const std::span<const extended_path> coshl_path_table = coshl_paths;

}  // namespace invhyp::cr::detail

// The public functions (as INVHYP_CR_ENTRY_POINTS in registry.hpp makes
// them), the one in the caller's mode reading the argument's encoding
// from its own slot (as asinhl.cpp explains).
namespace {
constexpr const invhyp::cr::member<long double>& coshl_member = invhyp::cr::member_named<long double>("coshl");
}

extern "C" long double invhyp_cr_coshl(long double x)
{
    using namespace invhyp::cr::detail;
    return fma_available ? coshl_entry(x, coshl_bits_fma) : coshl_entry(x, coshl_bits_no_fma);
}

INVHYP_CR_ENTRY_POINT_IN(long double, coshl, rn, to_nearest)
INVHYP_CR_ENTRY_POINT_IN(long double, coshl, ru, upward)
INVHYP_CR_ENTRY_POINT_IN(long double, coshl, rd, downward)
INVHYP_CR_ENTRY_POINT_IN(long double, coshl, rz, toward_zero)
