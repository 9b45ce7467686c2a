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
//   test.  The
//   functions of a fixed mode (the _rn, _ru, _rd and _rz entry points) do
//   the same in that mode, the test's last additions done to nearest and
//   their exact errors deciding the rounding (rounding.hpp), so MXCSR is
//   not switched to round.
//
// Special cases: asinh(+-0) = +-0 exactly; asinh(+-inf) = +-inf; a NaN is
// returned quiet (x + x, which raises FE_INVALID for a signalling NaN
// only).  No errno: asinh has no domain or range error.
#include "accurate.hpp"
#include "detail.hpp"
#include "log_core.hpp"
#include "registry.hpp"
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

// Times a for the series, times the log core's magnitude for the others;
// see the Method.
constexpr double series_radius = 0x1.34p-71;
constexpr double near_radius = 0x1.98p-70;
constexpr double far_radius = 0x1.88p-70;
constexpr double large_radius = 0x1.a8p-71;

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
    const double delta = (A::sqrt_remainder(r, v.hi) + v.lo) / (r + r);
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

template <class A>
INVHYP_CR_INLINE approximation asinh_large(double a)
{
    constexpr double s1 = 0x1p-2;                // 1/4
    constexpr double s2 = -0x1.8p-4;             // -3/32
    constexpr double s3 = 0x1.aaaaaaaaaaaabp-5;  // 5/96 rounded to nearest
    constexpr double s4 = -0x1.18p-5;            // -35/1024
    const double b = a < largest_series_argument ? a : largest_series_argument;
    const double w = 1.0 / (b * b);
    const double s = w * A::mul_add(w, A::mul_add(w, A::mul_add(w, s4, s3), s2), s1);
    const log_value y = log_core_from_2<A, false>(a, 0.0, 1, s);
    return {y.hi, y.mid, y.low, y.magnitude * large_radius};
}

template <class A, class R>
INVHYP_CR_INLINE fast_result asinh_fast(double x)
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

template <class A, class R>
INVHYP_CR_INLINE double asinh_whole(double x)
{
    const fast_result r = asinh_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(inverse_hyperbolic::asinh, x, sse_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE double asinh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return asinh_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] double asinh_fma(double x) { return asinh_whole<with_fma, callers_rounding>(x); }
double asinh_no_fma(double x) { return asinh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result asinh_fast_fma(double x) { return asinh_fast<with_fma, callers_rounding>(x); }
fast_result asinh_fast_no_fma(double x) { return asinh_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double asinh_fma_in(double x, rounding m) { return asinh_in<with_fma>(x, m); }
double asinh_no_fma_in(double x, rounding m) { return asinh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, asinh)
