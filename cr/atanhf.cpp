// atanhf, correctly rounded to float in every rounding mode, in the
// caller's mode (invhyp_cr_atanhf) or a fixed one (invhyp_cr_atanhf_rn,
// _ru, _rd, _rz).
//
// Method
//
//   atanh is odd: the result for x < 0 is the negation of that for a = |x|,
//   its magnitude rounded in the direction the mode gives for the sign
//   (single.hpp).  With y = atanh(a), u = 2^-53:
//
//   a < 2^-12:  y = a (1 + a^2/3 + ...) lies strictly between a and the
//       midpoint above it: y - a < a^3/3 (1 + a^2) < 2^(e - 24), with
//       2^e <= a < 2^(e + 1), e <= -13, and half the spacing above a is
//       2^(e - 24) (for a subnormal a, half of 2^-149, more than a^3).  So
//       y rounds to a to nearest and toward zero, and to a's neighbour away
//       from zero.  In the caller's mode, from 2^-125 on, that is the
//       conversion of the double x + x 2^-28 (exact: 52 bits), which lies
//       on the same side of x within the same bound; below, and in a fixed
//       mode, it is taken from the bits.  FE_UNDERFLOW when x is
//       subnormal (the exact value, rounded to 24 bits with an unbounded
//       exponent, is then below 2^-126 even when the delivered result is
//       2^-126: tininess after rounding, as x86 detects it), FE_INEXACT
//       otherwise.
//
//   2^-12 <= a < 2^-4:  y = a + (a v) P(v), v = a^2 (exact: a has 24
//       bits), P(v) = 1/3 + v/5 + v^2/7 + v^3/9 + v^4/11, the Taylor
//       series (coefficients rounded to nearest), in Horner's scheme; the
//       remainder is below a v^6 / (13 (1 - v)) <= 2.47u a.  P errs by at
//       most 2u |P|, a v and the product by u each, so the correction by 4u
//       of itself, at most 0.335 a v <= 2^-9.58 a: 0.006u a; the last sum
//       by u |y|.  With a <= y: at most 3.5u y.
//
//   2^-4 <= a < 1:  y = log(q) / 2, q = (1 + a)/(1 - a), where 1 + a and
//       1 - a are exact (a has 24 bits and is at least 2^-4) and the
//       quotient is rounded: q is within u q of the exact quotient, which
//       moves log(q) by at most u (1 + u).  single_log
//       (log_core_single.hpp; q > 1.13, so E = j = 0 does not occur) adds
//       6.1u log(q) + 2^-56.58, and the halving is exact: y errs by at most
//       6.1u y + 2^-57.58 + 0.51u, relative to y >= atanh(2^-4) = 0.062582
//       at most 14.9u y.  1.13 < q < 2^25.

//   Rounding test and final rounding (single.hpp): every path's bound is
//   below 63.99u y, so y is within rounding_radius = 64 of its ulps of
//   the exact value; when a float boundary lies that close the accurate
//   path decides.  The evaluation runs in round-to-nearest (MXCSR is
//   switched only for a caller in a directed mode).
//
// Special cases: atanh(+-0) = +-0 exactly; atanh(+-1) = +-inf, a pole
// error: FE_DIVBYZERO, errno ERANGE; |x| > 1, +-inf included, is a domain
// error: NaN, FE_INVALID, errno EDOM; a NaN is returned quiet (x + x,
// FE_INVALID for a signalling NaN only), errno untouched.
#include "accurate.hpp"
#include "detail_single.hpp"
#include "log_core_single.hpp"
#include "registry.hpp"
#include "single.hpp"

#include <bit>
#include <cmath>
#include <cerrno>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint32_t log_bits = 0x3d800000;  // 2^-4: from here, the logarithm

// |x| < 2^-12, x != 0: x, or its neighbour away from zero when d is up.
INVHYP_CR_INLINE float atanhf_by_bits(std::uint32_t bits, direction d)
{
    const bool tiny = (bits & ~single_sign_bit) < single_smallest_normal_bits;
    return inexact_from_bits(d == direction::up ? bits + 1 : bits, tiny);
}

[[gnu::noinline, gnu::cold]] float atanhf_by_bits_in_mode(float x)
{
    return atanhf_by_bits(std::bit_cast<std::uint32_t>(x), direction_under<callers_rounding>(std::signbit(x)));
}

// |x| < 2^-12.
template <class R>
INVHYP_CR_INLINE float atanhf_tiny(float x, std::uint32_t magnitude)
{
    if (magnitude == 0) return x;
    if constexpr (!is_fixed<R>) {
        if (magnitude < single_by_bits_bits) return atanhf_by_bits_in_mode(x);
        const double xd = static_cast<double>(x);
        return static_cast<float>(xd + xd * 0x1p-28);  // rounded in the caller's mode
    } else {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
        return atanhf_by_bits(bits, direction_of(R::mode, bits != magnitude));
    }
}

// 1 <= |x| or NaN.
[[gnu::noinline, gnu::cold]] float atanhf_special(float x)
{
    const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(x) & ~single_sign_bit;
    if (magnitude > single_infinity_bits) return x + x;  // NaN
    if (magnitude == single_one_bits) {
        errno = ERANGE;
        return static_cast<float>(pole_infinity(static_cast<double>(x)));
    }
    errno = EDOM;
    return static_cast<float>(invalid_nan());
}

// The paths for a = |x| in [2^-12, 1), in round-to-nearest.
template <class A>
INVHYP_CR_INLINE double atanhf_series(double a)
{
    constexpr double p1 = 0x1.5555555555555p-2;  // 1/3
    constexpr double p2 = 0x1.999999999999ap-3;  // 1/5
    constexpr double p3 = 0x1.2492492492492p-3;  // 1/7
    constexpr double p4 = 0x1.c71c71c71c71cp-4;  // 1/9
    constexpr double p5 = 0x1.745d1745d1746p-4;  // 1/11
    const double v = a * a;  // exact
    const double p = A::mul_add(v, A::mul_add(v, A::mul_add(v, A::mul_add(v, p5, p4), p3), p2), p1);
    return a + (a * v) * p;
}

template <class A>
INVHYP_CR_INLINE double atanhf_log(double a)
{
    const double q = (1.0 + a) / (1.0 - a);  // both exact
    return 0.5 * single_log<A, false>(q, 0.0, -0.0);
}

template <class A, class R>
INVHYP_CR_INLINE single_result atanhf_fast(float x)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t magnitude = bits & ~single_sign_bit;
    if (magnitude - single_tiny_bits >= single_one_bits - single_tiny_bits) [[unlikely]] {
        if (magnitude < single_tiny_bits) return {true, atanhf_tiny<R>(x, magnitude)};
        return {true, atanhf_special(x)};
    }

    const single_evaluation e = evaluate_in_nearest<R>(magnitude_of(x), bits != magnitude, [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
        return magnitude < log_bits ? atanhf_series<A>(v) : atanhf_log<A>(v);
    });
    return round_to_single(e, sign_of(x));
}

template <class A, class R>
INVHYP_CR_INLINE float atanhf_whole(float x)
{
    const single_result r = atanhf_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_single(function::atanh, x, direction_under<R>(std::signbit(x)));
}

template <class A>
INVHYP_CR_INLINE float atanhf_in(float x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return atanhf_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] float atanhf_fma(float x) { return atanhf_whole<with_fma, callers_rounding>(x); }
float atanhf_no_fma(float x) { return atanhf_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] single_result atanhf_fast_fma(float x) { return atanhf_fast<with_fma, callers_rounding>(x); }
single_result atanhf_fast_no_fma(float x) { return atanhf_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] float atanhf_fma_in(float x, rounding m) { return atanhf_in<with_fma>(x, m); }
float atanhf_no_fma_in(float x, rounding m) { return atanhf_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(float, atanhf)
