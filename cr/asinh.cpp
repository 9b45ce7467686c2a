// asinh, correctly rounded in every rounding mode.
//
// Method
//
//   asinh is odd: the result for x < 0 is the negation of that for |x|,
//   rounded in the caller's mode (the sign is applied before the last
//   rounding).  With a = |x|, y = asinh(a), u = 2^-53, U = 2^-71:
//
//   a < 2^-26:  y = a (1 - a^2/6 + 3a^4/40 - ...) lies strictly between a
//       and its neighbour toward zero, within a^3/6 of a, which is below
//       ulp(a)/3 (half the spacing below a is ulp(a)/2) and, at a power of
//       two, below ulp(a)/24 (half the spacing below is ulp(a)/4): to
//       nearest and away from zero it rounds to a, toward zero to the
//       neighbour.  For 2^-960 <= a this is a - a 2^-60 in the caller's
//       mode (a 2^-60 is exact, and lies as a^3/6 does between a and the
//       midpoint below), which raises FE_INEXACT only.  Below 2^-960, and
//       in a fixed mode, the neighbour is taken from the bits, by the mode
//       (read from MXCSR, or the fixed one), and FE_UNDERFLOW is raised
//       when the result is below 2^-1022, FE_INEXACT otherwise.
//
//   2^-26 <= a < 2^-9:  y = a + a^3 P(v), v = a^2, P(v) = -1/6 + 3v/40 -
//       5v^2/112, the Taylor series (coefficients rounded to nearest); its
//       terms alternate and decrease (v < 2^-18), so the truncation is
//       below 35 v^4 a / 1152 <= 2^-77.04 a.  hi = a, mid = 0 and low =
//       (a v) P(v) with v, a v and the product rounded and P by Horner's
//       scheme (its last rounding and that of -1/6 dominate): low errs by
//       at most 5u |low| <= 5u 2^-20.58 a = 0.833 U a.  In all 0.85 U |y|.
//
//   2^-9 <= a < 2^8:  y = log(z), z = a + sqrt(a^2 + 1), in double-double:
//         a^2 = s_hi + s_lo exactly; 1 + s_hi = v_hi + e exactly (2Sum, or
//         from a = 3/4 on Fast2Sum with the larger of the two first),
//         v_lo = e + s_lo, so v = v_hi + v_lo is 1 + a^2 within 2^-105 v
//         (|e + s_lo| <= ulp(v_hi));
//         r = sqrt(v_hi) rounded, v_hi - r^2 exact, and
//         delta = (v_hi - r^2 + v_lo) / (2r): with N the numerator,
//         |N| <= 4u r^2 (1 + 2u), the series remainder N^2/(8 r^3) is at
//         most 2u^2 r and delta's two roundings 4.002 u^2 r, so r + delta
//         is sqrt(1 + a^2) within 7.01 u^2 r (v's error included);
//         r + a = z_hi + e' exactly (Fast2Sum, r > a), z_lo = e' + delta,
//         rounded with error at most 3u^2 z.
//       So z_hi + z_lo = z (1 + d), |d| <= 2.51 2^-104, |z_lo| <= 2^-51
//       z_hi, and d moves y by 2.51 2^-104 (1 + d), at most 2^-94.6 |y|
//       (y > 2^-9 (1 - 2^-19)).  Below a = 3/4, log_core (log_core.hpp)
//       errs by at most 2.809 U |y|; from 3/4 on z >= 2 and
//       log_core_from_2 errs by at most 1.562 U |y|.
//
//   a >= 2^8:  y = log(2a) + S(w), w = 1/a^2 <= 2^-16, with the series
//       S(w) = w/4 - 3w^2/32 + 5w^3/96 - 35w^4/1024 + ..., alternating
//       with decreasing terms, truncated with error below 63 w^5/2560 <=
//       2^-85.3 (for a >= 2^500, w is that of 2^500, so that a^2 neither
//       overflows nor 1/a^2 underflows: an error below 2^-1002).  w =
//       1/(a a) (two roundings), S in Horner's scheme and its last product
//       err by at most 4.01u |S| <= 2^-69.0.  log_core_from_2(a) with one
//       more power of two (E >= 9) adds S to its low part: with the
//       larger low sum (|low| <= 2^-17.41) its errors total 2^-68.6 and
//       the whole is within 2^-68.17 = 1.137 U |y| (y >= log(2^9)).
//
//   These are the second step's paths.  A first step comes before it for
//   a >= 2^-9, in two parts hi + lo to about 2^-62 (log_first,
//   log_core.hpp, errs by at most log_first_bound = 2.344 V |y|, V =
//   2^-64), on z and S (whose errors add 2^-27 V and, above 2^8, 0.12
//   V):
//
//   2^-9 <= a < 2^-3:  y = a + a^3 (c0 + v Q(v)), v = a^2, the odd
//       polynomial of first_polynomials.hpp (its coefficients generated and
//       its own error checked by the generator), in two parts, within
//       0.393 V |y| (odd_bound).
//
//   2^-3 <= a < 3/4:  y = log(z), z as above (with Fast2Sum, the larger
//       first, for every a: the same exact sum as 2Sum's), except that
//       delta = N (r h), h = 0.5 / v_hi: r h is 1/(2r) within 4u (r^2 =
//       v_hi (1 + e), |e| <= 4.01u, and two roundings), and with the
//       product's rounding and N's delta errs by at most 8u |delta| <=
//       16.1u^2 r, so z_hi + z_lo = z (1 + d), |d| <= 2^-100, which adds
//       2^-91 to the relative error (y > 2^-9 (1 - 2^-19)).
//
//   3/4 <= a < 2^8:  the second step's path alone, log_core_from_2 on the
//       same z (as cheap as the first step's logarithm there, since it
//       needs no exact square; its undecided cases go on to the accurate
//       path).
//
//   a >= 2^8:  y = log(2a) + S(w), as above, b = min(a, 2^500) taken
//       without a branch (w = 1/b^2): arguments on both sides of 2^500
//       cost a misprediction each otherwise; S to its first three terms,
//       the rest below 35w^4/1024 <= 2^-68.9 (w <= 2^-16), 2^-71.5
//       against y >= log(2^9), with S's roundings (4u |S| <= 2^-69) in
//       all below 0.12 V, added last to lo.
//
//   The first step's radius is hi times first_step_radius(eps, 2^-9.99,
//   or 2^-14 for the polynomial) (log_core.hpp), the least constant that covers its bound eps, the
//   test's one inner rounding and the radius's own.  Where its test fails
//   (in about one call in 300, to nearest), the second step decides, and
//   where that fails too, the accurate path.  The series below 2^-9 is a
//   one-step path.
//
//   Rounding test (rounding.hpp): the result is decided when hi + mid +
//   low -/+ radius round to the same double in the caller's mode.  The
//   radius is a constant times a magnitude: a for the series, the log
//   core's for the logarithms (within (1 - 2^-24, 1 + 2^-9) of the
//   logarithm, and S moves y by less than 2^-20.6 |y|).  Each constant
//   covers the path's bound, the test's own roundings, 2^-52 (2|mid| +
//   |low|) (0.334 U a; 0.344 U, 1.465 U and 0.481 U |y| for the
//   logarithms), and the rounding of the radius: 0x1.34p-71 = 1.203 U >=
//   1.19 U; 0x1.98p-70 = 3.188 U >= 3.154 U; 0x1.88p-70 = 3.063 U >=
//   3.028 U; 0x1.a8p-71 = 1.656 U >= 1.618 U.  When the test fails the
//   accurate path (accurate.cpp) decides.  In a directed mode the
//   evaluation runs in round-to-nearest and MXCSR is restored before the
//   test.  The functions of a fixed mode (the _rn, _ru, _rd and _rz entry
//   points) do the same in that mode, the test's last additions done to
//   nearest and their exact errors deciding the rounding (rounding.hpp),
//   so MXCSR is not switched to round.
//
// Special cases: asinh(+-0) = +-0 exactly; asinh(+-inf) = +-inf; a NaN is
// returned quiet (x + x, which raises FE_INVALID for a signalling NaN
// only).  No errno: asinh has no domain or range error.
#include "accurate.hpp"
#include "detail.hpp"
#include "log_core.hpp"
#include "registry.hpp"
#include "first_polynomials.hpp"
#include "rounding.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;         // exponents at or above: inf and NaN
constexpr std::uint64_t tiny_bits = 0x3e50000000000000;             // 2^-26: below, the tiny path
constexpr std::uint64_t by_bits_bits = 0x03f0000000000000;          // 2^-960: below, a 2^-60 would underflow
constexpr std::uint64_t smallest_normal_bits = 0x0010000000000000;  // 2^-1022
constexpr std::uint64_t logarithm_bits = 0x3f60000000000000;        // 2^-9: from here, the logarithm
constexpr std::uint64_t z_from_2_bits = 0x3fe8000000000000;         // 3/4: from here, z >= 2
constexpr std::uint64_t large_bits = 0x4070000000000000;            // 2^8: from here, log(2a) + S(1/a^2)
constexpr double largest_series_argument = 0x1p500;                 // w = 1/a^2 is taken at most here
constexpr std::uint64_t first_log_bits = 0x3fc0000000000000;        // 2^-3: below, the first step's odd polynomial

// Times a for the series, times the log core's magnitude for the others;
// see the Method.
constexpr double series_radius = 0x1.34p-71;
constexpr double near_radius = 0x1.98p-70;
constexpr double far_radius = 0x1.88p-70;
constexpr double large_radius = 0x1.a8p-71;

// The second step's bounds, relative to |y| (see the Method).
constexpr double series_bound = 0.850 * 0x1p-71;
constexpr double near_bound = 2.810 * 0x1p-71;
constexpr double far_bound = 1.563 * 0x1p-71;
constexpr double large_bound = 1.137 * 0x1p-71;

// The first step's radii, times hi: its bounds (log_first's and the
// arguments' own errors, relative to |y|; see the Method).
template <class A>
constexpr double first_log_bound = log_first_bound<A> + 0x1p-91;
template <class A>
constexpr double first_large_bound = log_first_bound<A> + 0.12 * first_step_unit;
template <class A>
constexpr double first_odd_bound = odd_bound(asinh_polynomial::error, 0x1p-12 * 0.0751, 0x1.56p-9);
template <class A>
constexpr double first_odd_radius = first_step_radius(first_odd_bound<A>, odd_low);
template <class A>
constexpr double first_log_radius = first_step_radius(first_log_bound<A>, log_first_low);
template <class A>
constexpr double first_large_radius = first_step_radius(first_large_bound<A>, log_first_low);
static_assert(first_log_radius<with_fma> < 0x1p-61 && first_large_radius<with_fma> < 0x1p-61);
static_assert(first_odd_radius<with_fma> < 0x1p-63);
static_assert(first_log_radius<without_fma> < 0x1p-60 && first_large_radius<without_fma> < 0x1p-60);

// 0 < |x| < 2^-26: x or its neighbour toward zero, by the mode m.
[[gnu::noinline, gnu::cold]] double asinh_by_bits(double x, rounding m)
{
    const double r = direction_of(m, std::signbit(x)) == direction::down ? next_toward_zero(x) : x;
    if ((std::bit_cast<std::uint64_t>(r) & ~sign_bit) < smallest_normal_bits)
        raise_underflow();
    else
        raise_inexact();
    return r;
}

// |x| < 2^-26.  In a fixed mode, from the bits whatever |x|.
template <class R>
INVHYP_CR_INLINE double asinh_tiny(double x, std::uint64_t magnitude)
{
    if (magnitude == 0) return x;
    if (is_fixed<R> || magnitude < by_bits_bits) return asinh_by_bits(x, sse_mode_of<R>());
    return x - x * 0x1p-60;
}

// The paths for a = |x| >= 2^-26, in round-to-nearest.
template <class A>
INVHYP_CR_INLINE approximation asinh_series(double a)
{
    constexpr double p1 = -0x1.5555555555555p-3;  // -1/6 rounded to nearest
    constexpr double p2 = 0x1.3333333333333p-4;   // 3/40 rounded to nearest
    constexpr double p3 = -0x1.6db6db6db6db7p-5;  // -5/112 rounded to nearest
    const double v = a * a;
    const double p = A::mul_add(v, A::mul_add(v, p3, p2), p1);
    return {a, 0.0, (a * v) * p, a * series_radius};
}

// z = a + sqrt(a^2 + 1) as z_hi + z_lo.  From a = 3/4 on (far), 1 + s_hi
// is added by Fast2Sum, the larger first (the same exact sum as 2Sum's).
// The first step divides by 2r as a product by r (0.5 / v_hi), whose
// quotient is computed beside the root rather than after it.
template <class A, bool far, bool first = false>
INVHYP_CR_INLINE dd asinh_z(double a)
{
    const dd s = A::two_sqr(a);
    dd v;
    if constexpr (far)
        v = fast_two_sum(s.hi > 1.0 ? s.hi : 1.0, s.hi > 1.0 ? 1.0 : s.hi);
    else
        v = two_sum(1.0, s.hi);
    v.lo += s.lo;
    const double r = square_root(v.hi);
    const double n = A::sqrt_remainder(r, v.hi) + v.lo;
    const double delta = first ? n * (r * (0.5 / v.hi)) : n / (r + r);
    dd z = fast_two_sum(r, a);
    z.lo += delta;
    return z;
}

template <class A>
INVHYP_CR_INLINE approximation asinh_near(double a)
{
    const dd z = asinh_z<A, false>(a);
    const log_value y = log_core<A, true>(z.hi, z.lo, 0);
    return {y.hi, y.mid, y.low, y.magnitude * near_radius};
}

template <class A>
INVHYP_CR_INLINE approximation asinh_far(double a)
{
    const dd z = asinh_z<A, true>(a);
    const log_value y = log_core_from_2<A, true>(z.hi, z.lo, 0, -0.0);
    return {y.hi, y.mid, y.low, y.magnitude * far_radius};
}

// S(1/b^2), b = min(a, 2^500).
template <class A>
INVHYP_CR_INLINE double asinh_large_series(double a)
{
    constexpr double s1 = 0x1p-2;                // 1/4
    constexpr double s2 = -0x1.8p-4;             // -3/32
    constexpr double s3 = 0x1.aaaaaaaaaaaabp-5;  // 5/96 rounded to nearest
    constexpr double s4 = -0x1.18p-5;            // -35/1024
    const double b = minimum(a, largest_series_argument);
    const double w = 1.0 / (b * b);
    return w * A::mul_add(w, A::mul_add(w, A::mul_add(w, s4, s3), s2), s1);
}

// The first step's series: S to its first three terms, w = 1/b^2.
template <class A>
INVHYP_CR_INLINE double asinh_large_series_first(double x)
{
    constexpr double s1 = 0x1p-2;                // 1/4
    constexpr double s2 = -0x1.8p-4;             // -3/32
    constexpr double s3 = 0x1.aaaaaaaaaaaabp-5;  // 5/96 rounded to nearest
    const double b = minimum(x, largest_series_argument);
    const double w = 1.0 / (b * b);
    return w * A::mul_add(w, A::mul_add(w, s3, s2), s1);
}

template <class A>
INVHYP_CR_INLINE approximation asinh_large(double a)
{
    const log_value y = log_core_from_2<A, false>(a, 0.0, 1, asinh_large_series<A>(a));
    return {y.hi, y.mid, y.low, y.magnitude * large_radius};
}

// The first step's paths.
template <class A>
INVHYP_CR_INLINE estimate asinh_log_first(double a)
{
    const dd z = asinh_z<A, true, true>(a);
    const log_estimate y = log_first<A, true>(z.hi, z.lo, 0, -0.0);
    return {y.hi, y.lo, y.hi * first_log_radius<A>};
}

template <class A>
INVHYP_CR_INLINE estimate asinh_odd_first(double a)
{
    const log_estimate y = odd_polynomial<A, asinh_polynomial>(a);
    return {y.hi, y.lo, y.hi * first_odd_radius<A>};
}

template <class A>
INVHYP_CR_INLINE estimate asinh_large_first(double a)
{
    const log_estimate y = log_first<A, false>(a, 0.0, 1, asinh_large_series_first<A>(a));
    return {y.hi, y.lo, y.hi * first_large_radius<A>};
}

// The second step, for every x (the special cases again, and the series,
// which have no first step of their own).
template <class A, class R>
INVHYP_CR_INLINE fast_result asinh_second(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t magnitude = bits & ~sign_bit;
    if (magnitude >= infinity_bits) [[unlikely]]
        return {true, x + x};
    if (magnitude < tiny_bits) return {true, asinh_tiny<R>(x, magnitude)};

    return evaluate_and_round<R>(std::bit_cast<double>(magnitude), sign_of(x), [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
        return magnitude < logarithm_bits ? asinh_series<A>(v)
               : magnitude < z_from_2_bits ? asinh_near<A>(v)
               : magnitude < large_bits    ? asinh_far<A>(v)
                                           : asinh_large<A>(v);
    });
}

// The first step (with the special cases and the series).
template <class A, class R>
INVHYP_CR_INLINE fast_result asinh_first(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t magnitude = bits & ~sign_bit;
    if (magnitude >= infinity_bits) [[unlikely]]
        return {true, x + x};
    if (magnitude < tiny_bits) return {true, asinh_tiny<R>(x, magnitude)};
    const double a = std::bit_cast<double>(magnitude);
    const double sign = sign_of(x);
    if (magnitude < logarithm_bits)
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return asinh_series<A>(v); });
    if (magnitude < z_from_2_bits) {
        return evaluate_and_round<R>(a, sign, [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
            return magnitude < first_log_bits ? asinh_odd_first<A>(v) : asinh_log_first<A>(v);
        });
    }
    if (magnitude < large_bits)  // one step: the second step's own path
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return asinh_far<A>(v); });
    return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return asinh_large_first<A>(v); });
}

}  // namespace

[[gnu::target("fma"), gnu::noinline]] fast_result asinh_second_fma(double x) { return asinh_second<with_fma, callers_rounding>(x); }
[[gnu::noinline]] fast_result asinh_second_no_fma(double x) { return asinh_second<without_fma, callers_rounding>(x); }

namespace {

// Both steps: the second (out of line) where the first is undecided.
template <class A>
INVHYP_CR_INLINE fast_result asinh_fast(double x)
{
    const fast_result r = asinh_first<A, callers_rounding>(x);
    if (r.decided) [[likely]]
        return r;
    if constexpr (A::fused) return asinh_second_fma(x);
    return asinh_second_no_fma(x);
}

// What follows an undecided first step: the second step, and where it is
// undecided too, the accurate path.
template <class A, class R>
INVHYP_CR_INLINE double asinh_after_first(double x)
{
    const fast_result r = asinh_second<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(inverse_hyperbolic::asinh, x, sse_mode_of<R>());
}

}  // namespace

// Out of line, so that the first step's result is returned as it comes,
// in its register, with nothing of the rarer steps around it.
template <class R>
[[gnu::target("fma"), gnu::noinline, gnu::cold]] double asinh_after_first_fma(double x)
{
    return asinh_after_first<with_fma, R>(x);
}
template <class R>
[[gnu::noinline, gnu::cold]] double asinh_after_first_no_fma(double x)
{
    return asinh_after_first<without_fma, R>(x);
}

namespace {

template <class A, class R>
INVHYP_CR_INLINE double asinh_whole(double x)
{
    const fast_result r = asinh_first<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    if constexpr (A::fused) return asinh_after_first_fma<R>(x);
    return asinh_after_first_no_fma<R>(x);
}

template <class A>
INVHYP_CR_INLINE double asinh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return asinh_whole<A, decltype(r)>(x); });
}

// One step's approximation and its bound, for the tests.
template <class A>
INVHYP_CR_INLINE step_approximation asinh_step(double x, int step)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    const double a = std::bit_cast<double>(magnitude);
    const auto with_bound = [](const approximation& y, double bound) {
        return step_approximation{y.hi, y.mid, y.low, bound};
    };
    if (magnitude < logarithm_bits) return with_bound(asinh_series<A>(a), series_bound);
    if (step == 1) {
        if (magnitude < first_log_bits) {
            const estimate y = asinh_odd_first<A>(a);
            return {y.hi, y.lo, 0.0, first_odd_bound<A>};
        }
        if (magnitude < z_from_2_bits) {
            const estimate y = asinh_log_first<A>(a);
            return {y.hi, y.lo, 0.0, first_log_bound<A>};
        }
        if (magnitude >= large_bits) {
            const estimate y = asinh_large_first<A>(a);
            return {y.hi, y.lo, 0.0, first_large_bound<A>};
        }
    }
    return magnitude < z_from_2_bits ? with_bound(asinh_near<A>(a), near_bound)
           : magnitude < large_bits  ? with_bound(asinh_far<A>(a), far_bound)
                                     : with_bound(asinh_large<A>(a), large_bound);
}

}  // namespace

[[gnu::target("fma")]] step_approximation asinh_step_fma(double x, int step) { return asinh_step<with_fma>(x, step); }
step_approximation asinh_step_no_fma(double x, int step) { return asinh_step<without_fma>(x, step); }

[[gnu::target("fma")]] double asinh_fma(double x) { return asinh_whole<with_fma, callers_rounding>(x); }
double asinh_no_fma(double x) { return asinh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result asinh_fast_fma(double x) { return asinh_fast<with_fma>(x); }
fast_result asinh_fast_no_fma(double x) { return asinh_fast<without_fma>(x); }
[[gnu::target("fma")]] fast_result asinh_first_fma(double x) { return asinh_first<with_fma, callers_rounding>(x); }
fast_result asinh_first_no_fma(double x) { return asinh_first<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double asinh_fma_in(double x, rounding m) { return asinh_in<with_fma>(x, m); }
double asinh_no_fma_in(double x, rounding m) { return asinh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, asinh)
