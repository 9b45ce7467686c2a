// asinhl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   asinh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  a = |x| = S 2^(e - 63) = a_hi +
//   a_lo split exactly (0 <= a_lo < 2u a_hi), u = 2^-53; the pieces and
//   their bounds are those of extended.hpp, the logarithm's those of
//   log_core_extended.hpp.  Each path's bound is also written below as a
//   constant expression of the same terms (the error budgets), against
//   which the radius is checked at compile time and the tests measure.
//
//   a < 2^-32:  y = a (1 - a^2/6 + ...) lies strictly between a and its
//       neighbour toward zero, within a^3/6 < 2^-66.5 a of a, below half
//       the spacing under a (at least 2^-65 a, at a power of two): to
//       nearest and away from zero it rounds to a, toward zero to the
//       neighbour.  For 2^-16300 <= a this is a - a 2^-70 on the x87 unit
//       in the caller's mode (a 2^-70 is exact, and lies as a^3/6 does
//       below half the spacing), which raises FE_INEXACT only; the entry
//       points compute it straight from the argument's slot.  Below, and
//       in a fixed mode, tiny_by_bits (extended.cpp) takes the neighbour
//       from the bits and raises FE_UNDERFLOW for a subnormal result.
//
//   2^-32 <= a < 2^-10:  y = a - a^3/6 + 3a^5/40 - 5a^7/112 + 35a^9/1152,
//       the Taylor series, whose terms alternate and decrease: the
//       remainder is below 63 a^11/2816.  odd_series (extended.hpp)
//       evaluates it; |y| >= a (1 - a^2/6): series_error below
//       (2^-93.73).  The radius is |hi| 2^-91.
//
//   2^-10 <= a < 2^32:  y = log(z), z = a + sqrt(a^2 + 1) >= 1 + 2^-10,
//       with every sum left unnormalised where its high part goes on:
//         a_hi^2 = s_hi + s_lo exactly; w_lo = 2 a_hi a_lo + s_lo rounded
//           (once with FMA, twice without: 9u^2 a^2, |w_lo| <= 5u a^2 (1
//           + u)); a_lo^2 dropped (4u^2 a^2);
//         v_hi + e_v = 1 + s_hi exactly (2Sum), v_lo = e_v + w_lo rounded
//           (|e_v| <= u v_hi: 6u^2 v); so v_hi + v_lo is within 19u^2 v
//           of 1 + a^2, and |v_lo| <= 6u v_hi (1 + 2u);
//         r + delta = square_root_parts(v_hi, v_lo) (lambda = 6): within
//           square_root_parts_error(6) = 16u^2 r of sqrt(v_hi + v_lo),
//           which is within 9.5u^2 r of sqrt(1 + a^2); |delta| <= 4u r (1
//           + 4u);
//         zh + e_z = r + a_hi exactly (Fast2Sum: r = sqrt(v_hi) rounded
//           is at least sqrt(s_hi) rounded, which is a_hi), zl = e_z +
//           (a_lo + delta) rounded twice: |a_lo + delta| <= 2u a + 4u r
//           <= 4u z, so 4u^2 z and 5u^2 z, and |zl| <= 5u zh (1 + 3u) <=
//           2^-50.67 zh.
//       In all z = zh + zl is within 34.5u^2 z (1 + 2^-40) of a +
//       sqrt(a^2 + 1) (r <= z), and log_extended(zh, zl) is within
//       log_error(5u (1 + 3u)) of log(zh + zl): relative to |y| >=
//       asinh(2^-10) >= 2^-10 (1 - 2^-20), its absolute terms and z's
//       error give middle_error below (2^-88.82).  zh >= 1 + 2^-10
//       (a >= 2^-10), and |mid| + |low| <= 10.9u |y| + 2^-49.99 / 2^-10.
//       No quotient and no renormalisation stands between the argument
//       and the logarithm's table index: the chain is a_hi, s_hi, v_hi,
//       r, zh.
//
//   a >= 2^32:  y = log(2a) + w - 3w^2/2 + ..., w = 1/(4a^2) <= 2^-66:
//       log_extended(f, e + 1) of the significand f = S 2^-63 in [1, 2)
//       (split exactly, |f_lo| < 2u f_hi), with w added to its low part
//       for a < 2^64: w is 0.25 / (f_hi f_hi) 2^-2e, within 6u w <=
//       2^-116.4 (f_hi's truncation, two roundings) and the series' next
//       term 3w^2/2 <= 2^-130.4, the addition's rounding u (2^-49.99 +
//       2^-66); from 2^64 on w <= 2^-130 is dropped.  y >= log(2^33) >
//       22.8: large_error below (2^-99.89).
//
//   The radius is |hi| 2^-85 (2^-91 for the series), which covers each
//   bound and the rounding test's own movement (radius_covers,
//   extended.hpp); when the test fails (about once in a million random
//   arguments), the accurate path (accurate.cpp) decides.  In a directed
//   mode the evaluation runs in round-to-nearest and MXCSR is restored
//   before the test, which runs on the x87 unit in the caller's mode.  The
//   functions of a fixed mode (_rn, _ru, _rd, _rz) run the test in that
//   mode, switching the x87 unit to it when it is in another.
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
constexpr int large_from = 32;         // a >= 2^32: log(2a) + w
constexpr int w_below = 64;            // a >= 2^64: w dropped
constexpr double radius_factor = 0x1p-85;
constexpr double series_radius_factor = 0x1p-91;

// The error budgets (see the Method), relative to |y|.
constexpr double series_a_max = 0x1p-10;
constexpr double series_c2 = 3.0 / 40;
constexpr double series_error =
    (odd_series_error(series_c2, series_a_max) + 63.0 / 2816 * power(series_a_max, 10)) / (1 - series_a_max * series_a_max / 6);
constexpr double series_parts = odd_series_parts(series_c2, series_a_max) / (1 - series_a_max * series_a_max / 6);
static_assert(radius_covers(series_radius_factor, series_error, series_parts));

constexpr double middle_zeta = 5 * unit * (1 + 3 * unit);  // |zl| <= middle_zeta zh
constexpr log_budget::bound middle_log = log_budget::log_error(middle_zeta);
constexpr double middle_y_min = 0x1p-10 * (1 - 0x1p-20);
constexpr double middle_z_error = 34.5 * unit * unit * (1 + 0x1p-40);
constexpr double middle_error =
    (middle_log.absolute + middle_z_error * (1 + middle_z_error)) / middle_y_min + middle_log.relative;
constexpr double middle_parts = middle_log.mid + middle_log.low / middle_y_min;
static_assert(radius_covers(radius_factor, middle_error, middle_parts));

constexpr log_budget::bound large_log = log_budget::log_error(2 * unit);  // |f_lo| < 2u f_hi
constexpr double large_y_min = 22.8;
constexpr double large_error =
    (large_log.absolute + 6 * unit * 0x1p-66 + 1.5 * 0x1p-132 + unit * (large_log.low + 0x1p-66)) / large_y_min +
    large_log.relative;
constexpr double large_parts = large_log.mid + (large_log.low + 0x1p-66) / large_y_min;
static_assert(radius_covers(radius_factor, large_error, large_parts));

template <class A>
INVHYP_CR_INLINE approximation asinhl_series(dd a)
{
    constexpr odd_series_coefficients c = {
        -0x1.5555555555555p-3,  // -1/6 = c1_hi + c1_lo
        -0x1.5555555555555p-57,
        0x1.3333333333333p-4,   // 3/40
        -0x1.6db6db6db6db7p-5,  // -5/112
        0x1.f1c71c71c71c7p-6,   // 35/1152
        -0.5,                   // 3 c1
        0.375,                  // 5 c2
    };
    return odd_series<A>(a, c, series_radius_factor);
}

template <class A>
INVHYP_CR_INLINE approximation asinhl_middle(dd a)
{
    const dd s = A::two_sqr(a.hi);
    const double w_lo = A::mul_add(2.0 * a.hi, a.lo, s.lo);
    const dd v = two_sum(1.0, s.hi);
    const root_parts root = square_root_parts<A>(v.hi, v.lo + w_lo);
    const dd z = fast_two_sum(root.r, a.hi);
    const log_extended_value y = log_extended<A, true>(z.hi, z.lo + (a.lo + root.delta), 0);
    return {y.hi, y.mid, y.low, y.hi * radius_factor};
}

// f = the significand in [1, 2), a = f 2^e.
template <class A>
INVHYP_CR_INLINE approximation asinhl_large(dd f, int e)
{
    const double w = e < w_below ? 0.25 / (f.hi * f.hi) * power_of_two(-2 * e) : 0.0;
    const log_extended_value y = log_extended<A, true>(f.hi, f.lo, e + 1);
    return {y.hi, y.mid, y.low + w, y.hi * radius_factor};
}

// The evaluation for 2^-32 <= a: of a split (asinhl_argument) below 2^32,
// of the significand alone from there.
INVHYP_CR_INLINE dd asinhl_argument(const extended_value& v)
{
    return split(v.e >= large_from ? extended_value{v.significand, 0} : v);
}

template <class A>
INVHYP_CR_INLINE approximation asinhl_evaluate(dd a, int e)
{
    if (e >= large_from) return asinhl_large<A>(a, e);
    return e < series_below ? asinhl_series<A>(a) : asinhl_middle<A>(a);
}

// Whether x is valid with 2^-16300 <= |x| < 2^-32, where the result is
// x - x 2^-70 rounded (see the Method).
INVHYP_CR_INLINE bool tiny_by_arithmetic(const extended_bits& b)
{
    constexpr int least = extended_bias + by_bits_below;
    return static_cast<unsigned>(b.biased - least) < static_cast<unsigned>(tiny_below - by_bits_below) &&
           (b.significand & integer_bit) != 0;
}

INVHYP_CR_INLINE long double asinhl_tiny(long double x) { return x - x * 0x1p-70L; }

template <class A, class R>
INVHYP_CR_INLINE extended_result asinhl_fast(const extended_bits& b)
{
    if (is_special_or_invalid(b)) [[unlikely]] {
        const long double x = from_bits(b);
        return {true, x + x};
    }
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, from_bits(b)};  // +-0
    const extended_value v = value_of(b);
    if (v.e < tiny_below) {
        if (is_fixed<R> || v.e < by_bits_below) return {true, tiny_by_bits(function::asinh, b, x87_mode_of<R>())};
        return {true, asinhl_tiny(from_bits(b))};
    }
    const double sign = b.negative ? -0.0 : 0.0;
    return evaluate_in_nearest<R>(asinhl_argument(v), sign,
                               [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE { return asinhl_evaluate<A>(a, e); });
}

template <class A, class R>
INVHYP_CR_INLINE long double asinhl_whole(const extended_bits& b)
{
    const extended_result r = asinhl_fast<A, R>(b);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(function::asinh, b, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double asinhl_in(const extended_bits& b, rounding m)
{
    return in_fixed_mode(m, [&b](auto r) INVHYP_CR_LAMBDA_INLINE { return asinhl_whole<A, decltype(r)>(b); });
}

// The two variants from the argument's encoding, passed in registers (see
// bits_of in extended.hpp).
[[gnu::target("fma"), gnu::noinline]] long double asinhl_bits_fma(extended_bits b) { return asinhl_whole<with_fma, callers_rounding>(b); }
[[gnu::noinline]] long double asinhl_bits_no_fma(extended_bits b) { return asinhl_whole<without_fma, callers_rounding>(b); }

// The whole function from the argument's slot: the tiny range at once,
// the rest by the variant's code.
INVHYP_CR_INLINE long double asinhl_entry(const long double& x, long double (*variant)(extended_bits))
{
    const extended_bits b = bits_of(x);
    if (tiny_by_arithmetic(b)) return asinhl_tiny(x);
    return variant(b);
}

template <class A>
INVHYP_CR_INLINE approximation asinhl_approximation(long double x)
{
    const extended_bits b = bits_of(x);
    const extended_value v = value_of(b);
    return with_sign(asinhl_evaluate<A>(asinhl_argument(v), v.e), b.negative ? -0.0 : 0.0);
}

}  // namespace

long double asinhl_fma(long double x) { return asinhl_entry(x, asinhl_bits_fma); }
long double asinhl_no_fma(long double x) { return asinhl_entry(x, asinhl_bits_no_fma); }
[[gnu::target("fma")]] extended_result asinhl_fast_fma(long double x) { return asinhl_fast<with_fma, callers_rounding>(bits_of(x)); }
extended_result asinhl_fast_no_fma(long double x) { return asinhl_fast<without_fma, callers_rounding>(bits_of(x)); }
[[gnu::target("fma")]] long double asinhl_fma_in(long double x, rounding m) { return asinhl_in<with_fma>(bits_of(x), m); }
long double asinhl_no_fma_in(long double x, rounding m) { return asinhl_in<without_fma>(bits_of(x), m); }
[[gnu::target("fma")]] approximation asinhl_approximation_fma(long double x) { return asinhl_approximation<with_fma>(x); }
approximation asinhl_approximation_no_fma(long double x) { return asinhl_approximation<without_fma>(x); }

const extended_path asinhl_paths[] = {
    {"series", 0x1p-32L, 0x1p-10L, series_error, series_parts},
    {"log(a + sqrt(a^2 + 1))", 0x1p-10L, 0x1p32L, middle_error, middle_parts},
    {"log(2a) + w", 0x1p32L, __builtin_huge_vall(), large_error, large_parts},
};
const std::span<const extended_path> asinhl_path_table = asinhl_paths;

}  // namespace invhyp::cr::detail

// The public functions (as INVHYP_CR_ENTRY_POINTS in registry.hpp makes
// them).  The one in the caller's mode reads the argument's encoding from
// its own slot and passes it on in registers (bits_of, extended.hpp):
// through the registry's variants, which take the argument by value, each
// call would first copy it with the x87 unit (a 10-byte load and store,
// some 1.5 ns a call here).
namespace {
constexpr const invhyp::cr::member<long double>& asinhl_member = invhyp::cr::member_named<long double>("asinhl");
}

extern "C" long double invhyp_cr_asinhl(long double x)
{
    using namespace invhyp::cr::detail;
    return fma_available ? asinhl_entry(x, asinhl_bits_fma) : asinhl_entry(x, asinhl_bits_no_fma);
}

INVHYP_CR_ENTRY_POINT_IN(long double, asinhl, rn, to_nearest)
INVHYP_CR_ENTRY_POINT_IN(long double, asinhl, ru, upward)
INVHYP_CR_ENTRY_POINT_IN(long double, asinhl, rd, downward)
INVHYP_CR_ENTRY_POINT_IN(long double, asinhl, rz, toward_zero)
