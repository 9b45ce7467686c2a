// acoshl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   x = S 2^(e - 63) = x_hi + x_lo split exactly (0 <= x_lo < 2u x_hi), x
//   > 1, u = 2^-53; the pieces and their bounds are those of extended.hpp,
//   the logarithm's those of log_core_extended.hpp.  Each path's bound is
//   also written below as a constant expression of the same terms (the
//   error budgets), against which the radius is checked at compile time
//   and the tests measure.
//
//   1 < x < 2:  y = log1p(w), w = t + sqrt(t (t + 2)), t = x - 1 >= 2^-63:
//         t = t_hi + t_lo exactly and normalised (x_hi - 1 is exact, x_lo
//           below its ulp: Fast2Sum), |t_lo| <= u t_hi;
//         t_hi^2 = s_hi + s_lo exactly; w_lo = 2 t_hi t_lo + s_lo rounded
//           (5u^2 t^2 without FMA, |w_lo| <= 3u t^2 (1 + u)); t_lo^2
//           dropped (u^2 t^2);
//         v_hi + e_v = 2 t_hi + s_hi exactly (Fast2Sum, t < 1), v_lo =
//           e_v + (2 t_lo + w_lo) rounded twice: |2 t_lo + w_lo| <= 1.67u
//           v and |e_v| <= u v_hi, so 1.67u^2 v and 2.67u^2 v; t^2 <= v/3:
//           v_hi + v_lo is within 6.34u^2 v of t (t + 2), |v_lo| <= 2.67u
//           v_hi (1 + 2u);
//         r + delta = square_root_parts(v_hi, v_lo) (lambda = 2.67):
//           within square_root_parts_error(2.67) = 7.4u^2 r of sqrt(v_hi
//           + v_lo), itself within 3.17u^2 r of sqrt(t (t + 2)); |delta|
//           <= square_root_parts_delta(2.67) = 2.34u r (1 + 4u);
//         w_hi + e_w = r + t_hi exactly (Fast2Sum, r > t_hi), w_lo' = e_w
//           + (t_lo + delta) rounded twice (2.34u^2 w and 3.34u^2 w),
//           |w_lo'| <= 3.34u w_hi (1 + 2u);
//       w is within 16.3u^2 w of its value (r <= w).  For w_hi < 2^-9,
//       log1p_extended(w_hi, w_lo') (kappa = 3.35): within 2^-86.02 |y|,
//       plus w's error 16.3u^2 (1 + 2^-9) |y|.  Otherwise z = 1 + w: zh +
//       e = 1 + w_hi exactly (2Sum), zl = e + w_lo' rounded (4.34u^2 z),
//       |zl| <= 4.34u zh (1 + 2u), and z is within 20.7u^2 z of its value;
//       log_extended(zh, zl), zh >= 1 + 2^-9, y >= 2^-9.003.
//
//   2 <= x < 2^32:  y = log(z), z = x + sqrt(x^2 - 1):
//         x_hi^2 = s_hi + s_lo exactly; w_lo = 2 x_hi x_lo + s_lo rounded
//           (9u^2 x^2, |w_lo| <= 5u x^2 (1 + u)); x_lo^2 dropped (4u^2
//           x^2);
//         v_hi + e_v = s_hi - 1 exactly (Fast2Sum, s_hi >= 4), v_lo = e_v
//           + w_lo rounded: x^2 <= 4v/3, so |e_v + w_lo| <= 7.67u v
//           (7.67u^2 v); v_hi + v_lo is within 25u^2 v of x^2 - 1, and
//           |v_lo| <= 7.67u v_hi (1 + 2u);
//         r + delta = square_root_parts(v_hi, v_lo) (lambda = 7.67):
//           within square_root_parts_error(7.67) = 21.4u^2 r of sqrt(v_hi
//           + v_lo), itself within 12.5u^2 r of sqrt(x^2 - 1); |delta| <=
//           4.84u r (1 + 4u);
//         zh + e_z = x_hi + r exactly (Fast2Sum: r = sqrt(v_hi) rounded is
//           at most sqrt(s_hi) rounded, which is x_hi), zl = e_z + (x_lo +
//           delta) rounded twice: |x_lo + delta| <= 2u x + 4.84u r <=
//           3.42u z (r >= 0.866 x), so 3.42u^2 z and 4.42u^2 z, and |zl|
//           <= 4.42u zh (1 + 3u);
//       z is within 24.8u^2 z of x + sqrt(x^2 - 1) (r <= z/2), and y >=
//       acosh(2) > 1.3169.  No quotient and no renormalisation stands
//       between the argument and the logarithm's table index.
//
//   x >= 2^32:  y = log(2x) - w - 3w^2/2 - ..., w = 1/(4x^2) <= 2^-66:
//       log_extended(f, e + 1) of the significand f in [1, 2), with -w
//       added to its low part for x < 2^64, w dropped from 2^64 on, as
//       for asinhl (asinhl.cpp).
//
//   The radius is |hi| 2^-85, which covers each bound and the rounding
//   test's own movement (radius_covers, extended.hpp); the accurate path
//   (accurate.cpp) decides when the test fails.  In a directed mode the
//   evaluation runs in round-to-nearest and MXCSR is restored before the
//   test, which runs on the x87 unit in the caller's mode.  The functions
//   of a fixed mode (_rn, _ru, _rd, _rz) run the test in that mode,
//   switching the x87 unit to it when it is in another.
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

// The error budgets (see the Method), relative to |y|.
constexpr double near_log1p_error = log_budget::log1p_error(3.35) + 16.3 * unit * unit * (1 + 0x1p-9);
constexpr double near_zeta = 4.34 * unit * (1 + 2 * unit);
constexpr log_budget::bound near_log = log_budget::log_error(near_zeta);
constexpr double near_z_error = 20.7 * unit * unit;
constexpr double near_log_error = (near_log.absolute + near_z_error * (1 + near_z_error)) / log_budget::y_min_from_2_9 + near_log.relative;
constexpr double near_error = near_log1p_error > near_log_error ? near_log1p_error : near_log_error;
constexpr double near_parts_log = near_log.mid + near_log.low / log_budget::y_min_from_2_9;
constexpr double near_parts = log_budget::log1p_parts > near_parts_log ? log_budget::log1p_parts : near_parts_log;
static_assert(square_root_parts_error(2.67) <= 7.41 * unit * unit &&
              square_root_parts_delta(2.67) <= 2.34 * unit * (1 + 4 * unit));  // as above
static_assert(radius_covers(radius_factor, near_error, near_parts));

constexpr double middle_zeta = 4.42 * unit * (1 + 3 * unit);
constexpr log_budget::bound middle_log = log_budget::log_error(middle_zeta);
constexpr double middle_y_min = 1.3169;
constexpr double middle_z_error = 24.8 * unit * unit;
constexpr double middle_error =
    (middle_log.absolute + middle_z_error * (1 + middle_z_error)) / middle_y_min + middle_log.relative;
constexpr double middle_parts = middle_log.mid + middle_log.low / middle_y_min;
static_assert(square_root_parts_error(7.67) <= 21.4 * unit * unit &&
              square_root_parts_delta(7.67) <= 4.84 * unit * (1 + 4 * unit));
static_assert(radius_covers(radius_factor, middle_error, middle_parts));

constexpr log_budget::bound large_log = log_budget::log_error(2 * unit);  // |f_lo| < 2u f_hi
constexpr double large_y_min = 22.8;
constexpr double large_error =
    (large_log.absolute + 6 * unit * 0x1p-66 + 1.5 * 0x1p-132 + unit * (large_log.low + 0x1p-66)) / large_y_min +
    large_log.relative;
constexpr double large_parts = large_log.mid + (large_log.low + 0x1p-66) / large_y_min;
static_assert(radius_covers(radius_factor, large_error, large_parts));

INVHYP_CR_INLINE approximation with_radius(const log_extended_value& y, double extra_low)
{
    return {y.hi, y.mid, y.low + extra_low, y.hi * radius_factor};
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_near(dd x)
{
    const dd t = fast_two_sum(x.hi - 1.0, x.lo);  // exact
    const dd s = A::two_sqr(t.hi);
    const double w_lo = A::mul_add(2.0 * t.hi, t.lo, s.lo);
    const dd v = fast_two_sum(2.0 * t.hi, s.hi);
    const root_parts root = square_root_parts<A>(v.hi, v.lo + (2.0 * t.lo + w_lo));
    const dd w = fast_two_sum(root.r, t.hi);
    const double w_low = w.lo + (t.lo + root.delta);
    if (w.hi < log1p_limit) return with_radius(log1p_extended<A>(w.hi, w_low), 0.0);
    const dd z = two_sum(1.0, w.hi);
    return with_radius(log_extended<A, true>(z.hi, z.lo + w_low, 0), 0.0);
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_middle(dd x)
{
    const dd s = A::two_sqr(x.hi);
    const double w_lo = A::mul_add(2.0 * x.hi, x.lo, s.lo);
    const dd v = fast_two_sum(s.hi, -1.0);
    const root_parts root = square_root_parts<A>(v.hi, v.lo + w_lo);
    const dd z = fast_two_sum(x.hi, root.r);
    return with_radius(log_extended<A, true>(z.hi, z.lo + (x.lo + root.delta), 0), 0.0);
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_large(dd f, int e)
{
    const double w = e < w_below ? 0.25 / (f.hi * f.hi) * power_of_two(-2 * e) : 0.0;
    return with_radius(log_extended<A, true>(f.hi, f.lo, e + 1), -w);
}

// The evaluation for x > 1: of x split below 2^32, of the significand
// alone from there.
INVHYP_CR_INLINE dd acoshl_argument(const extended_value& v)
{
    return split(v.e >= large_from ? extended_value{v.significand, 0} : v);
}

template <class A>
INVHYP_CR_INLINE approximation acoshl_evaluate(dd x, int e)
{
    if (e >= large_from) return acoshl_large<A>(x, e);
    return e == 0 ? acoshl_near<A>(x) : acoshl_middle<A>(x);
}

template <class A, class R>
INVHYP_CR_INLINE extended_result acoshl_fast(const extended_bits& b)
{
    const bool nan_or_invalid =
        is_special_or_invalid(b) && !(b.biased == extended_max_biased && b.significand == integer_bit);
    if (nan_or_invalid) [[unlikely]] {
        const long double x = from_bits(b);
        return {true, x + x};
    }
    const bool zero = (b.biased | static_cast<int>(b.significand != 0)) == 0;
    if (b.negative || zero) [[unlikely]] {  // x < 1, -inf included
        errno = EDOM;
        return {true, static_cast<long double>(invalid_nan())};
    }
    if (b.biased == extended_max_biased) return {true, from_bits(b)};  // +inf
    const extended_value v = value_of(b);
    if (v.e < 0) [[unlikely]] {
        errno = EDOM;
        return {true, static_cast<long double>(invalid_nan())};
    }
    if (v.e == 0 && v.significand == integer_bit) return {true, 0.0L};  // acosh(1) = +0
    return evaluate_in_nearest<R>(acoshl_argument(v), 0.0,
                               [e = v.e](dd x) INVHYP_CR_LAMBDA_INLINE { return acoshl_evaluate<A>(x, e); });
}

template <class A, class R>
INVHYP_CR_INLINE long double acoshl_whole(const extended_bits& b)
{
    const extended_result r = acoshl_fast<A, R>(b);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(function::acosh, b, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double acoshl_in(const extended_bits& b, rounding m)
{
    return in_fixed_mode(m, [&b](auto r) INVHYP_CR_LAMBDA_INLINE { return acoshl_whole<A, decltype(r)>(b); });
}

// The two variants from the argument's encoding, passed in registers (see
// bits_of in extended.hpp).
[[gnu::target("fma"), gnu::noinline]] long double acoshl_bits_fma(extended_bits b) { return acoshl_whole<with_fma, callers_rounding>(b); }
[[gnu::noinline]] long double acoshl_bits_no_fma(extended_bits b) { return acoshl_whole<without_fma, callers_rounding>(b); }

template <class A>
INVHYP_CR_INLINE approximation acoshl_approximation(long double x)
{
    const extended_value v = value_of(bits_of(x));
    return acoshl_evaluate<A>(acoshl_argument(v), v.e);
}

}  // namespace

long double acoshl_fma(long double x) { return acoshl_bits_fma(bits_of(x)); }
long double acoshl_no_fma(long double x) { return acoshl_bits_no_fma(bits_of(x)); }
[[gnu::target("fma")]] extended_result acoshl_fast_fma(long double x) { return acoshl_fast<with_fma, callers_rounding>(bits_of(x)); }
extended_result acoshl_fast_no_fma(long double x) { return acoshl_fast<without_fma, callers_rounding>(bits_of(x)); }
[[gnu::target("fma")]] long double acoshl_fma_in(long double x, rounding m) { return acoshl_in<with_fma>(bits_of(x), m); }
long double acoshl_no_fma_in(long double x, rounding m) { return acoshl_in<without_fma>(bits_of(x), m); }
[[gnu::target("fma")]] approximation acoshl_approximation_fma(long double x) { return acoshl_approximation<with_fma>(x); }
approximation acoshl_approximation_no_fma(long double x) { return acoshl_approximation<without_fma>(x); }

const extended_path acoshl_paths[] = {
    {"log1p(t + sqrt(t (t + 2)))", 1.0L, 2.0L, near_error, near_parts},
    {"log(x + sqrt(x^2 - 1))", 2.0L, 0x1p32L, middle_error, middle_parts},
    {"log(2x) - w", 0x1p32L, __builtin_huge_vall(), large_error, large_parts},
};
const std::span<const extended_path> acoshl_path_table = acoshl_paths;

}  // namespace invhyp::cr::detail

// The public functions (as INVHYP_CR_ENTRY_POINTS in registry.hpp makes
// them).  The one in the caller's mode reads the argument's encoding from
// its own slot and passes it on in registers (bits_of, extended.hpp):
// through the registry's variants, which take the argument by value, each
// call would first copy it with the x87 unit (a 10-byte load and store,
// some 1.5 ns a call here).
namespace {
constexpr const invhyp::cr::member<long double>& acoshl_member = invhyp::cr::member_named<long double>("acoshl");
}

extern "C" long double invhyp_cr_acoshl(long double x)
{
    using namespace invhyp::cr::detail;
    const extended_bits b = bits_of(x);
    return fma_available ? acoshl_bits_fma(b) : acoshl_bits_no_fma(b);
}

INVHYP_CR_ENTRY_POINT_IN(long double, acoshl, rn, to_nearest)
INVHYP_CR_ENTRY_POINT_IN(long double, acoshl, ru, upward)
INVHYP_CR_ENTRY_POINT_IN(long double, acoshl, rd, downward)
INVHYP_CR_ENTRY_POINT_IN(long double, acoshl, rz, toward_zero)
