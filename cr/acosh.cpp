// acosh, correctly rounded in every rounding mode.
//
// Method
//
//   With y = acosh(x), u = 2^-53, U = 2^-71:
//
//   1 < x < 2^8:  y = log(z), z = x + sqrt(x^2 - 1), in double-double:
//         x^2 = s_hi + s_lo exactly; s_hi - 1 = v_hi + e exactly (2Sum),
//         v_lo = e + s_lo, renormalised by Fast2Sum.  For s_hi <= 2,
//         s_hi - 1 is exact (Sterbenz), e = 0 and v = x^2 - 1 exactly,
//         however close x is to 1 (no cancellation is left: x - 1 is not
//         formed); above, |e + s_lo| <= 1.5 ulp(v_hi) and its rounding
//         errs by at most 3u^2 v.  |v_lo| <= u v_hi after renormalising.
//         r = sqrt(v_hi) rounded, v_hi - r^2 exact, delta =
//         (v_hi - r^2 + v_lo) / (2r): |N| <= 3u r^2 (1 + 2u) for its
//         numerator, the series remainder is at most 1.125u^2 r, delta's
//         roundings 3.002u^2 r, v's rounding 1.5u^2 r: r + delta is
//         sqrt(x^2 - 1) within 5.63u^2 r;
//         x + r = z_hi + e' exactly (Fast2Sum, x > r), z_lo = e' + delta,
//         rounded with error at most 2.5u^2 z.
//       So z_hi + z_lo = z (1 + d), |d| <= 2.04 2^-104, |z_lo| <= 2^-51
//       z_hi, and z - 1 >= 2^-25.5.  d moves y by at most 2.04 2^-104
//       (1 + d), and y >= acosh(1 + 2^-52) > 2^-25.5 (1 - 2^-26), so by
//       0.012 U |y|.  Below x = 5/4, log_core (log_core.hpp) errs by at
//       most 2.809 U |y|, in all 2.821 U |y|; from 5/4 on z >= 2 and
//       log_core_from_2 errs by at most 1.562 U |y| (and d by 2^-102.5
//       against y > 0.69).
//
//   x >= 2^8:  y = log(2x) - S(w), w = 1/x^2 <= 2^-16, with the series
//       S(w) = w/4 + 3w^2/32 + 5w^3/96 + 35w^4/1024 + ..., truncated with
//       error below (63 w^5/2560) / (1 - w) <= 2^-85.3 (for x >= 2^500, w
//       is that of 2^500, so that x^2 neither overflows nor 1/x^2
//       underflows: an error below 2^-1002).  w = 1/(x x) (two roundings),
//       S in Horner's scheme and its last product err by at most 4.01u |S|
//       <= 2^-69.0.  log_core_from_2(x) with one more power of two (E >=
//       9) adds -S to its low part: with the larger low sum (|low| <=
//       2^-17.41) its errors total 2^-68.6, and the whole is within
//       2^-68.17 = 1.137 U |y| (y >= log(2^9) - 2^-17).
//
//   Rounding test (rounding.hpp): decided when hi + mid + low -/+ radius
//   round alike in the caller's mode.  The radius is a constant times the
//   log core's magnitude (within (1 - 2^-24, 1 + 2^-9) of the logarithm;
//   S moves y by less than 2^-20.6 |y|); each constant covers the path's
//   bound, the test's own roundings, 2^-52 (2|mid| + |low|) (0.344 U,
//   1.465 U and 0.481 U |y|), and the rounding of the radius: 0x1.98p-70
//   = 3.188 U >= 3.166 U; 0x1.88p-70 = 3.063 U >= 3.028 U; 0x1.a8p-71 =
//   1.656 U >= 1.618 U.  Otherwise the accurate path (accurate.cpp).  In a
//   directed mode the evaluation runs in round-to-nearest and MXCSR is
//   restored before the test.  The
//   functions of a fixed mode (the _rn, _ru, _rd and _rz entry points) do
//   the same in that mode, the test's last additions done to nearest and
//   their exact errors deciding the rounding (rounding.hpp), so MXCSR is
//   not switched to round.
//
// Special cases: acosh(1) = +0 in every rounding mode (the one exact
// case); acosh(+inf) = +inf; x < 1, -0 and -inf included, is a domain
// error: NaN, FE_INVALID, errno EDOM; a NaN is returned quiet (x + x,
// FE_INVALID for a signalling NaN only), errno untouched.
#include "accurate.hpp"
#include "detail.hpp"
#include "log_core.hpp"
#include "registry.hpp"
#include "rounding.hpp"

#include <bit>
#include <cerrno>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t one_bits = 0x3ff0000000000000;
constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;
constexpr std::uint64_t z_from_2_bits = 0x3ff4000000000000;  // 5/4: from here, z >= 2
constexpr std::uint64_t large_bits = 0x4070000000000000;     // 2^8: from here, log(2x) - S(1/x^2)
constexpr double largest_series_argument = 0x1p500;          // w = 1/x^2 is taken at most here

// Times the log core's magnitude; see the Method.
constexpr double near_radius = 0x1.98p-70;
constexpr double far_radius = 0x1.88p-70;
constexpr double large_radius = 0x1.a8p-71;

// Everything but 1 < x < inf.
[[gnu::noinline, gnu::cold]] double acosh_special(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if ((bits & ~sign_bit) > infinity_bits) return x + x;  // NaN
    if (bits == infinity_bits) return x;
    if (bits == one_bits) return 0.0;
    errno = EDOM;  // x < 1
    return invalid_nan();
}

// The paths for 1 < x < inf, in round-to-nearest.
// z = x + sqrt(x^2 - 1) as z_hi + z_lo.  From x = 5/4 on (far), s_hi > 1
// and s_hi - 1 needs only Fast2Sum and no renormalisation (see the Method).
template <class A, bool far>
INVHYP_CR_INLINE dd acosh_z(double x)
{
    const dd s = A::two_sqr(x);
    dd v;
    if constexpr (far) {
        v = fast_two_sum(s.hi, -1.0);
        v.lo += s.lo;
    } else {
        v = two_sum(s.hi, -1.0);
        v = fast_two_sum(v.hi, v.lo + s.lo);
    }
    const double r = square_root(v.hi);
    const double delta = (A::sqrt_remainder(r, v.hi) + v.lo) / (r + r);
    dd z = fast_two_sum(x, r);
    z.lo += delta;
    return z;
}

template <class A>
INVHYP_CR_INLINE approximation acosh_near(double x)
{
    const dd z = acosh_z<A, false>(x);
    const log_value y = log_core<A, true>(z.hi, z.lo, 0);
    return {y.hi, y.mid, y.low, y.magnitude * near_radius};
}

template <class A>
INVHYP_CR_INLINE approximation acosh_far(double x)
{
    const dd z = acosh_z<A, true>(x);
    const log_value y = log_core_from_2<A, true>(z.hi, z.lo, 0, -0.0);
    return {y.hi, y.mid, y.low, y.magnitude * far_radius};
}

template <class A>
INVHYP_CR_INLINE approximation acosh_large(double x)
{
    constexpr double s1 = -0x1p-2;                // -1/4
    constexpr double s2 = -0x1.8p-4;              // -3/32
    constexpr double s3 = -0x1.aaaaaaaaaaaabp-5;  // -5/96 rounded to nearest
    constexpr double s4 = -0x1.18p-5;             // -35/1024
    const double b = x < largest_series_argument ? x : largest_series_argument;
    const double w = 1.0 / (b * b);
    const double s = w * A::mul_add(w, A::mul_add(w, A::mul_add(w, s4, s3), s2), s1);
    const log_value y = log_core_from_2<A, false>(x, 0.0, 1, s);
    return {y.hi, y.mid, y.low, y.magnitude * large_radius};
}

template <class A, class R>
INVHYP_CR_INLINE fast_result acosh_fast(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if (bits - (one_bits + 1) >= infinity_bits - (one_bits + 1)) [[unlikely]]
        return {true, acosh_special(x)};

    return evaluate_and_round<R>(x, 0.0, [bits](double v) INVHYP_CR_LAMBDA_INLINE {
        return bits < z_from_2_bits ? acosh_near<A>(v) : bits < large_bits ? acosh_far<A>(v) : acosh_large<A>(v);
    });
}

template <class A, class R>
INVHYP_CR_INLINE double acosh_whole(double x)
{
    const fast_result r = acosh_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(inverse_hyperbolic::acosh, x, sse_mode_of<R>());
}

template <class A>
INVHYP_CR_INLINE double acosh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return acosh_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] double acosh_fma(double x) { return acosh_whole<with_fma, callers_rounding>(x); }
double acosh_no_fma(double x) { return acosh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result acosh_fast_fma(double x) { return acosh_fast<with_fma, callers_rounding>(x); }
fast_result acosh_fast_no_fma(double x) { return acosh_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double acosh_fma_in(double x, rounding m) { return acosh_in<with_fma>(x, m); }
double acosh_no_fma_in(double x, rounding m) { return acosh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, acosh)
