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
//   a >= 2^-9, in two parts hi + lo to about 2^-62, with V = 2^-64:
//
//   2^-9 <= a < 2^-3:  y = a + a^3 (c0 + v Q(v)), v = a^2, the odd
//       polynomial of first_polynomials.hpp (its coefficients generated and
//       its own error checked by the generator; Q of degree 5), in two
//       parts, within 0.409 V |y| (odd_bound).
//
//   2^-3 <= a < 2^4:  y = P(a - c), the polynomial of a's interval (16 to
//       a binade, c its midpoint) in the table of piecewise.hpp, no root,
//       quotient or logarithm, within piece_bound (1.56 V |y| with FMA,
//       2.58 V without).
//
//   2^4 <= a < 2^32:  y = log(2a) + S(w), w = 1/a^2, S to its first
//       seven terms: log_first (log_core.hpp) of a with one more power of
//       two, S added last to lo, within log_first_large_bound |y| (0.0024
//       V with FMA, 0.0036 V without) plus u |S| for that last addition.
//       S's own error, w <= 2^-8: w = 1/(a a) is 1/a^2 within 2u (1 + u)
//       (two roundings; w^4 >= 2^-256 and every product of Estrin's scheme
//       stays a normal number), which moves S by at most 2.02u |S| (w
//       S'(w) <= S(w) (1 + 2^-7)); S = w p(w), p = (s1 + s2 w) + w^2 (s3 +
//       s4 w) + w^4 ((s5 + s6 w) + w^2 s7) (coefficients rounded to
//       nearest), the last sum's rounding and that of s1 + s2 w at most
//       2.03u |p|, the others' and the coefficients' scaled by w^2 <=
//       2^-16 and below 0.01u |p|; the product w p one more u; the terms
//       after the seventh, alternating and decreasing, below 6435 w^8 /
//       2^20 <= 2^-60 |S|.  In all |S~ - S| <= 5.07u |S|, and with the
//       last addition's u |S|, 6.07u |S|: the radius is hi times the
//       constant for log_first_large_bound (log_first_large_low for the
//       test's rounding of lo, hi within (1 - 2^-11.7, 1 + 2^-11.7) |y|:
//       2^-11.7 < 0x1.3cp-12, |lo| <= 2^-18.99 + |S|, |S| <= 2^-10 <=
//       2^-11.79 |y|) plus S times the constant for 6.07u (and the test's
//       2^-52 |S|), in one multiply-add: 2^-71 hi (0.008 V, the least
//       multiple of 2^-72 above what is needed) plus 8.07u |S|, which
//       shrinks with S (|S| <= 2^-18 from a = 2^8 on).
//
//   a >= 2^32:  y = log(2a) by log_first_huge (log_core.hpp), in plain
//       double but for the sum of the table's terms, within 0.277 V |y|
//       (0.364 V without FMA);
//       S < 1/(4a^2) <= 2^-66 is left out, 2^-70.5 |y| more.
//
//   The first step's radius elsewhere is hi times first_step_radius(eps,
//   low) (log_core.hpp), the least constant that covers its bound eps,
//   the test's one inner rounding (|lo| <= low |y|) and the radius's own.
//   Where its test fails (measured: one call in 2 200 below 2^-3, in 580
//   on the table, in 2 300 to 2 500 from 2^4 on, to nearest), the second
//   step decides, and where that fails too, the accurate path.  The series
//   below 2^-9 is a one-step path.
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
#include "piecewise.hpp"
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
constexpr std::uint64_t first_pieces_bits = 0x3fc0000000000000;     // 2^-3: below, the first step's odd polynomial
constexpr std::uint64_t first_large_bits = 0x4030000000000000;      // 2^4: from here, the first step's log(2a) + S(1/a^2)
constexpr std::uint64_t first_huge_bits = 0x41f0000000000000;       // 2^32: from here, log(2a) alone (S < 2^-66)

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

// The first step's bounds, relative to |y| (see the Method), and its
// radii: times hi, and for the large arguments times hi plus times S.
template <class A>
constexpr double first_odd_bound = odd_bound(asinh_polynomial::error, 0x1p-12 * 0.0751, 0x1.56p-9);
template <class A>
constexpr double first_piece_bound = piece_bound<A>(asinh_piece_bounds);
template <class A>
constexpr double first_odd_radius = first_step_radius(first_odd_bound<A>, odd_low);
template <class A>
constexpr double first_piece_radius = first_step_radius(first_piece_bound<A>, piece_low(asinh_piece_bounds));
constexpr double u = 0x1p-53;
constexpr double large_series_bound = 6.07 * u;  // times |S|
template <class A>
constexpr double first_large_bound = log_first_large_bound<A>;
// S < 1/(4 x^2) <= 2^-66 left out, against |y| >= log(2^33) - 2^-66.
template <class A>
constexpr double first_huge_bound = log_first_huge_bound<A> + 0x1p-66 / 22.87;
template <class A>
constexpr double first_huge_radius = first_step_radius(first_huge_bound<A>, log_first_huge_low);
template <class A>
constexpr double first_large_radius =
    radius_constant((first_large_bound<A> + 0x1p-52 * log_first_large_low) /
                    ((1.0 - 0x1p-52) * (1.0 - u) * (1.0 - u) * (1.0 - 0x1.3cp-12 - first_large_bound<A>)));
constexpr double large_series_radius =
    radius_constant((large_series_bound + 0x1p-52) / ((1.0 - 0x1p-52) * (1.0 - u) * (1.0 - large_series_bound)));
static_assert(first_odd_radius<with_fma> < 0x1p-63 && first_piece_radius<with_fma> < 0x1p-62);
static_assert(first_piece_radius<without_fma> < 0x1p-62 && first_large_radius<without_fma> <= 0x1p-71);
static_assert(first_huge_radius<with_fma> < 0x1.7p-65 && first_huge_radius<without_fma> < 0x1.9p-65);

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
template <class A, bool far>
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
    const double delta = n / (r + r);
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

// The first step's series: S to its first seven terms, w = 1/a^2
// (2^4 <= a < 2^32), by Estrin's scheme.
template <class A>
INVHYP_CR_INLINE double asinh_large_series_first(double a)
{
    constexpr double s1 = 0x1p-2;                // 1/4
    constexpr double s2 = -0x1.8p-4;             // -3/32
    constexpr double s3 = 0x1.aaaaaaaaaaaabp-5;  // 5/96 rounded to nearest
    constexpr double s4 = -0x1.18p-5;            // -35/1024
    constexpr double s5 = 0x1.9333333333333p-6;  // 63/2560 rounded to nearest
    constexpr double s6 = -0x1.34p-6;            // -77/4096
    constexpr double s7 = 0x1.ea49249249249p-7;  // 429/28672 rounded to nearest
    const double w = 1.0 / (a * a);
    const double w2 = w * w;
    const double p = A::mul_add(w2 * w2, A::mul_add(w2, s7, A::mul_add(w, s6, s5)),
                                A::mul_add(w2, A::mul_add(w, s4, s3), A::mul_add(w, s2, s1)));
    return w * p;
}

template <class A>
INVHYP_CR_INLINE approximation asinh_large(double a)
{
    const log_value y = log_core_from_2<A, false>(a, 0.0, 1, asinh_large_series<A>(a));
    return {y.hi, y.mid, y.low, y.magnitude * large_radius};
}

// The first step's paths.
template <class A>
INVHYP_CR_INLINE estimate asinh_odd_first(double a)
{
    const log_estimate y = odd_polynomial<A, asinh_polynomial>(a);
    return {y.hi, y.lo, y.hi * first_odd_radius<A>};
}

template <class A>
INVHYP_CR_INLINE estimate asinh_piece_first(double a)
{
    const log_estimate y = piece_polynomial<A, 4>(asinh_pieces, first_pieces_bits, a);
    return {y.hi, y.lo, y.hi * first_piece_radius<A>};
}

template <class A>
INVHYP_CR_INLINE estimate asinh_large_first(double a)
{
    const double series = asinh_large_series_first<A>(a);
    const log_estimate y = log_first<A, false>(a, 0.0, 1, series);
    return {y.hi, y.lo, A::mul_add(series, large_series_radius, y.hi * first_large_radius<A>)};
}

template <class A>
INVHYP_CR_INLINE estimate asinh_huge_first(double a)
{
    const log_estimate y = log_first_huge<A>(a);
    return {y.hi, y.lo, y.hi * first_huge_radius<A>};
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
    if (magnitude < first_large_bits) {
        return evaluate_and_round<R>(a, sign, [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
            return magnitude < first_pieces_bits ? asinh_odd_first<A>(v) : asinh_piece_first<A>(v);
        });
    }
    if (magnitude < first_huge_bits)
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return asinh_large_first<A>(v); });
    return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return asinh_huge_first<A>(v); });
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
    return accurate_double(function::asinh, x, sse_mode_of<R>());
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
    const auto with_bound = [](const approximation& y, double bound, const char* path) {
        return step_approximation{y.hi, y.mid, y.low, bound, path};
    };
    if (magnitude < logarithm_bits) return with_bound(asinh_series<A>(a), series_bound, "series");
    if (step == 1) {
        if (magnitude < first_pieces_bits) {
            const estimate y = asinh_odd_first<A>(a);
            return {y.hi, y.lo, 0.0, first_odd_bound<A>, "odd polynomial"};
        }
        if (magnitude < first_large_bits) {
            const estimate y = asinh_piece_first<A>(a);
            return {y.hi, y.lo, 0.0, first_piece_bound<A>, "table of polynomials"};
        }
        if (magnitude >= first_huge_bits) {
            const estimate y = asinh_huge_first<A>(a);
            return {y.hi, y.lo, 0.0, first_huge_bound<A>, "log(2a)"};
        }
        // log_first's bound and S's, this one relative to |S| (|y| > hi
        // (1 - 0x1.52p-12), 0x1.52p-12 > 2^-11.6).
        const double series = asinh_large_series_first<A>(a);
        const estimate y = asinh_large_first<A>(a);
        return {y.hi, y.lo, 0.0, first_large_bound<A> + large_series_bound * series / (y.hi * (1 - 0x1.52p-12)),
                "log(2a) + S"};
    }
    return magnitude < z_from_2_bits ? with_bound(asinh_near<A>(a), near_bound, "log(z), z < 2")
           : magnitude < large_bits  ? with_bound(asinh_far<A>(a), far_bound, "log(z), z >= 2")
                                     : with_bound(asinh_large<A>(a), large_bound, "log(2a) + S");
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
