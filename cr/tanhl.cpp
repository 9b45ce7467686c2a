// tanhl, correctly rounded in every rounding mode, for the 80-bit format.
//
// Method
//
//   tanh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  a = |x| = S 2^(e - 63) = a_hi +
//   a_lo split exactly (0 <= a_lo < 2u a_hi), u = 2^-53; the exponential's
//   pieces and bound are those of exp_core_extended.hpp, the reciprocal's
//   those of hyperbolic_extended.hpp.  Each path's bound is also written
//   below as a constant expression of the same terms (the error budgets),
//   against which the radius is checked at compile time and the tests
//   measure.
//
//   a < 2^-32:  y = a (1 - a^2/3 + ...) lies strictly between a and its
//       neighbour toward zero, within a^3/3 < 2^-65.5 a of a, below half
//       the spacing under a (at least 2^-65 a, at a power of two): to
//       nearest and away from zero it rounds to a, toward zero to the
//       neighbour.  For 2^-16300 <= a this is a - a 2^-70 on the x87 unit
//       in the caller's mode (FE_INEXACT only), which the entry points
//       compute at once.  Below, and in a fixed mode, tiny_by_bits
//       (extended.cpp) takes the neighbour from the bits and raises
//       FE_UNDERFLOW for a subnormal result.
//
//   2^-32 <= a < 2^-10:  y = a - a^3/3 + 2a^5/15 - 17a^7/315 + 62a^9/2835,
//       the Taylor series.  Its coefficients are 4^n (4^n - 1) |B_2n| /
//       (2n)! = 2 zeta(2n) (1 - 4^-n) (2/pi)^2n in magnitude (the
//       Bernoulli numbers' bound), below 0.01 from a^11 on and decreasing:
//       the remainder is below a^11/(1 - a^2).  odd_series (extended.hpp)
//       evaluates it; |y| >= a (1 - a^2/3).  The radius is |hi| 2^-91.
//
//   2^-10 <= a < 1/2:  E2 = exp(2a) = 2^k (h + l) by exp_extended (2a_hi
//       and 2a_lo are exact), within epsilon = exp_error(2 a_max), |l| <=
//       lambda_E u h (lambda_E = lo_factor, 914: the pair is not
//       renormalised, so that the division starts from h), and with t =
//       2^-k (exact, k <= 67), y = (h + l - t) / (h + l + t):
//         h' + l' = h + l exactly (Fast2Sum, |l'| <= u h', beside the
//           division), and with h', l' for h, l:
//         n_hi + n_e = h - t exactly (2Sum), n_lo = n_e + l rounded: N =
//           h + l - t within u^2 (1 + K) (1 + 2u) N, K = h/N <= (1 +
//           2^-40) / (1 - e^-2a) (no cancellation for large a; for small
//           a the relative size of l grows as 1/(2a)), |n_lo| <= lambda_n
//           u N, lambda_n = ((1 + uK)(1 + u) + K)(1 + u);
//         d_hi + d_e = h + t exactly, d_lo = d_e + l rounded, from
//           exp_extended's own h and l: |d_lo| <= lambda_D u d_hi, lambda_D
//           = (1 + lambda_E)(1 + 2^-40), and D within lambda_D u^2 D;
//         r0 + r1 = 1/(d_hi + d_lo) by reciprocal_wide
//           (hyperbolic_extended.hpp, lambda = lambda_D): the one
//           division;
//         y = (n_hi + n_lo)(r0 + r1): n_hi r0 = q_hi + p_lo exactly
//           (two_prod), q_lo = n_hi r1 + (n_lo r0 + p_lo) by two
//           multiply-adds (one rounding each with FMA, two without: at
//           most u^2 (2 lambda_n + 1) and u |n_hi r1| + u |q_lo|), n_lo r1
//           dropped (lambda_n u |r1| D, |r1| D <= reciprocal_wide_low).
//       A relative error eta of E2 moves y by at most eta/(1 - eta) /
//       sinh(2a) <= eta/(1 - eta)/(2a) relative (the derivative of (E -
//       1)/(E + 1) is 2/(E + 1)^2): below 2^-92.8 times 512 from 2^-10
//       (radius |hi| 2^-81) and times 16 from 2^-5 (radius |hi| 2^-85);
//       the arithmetic's share is quotient_error below.
//
//   1/2 <= a < 23:  y = 1 - 2t/(h + l + t), with no cancellation (y >=
//       tanh(1/2) > 0.46, 2t/D = 1 - y <= 0.54): D = d_hi + d_lo and r0 +
//       r1 = 1/D as above, d_hi + d_e = h + t by Fast2Sum here (E2 >= e
//       and h < 2.001 give k >= 1, so t <= 1/2 < h), w0 + w1 = 2t (r0 +
//       r1) exactly (scalings), and 1 - w0 = hi + mid exactly (Fast2Sum:
//       w0 < 1), low = -w1.  The arithmetic errs by D's lambda_D u^2 and
//       the reciprocal's reciprocal_wide_error(lambda_D), relative to 1 -
//       y, so by (1 - y)/y <= 0.54/0.46 times them relative to y; E2's
//       relative error eta moves y by at most eta/(1 - eta)/sinh(2a) <=
//       eta/(1 - eta) relative.  |mid| <= u hi, |low| <= 0.54/0.46
//       reciprocal_wide_low(lambda_D) y.  One division; no product of the
//       numerator.
//
//   a >= 23:  0 < 1 - y = 2/(e^2a + 1) < 2 e^-46 < 2^-65.3, so y lies in
//       (1 - 2^-65, 1): 1 in every mode but toward zero and downward, which
//       give 1 - 2^-64.  In the caller's mode this is 1 - 2^-100 (with x's
//       sign) on the x87 unit, FE_INEXACT only; in a fixed mode the mode
//       chooses, and FE_INEXACT is raised apart.  The entry points compute
//       it straight from the argument's slot.
//
//   The radius covers each bound and the rounding test's own movement
//   (radius_covers, extended_budget.hpp); when the test fails the accurate
//   path (accurate.cpp) decides.  In a directed mode the evaluation runs
//   in round-to-nearest and MXCSR is restored before the test, which runs
//   on the x87 unit in the caller's mode.  The functions of a fixed mode
//   (_rn, _ru, _rd, _rz) run the test in that mode, switching the x87 unit
//   to it when it is in another.
//
// Special cases: tanhl(+-0) = +-0 exactly; tanhl(+-inf) = +-1 exactly, no
// flag; a NaN is returned quiet and an invalid encoding gives the default
// NaN, both by x + x on the x87 unit (FE_INVALID for a signalling NaN and
// an invalid encoding only).  No errno: tanh has no domain or range error.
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
constexpr int close_below = -5;        // a < 2^-5: E2 - 1 cancels most
constexpr int complement_from = -1;    // a >= 1/2: 1 - 2t/D
constexpr double one_from = 23.0;      // a >= 23: y within 2^-65 of 1
constexpr int one_exponent = 4;        // 23 lies in [2^4, 2^5)
constexpr double radius_factor = 0x1p-85;
constexpr double close_radius_factor = 0x1p-81;
constexpr double series_radius_factor = 0x1p-91;

// The error budgets (see the Method), relative to |y|.
constexpr double series_a_max = 0x1p-10;
constexpr double series_shrink = 1 - series_a_max * series_a_max / 3;  // |y| >= a series_shrink
constexpr double series_error =
    (odd_series_error(2.0 / 15, series_a_max) + power(series_a_max, 10) / (1 - series_a_max * series_a_max)) / series_shrink;
constexpr double series_parts = odd_series_parts(2.0 / 15, series_a_max) / series_shrink;
static_assert(radius_covers(series_radius_factor, series_error, series_parts));

// The quotient's arithmetic for a >= a_min, relative to y.
constexpr double slack = 1 + 0x1p-40;  // ratios such as n_hi / N, r0 D: within 2^-43 of 1
constexpr double quotient_k(double a_min) { return slack * one_over_one_minus_exp_minus(2 * a_min); }
constexpr double quotient_lambda_n(double a_min)
{
    const double k = quotient_k(a_min);
    return ((1 + unit * k) * (1 + unit) + k) * (1 + unit);
}
// D = d_hi + d_lo: |d_lo| <= lambda_d u d_hi, and D's error.
constexpr double lambda_d = (1 + exp_budget::lo_factor) * slack;
constexpr double d_error = lambda_d * unit * unit * slack;
constexpr double quotient_error(double a_min)
{
    const double k = quotient_k(a_min);
    const double lambda_n = quotient_lambda_n(a_min);
    const double r_low = reciprocal_wide_low(lambda_d);
    const double q_lo = ((1 + lambda_n) * unit + r_low) * slack * slack;
    const double n_error = unit * unit * (1 + k) * (1 + 2 * unit);
    const double dropped = lambda_n * unit * r_low * slack;
    const double inner = unit * unit * (2 * lambda_n + 1) * slack * slack;
    const double outer = unit * r_low * slack + unit * q_lo * slack;
    return (n_error + d_error * (1 + 4 * unit) + reciprocal_wide_error(lambda_d) + dropped + inner + outer) * slack;
}
constexpr double quotient_parts(double a_min)
{
    return ((1 + quotient_lambda_n(a_min)) * unit + reciprocal_wide_low(lambda_d)) * slack * slack;
}
// The whole error of a path from a_min, with 2a below two_a_max.
constexpr double quotient_path_error(double a_min, double two_a_max)
{
    const double epsilon = exp_budget::exp_error(two_a_max).error;
    return epsilon / (1 - epsilon) / (2 * a_min) * (1 + quotient_error(a_min)) + quotient_error(a_min);
}

constexpr double close_error = quotient_path_error(0x1p-10, 0x1p-4);
constexpr double close_parts = quotient_parts(0x1p-10);
static_assert(radius_covers(close_radius_factor, close_error, close_parts));

constexpr double main_error = quotient_path_error(0x1p-5, 1.0);
constexpr double main_parts = quotient_parts(0x1p-5);
static_assert(radius_covers(radius_factor, main_error, main_parts));

constexpr double complement_ratio = 0.54 / 0.46;  // (1 - y)/y for a >= 1/2
constexpr double complement_epsilon = exp_budget::exp_error(2 * one_from).error;
constexpr double complement_error =
    complement_epsilon / (1 - complement_epsilon) * (1 + 0x1p-40) +
    complement_ratio * (d_error * (1 + 4 * unit) + reciprocal_wide_error(lambda_d)) * slack;
constexpr double complement_parts = unit * (1 + complement_error) + complement_ratio * reciprocal_wide_low(lambda_d) * slack;
static_assert(radius_covers(radius_factor, complement_error, complement_parts));

template <class A>
INVHYP_CR_INLINE approximation tanhl_series(dd a)
{
    constexpr odd_series_coefficients c = {
        -0x1.5555555555555p-2,  // -1/3 = c1_hi + c1_lo
        -0x1.5555555555555p-56,
        0x1.1111111111111p-3,   // 2/15
        -0x1.ba1ba1ba1ba1cp-5,  // -17/315
        0x1.664f4882c10fap-6,   // 62/2835
        -1.0,                   // 3 c1
        0x1.5555555555555p-1,   // 5 c2 = 2/3
    };
    return odd_series<A>(a, c, series_radius_factor);
}

template <class A>
INVHYP_CR_INLINE approximation tanhl_quotient(dd a, int e)
{
    const exp_extended_value y = exp_extended<A>(2.0 * a.hi, 2.0 * a.lo);  // exact doublings
    const double t = power_of_two(-y.k);
    const dd d = two_sum(y.hi, t);
    const dd r = reciprocal_wide<A>(d.hi, d.lo + y.lo);
    const dd y_n = fast_two_sum(y.hi, y.lo);  // renormalised for the numerator
    const dd n = two_sum(y_n.hi, -t);
    const double n_lo = n.lo + y_n.lo;
    const dd p = A::two_prod(n.hi, r.hi);
    const double q_lo = A::mul_add(n.hi, r.lo, A::mul_add(n_lo, r.hi, p.lo));
    return {p.hi, q_lo, 0.0, p.hi * (e < close_below ? close_radius_factor : radius_factor)};
}

template <class A>
INVHYP_CR_INLINE approximation tanhl_complement(dd a)
{
    const exp_extended_value y = exp_extended<A>(2.0 * a.hi, 2.0 * a.lo);  // exact doublings
    const double two_t = power_of_two(1 - y.k);
    const dd d = fast_two_sum(y.hi, 0.5 * two_t);  // k >= 1: t <= 1/2 < h
    const dd r = reciprocal_wide<A>(d.hi, d.lo + y.lo);
    const dd top = fast_two_sum(1.0, -(two_t * r.hi));  // the products are exact
    return {top.hi, top.lo, -(two_t * r.lo), top.hi * radius_factor};
}

template <class A>
INVHYP_CR_INLINE approximation tanhl_evaluate(dd a, int e)
{
    if (e < series_below) return tanhl_series<A>(a);
    return e < complement_from ? tanhl_quotient<A>(a, e) : tanhl_complement<A>(a);
}

// Whether x is valid with 2^-16300 <= |x| < 2^-32, where the result is
// x - x 2^-70 rounded (see the Method).
INVHYP_CR_INLINE bool tiny_by_arithmetic(const extended_bits& b)
{
    constexpr int least = extended_bias + by_bits_below;
    return static_cast<unsigned>(b.biased - least) < static_cast<unsigned>(tiny_below - by_bits_below) &&
           (b.significand & integer_bit) != 0;
}

INVHYP_CR_INLINE long double tanhl_tiny(long double x) { return x - x * 0x1p-70L; }

// +-1, and its neighbour toward zero as the mode rounds a value within
// 2^-65 of it (see the Method).
INVHYP_CR_INLINE long double tanhl_one(bool negative)
{
    long double one = negative ? -1.0L : 1.0L;
    __asm__("" : "+t"(one));  // computed at run time (in the x87 unit), in the caller's mode
    return one - one * 0x1p-100L;
}

INVHYP_CR_INLINE long double tanhl_one_in(bool negative, rounding m)
{
    raise_inexact();
    const long double magnitude = direction_of(m, negative) == direction::down ? 0x1.fffffffffffffffep-1L : 1.0L;
    return negative ? -magnitude : magnitude;
}

// Whether b encodes a valid x with 2^-32 <= |x| < 23: the evaluated
// range (23 = 0xb8 2^-3).
INVHYP_CR_INLINE bool evaluated_range(const extended_bits& b)
{
    constexpr int least = extended_bias + tiny_below;
    constexpr std::uint64_t one_from_significand = std::uint64_t{0xb8} << 56;
    static_assert(one_from == 0x1.7p4 && one_exponent == 4);
    const bool below_one_exponent = static_cast<unsigned>(b.biased - least) < static_cast<unsigned>(one_exponent - tiny_below);
    const bool below_one_from = b.biased == extended_bias + one_exponent && b.significand < one_from_significand;
    return (below_one_exponent || below_one_from) && (b.significand & integer_bit) != 0;
}

template <class A, class R>
INVHYP_CR_INLINE extended_result tanhl_evaluated(const extended_bits& b, const extended_value& v)
{
    const double sign = b.negative ? -0.0 : 0.0;
    return evaluate_in_nearest<R>(split(v), sign,
                               [e = v.e](dd a) INVHYP_CR_LAMBDA_INLINE { return tanhl_evaluate<A>(a, e); });
}

template <class A, class R>
INVHYP_CR_INLINE extended_result tanhl_fast(const extended_bits& b)
{
    if (is_special_or_invalid(b)) [[unlikely]] {
        if (b.biased == extended_max_biased && b.significand == integer_bit)
            return {true, b.negative ? -1.0L : 1.0L};  // +-inf
        const long double x = from_bits(b);
        return {true, x + x};
    }
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {true, from_bits(b)};  // +-0
    const extended_value v = value_of(b);
    if (v.e < tiny_below) {
        if (is_fixed<R> || v.e < by_bits_below) return {true, tiny_by_bits(function::tanh, b, x87_mode_of<R>())};
        return {true, tanhl_tiny(from_bits(b))};
    }
    if (v.e >= one_exponent && (v.e > one_exponent || split(v).hi >= one_from)) {
        if constexpr (is_fixed<R>)
            return {true, tanhl_one_in(b.negative, R::mode)};
        else
            return {true, tanhl_one(b.negative)};
    }
    return tanhl_evaluated<A, R>(b, v);
}

// The evaluated range apart, its result returned from where the test
// leaves it on the x87 unit's stack (the merge of tanhl_fast's paths
// passes it through memory instead, a 10-byte store and load).
template <class A, class R>
INVHYP_CR_INLINE long double tanhl_whole(const extended_bits& b)
{
    if (evaluated_range(b)) [[likely]] {
        const extended_result r = tanhl_evaluated<A, R>(b, value_of(b));
        if (r.decided) [[likely]]
            return r.value;
        return accurate_extended(function::tanh, b, x87_mode_of<R>());
    }
    const extended_result r = tanhl_fast<A, R>(b);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_extended(function::tanh, b, x87_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE long double tanhl_in(const extended_bits& b, rounding m)
{
    return in_fixed_mode(m, [&b](auto r) INVHYP_CR_LAMBDA_INLINE { return tanhl_whole<A, decltype(r)>(b); });
}

// The two variants from the argument's encoding, passed in registers (see
// bits_of in extended.hpp).
[[gnu::target("fma"), gnu::noinline]] long double tanhl_bits_fma(extended_bits b) { return tanhl_whole<with_fma, callers_rounding>(b); }
[[gnu::noinline]] long double tanhl_bits_no_fma(extended_bits b) { return tanhl_whole<without_fma, callers_rounding>(b); }

// Whether x is valid and finite with 23 <= |x|, where the result is +-1
// or its neighbour (see the Method): 23 = 0xb8 2^-3, and every exponent
// from 2^5 on.
INVHYP_CR_INLINE bool one_by_arithmetic(const extended_bits& b)
{
    constexpr std::uint64_t one_from_significand = std::uint64_t{0xb8} << 56;
    static_assert(one_from == 0x1.7p4 && one_exponent == 4);
    const bool large = b.biased > extended_bias + one_exponent ||
                       (b.biased == extended_bias + one_exponent && b.significand >= one_from_significand);
    return large && b.biased < extended_max_biased && (b.significand & integer_bit) != 0;
}

// The whole function from the argument's slot: the tiny range and the
// range of +-1 at once, the rest by the variant's code.
INVHYP_CR_INLINE long double tanhl_entry(const long double& x, long double (*variant)(extended_bits))
{
    const extended_bits b = bits_of(x);
    if (tiny_by_arithmetic(b)) return tanhl_tiny(x);
    if (one_by_arithmetic(b)) return tanhl_one(b.negative);
    return variant(b);
}

// For the bounds test: |x| in [2^-32, 23).
template <class A>
INVHYP_CR_INLINE approximation tanhl_approximation(long double x)
{
    const extended_bits b = bits_of(x);
    const extended_value v = value_of(b);
    return with_sign(tanhl_evaluate<A>(split(v), v.e), b.negative ? -0.0 : 0.0);
}

}  // namespace

long double tanhl_fma(long double x) { return tanhl_entry(x, tanhl_bits_fma); }
long double tanhl_no_fma(long double x) { return tanhl_entry(x, tanhl_bits_no_fma); }
[[gnu::target("fma")]] extended_result tanhl_fast_fma(long double x) { return tanhl_fast<with_fma, callers_rounding>(bits_of(x)); }
extended_result tanhl_fast_no_fma(long double x) { return tanhl_fast<without_fma, callers_rounding>(bits_of(x)); }
[[gnu::target("fma")]] long double tanhl_fma_in(long double x, rounding m) { return tanhl_in<with_fma>(bits_of(x), m); }
long double tanhl_no_fma_in(long double x, rounding m) { return tanhl_in<without_fma>(bits_of(x), m); }
[[gnu::target("fma")]] approximation tanhl_approximation_fma(long double x) { return tanhl_approximation<with_fma>(x); }
approximation tanhl_approximation_no_fma(long double x) { return tanhl_approximation<without_fma>(x); }

const extended_path tanhl_paths[] = {
    {"series", 0x1p-32L, 0x1p-10L, series_error, series_parts},
    {"(E2 - 1)/(E2 + 1), cancelling", 0x1p-10L, 0x1p-5L, close_error, close_parts},
    {"(E2 - 1)/(E2 + 1)", 0x1p-5L, 0.5L, main_error, main_parts},
    {"1 - 2/(E2 + 1)", 0.5L, 23.0L, complement_error, complement_parts},
};
const std::span<const extended_path> tanhl_path_table = tanhl_paths;

}  // namespace invhyp::cr::detail

// The public functions (as INVHYP_CR_ENTRY_POINTS in registry.hpp makes
// them), the one in the caller's mode reading the argument's encoding
// from its own slot (as asinhl.cpp explains).
namespace {
constexpr const invhyp::cr::member<long double>& tanhl_member = invhyp::cr::member_named<long double>("tanhl");
}

extern "C" long double invhyp_cr_tanhl(long double x)
{
    using namespace invhyp::cr::detail;
    return fma_available ? tanhl_entry(x, tanhl_bits_fma) : tanhl_entry(x, tanhl_bits_no_fma);
}

INVHYP_CR_ENTRY_POINT_IN(long double, tanhl, rn, to_nearest)
INVHYP_CR_ENTRY_POINT_IN(long double, tanhl, ru, upward)
INVHYP_CR_ENTRY_POINT_IN(long double, tanhl, rd, downward)
INVHYP_CR_ENTRY_POINT_IN(long double, tanhl, rz, toward_zero)
