// asinhf, correctly rounded to float in every rounding mode, in the
// caller's mode (invhyp_cr_asinhf) or a fixed one (invhyp_cr_asinhf_rn,
// _ru, _rd, _rz).
//
// Method
//
//   asinh is odd: the result for x < 0 is the negation of that for a = |x|,
//   its magnitude rounded in the direction the mode gives for the sign
//   (single.hpp).  With y = asinh(a), u = 2^-53:
//
//   a < 2^-12:  y = a (1 - a^2/6 + ...) lies strictly between a and the
//       midpoint below it: a - y < a^3/6 < 2^(e - 25), with 2^e <= a <
//       2^(e + 1), e <= -13, and half the spacing below a is at least
//       2^(e - 25) (at a power of two).  So y rounds to a to nearest and
//       away from zero, and to a's neighbour toward zero.  In the caller's
//       mode, from 2^-125 on, that is the conversion of the double
//       x - x 2^-28 (exact: 52 bits), which lies on the same side of x
//       within the same bound; below, and in a fixed mode, it is
//       taken from the bits.  FE_UNDERFLOW when the result is below
//       2^-126 (a subnormal x, or 2^-126 toward zero: the exact value
//       rounded to 24 bits with an unbounded exponent is then below 2^-126
//       too), FE_INEXACT otherwise.
//
//   2^-12 <= a < 2^-4:  y = a + (a v) P(v), v = a^2 (exact: a has 24
//       bits), P(v) = -1/6 + 3v/40 - 5v^2/112 + 35v^3/1152 - 63v^4/2816,
//       the Taylor series (coefficients rounded to nearest), in Horner's
//       scheme.  Its terms alternate and decrease (v <= 2^-8), so the
//       remainder is below 231/13312 v^6 a <= 0.56 u a.  P errs by at most
//       2u |P|, a v and the product by u each, so the correction by 4u of
//       itself, at most a v/6 <= 2^-10.58 a: 0.003 u a; the last sum by
//       u |y|.  With a <= 1.0007 y: at most 1.6 u y.
//
//   2^-4 <= a < 2^8:  y = log(z), z = a + s, s = sqrt(a^2 + 1): a^2 + 1
//       rounded (a^2 is exact), its root rounded, so s = S (1 + e), |e| <=
//       1.5u + u^2, S the exact root; z = a + s rounded.  z is Z = a + S
//       within a relative 1.5u S/Z + u + O(u^2) <= 2.42u (S/Z <= 0.9413
//       from a = 2^-4 on), which moves log(z) by at most 2.43u; relative to
//       y >= asinh(2^-4) = 0.062459, 38.9u.  single_log
//       (log_core_single.hpp; z >= 1.06, so E = j = 0 does not occur) adds
//       6.1u y + 2^-56.58 <= 7.5u y: in all 46.4u y.
//
//   a >= 2^8:  y = log(2a) + S(w), w = 1/a^2 <= 2^-16, S(w) = w/4 -
//       3w^2/32 + 5w^3/96 - ..., alternating with decreasing terms,
//       truncated with error below 35w^4/1024 <= 2^-68.9; w = 1/(a a)
//       (a a exact, the quotient rounded), S in Horner's scheme and its
//       last product err by at most 4u |S| <= 2^-69.  single_log(2a) (2a
//       exact) adds S as its extra term, so the root and the division run
//       beside the logarithm rather than before it; with E >= 9 it errs by
//       at most 4.4u y + 2^-56.58, y >= log(2^9): in all 4.5u y.  a a and
//       z stay far inside the double range (2a < 2^130).

//   Rounding test and final rounding (single.hpp): every path's bound is
//   below 63.99u y, so y is within rounding_radius = 64 of its ulps of
//   the exact value; when a float boundary lies that close the accurate
//   path decides.  The evaluation runs in round-to-nearest (MXCSR is
//   switched only for a caller in a directed mode).
//
// Special cases: asinh(+-0) = +-0 exactly; asinh(+-inf) = +-inf; a NaN is
// returned quiet (x + x, which raises FE_INVALID for a signalling NaN
// only).  No errno: asinh has no domain or range error.
#include "accurate.hpp"
#include "detail_single.hpp"
#include "log_core_single.hpp"
#include "registry.hpp"
#include "single.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint32_t log_bits = 0x3d800000;    // 2^-4: from here, the logarithm
constexpr std::uint32_t large_bits = 0x43800000;  // 2^8: from here, log(2a) + S(1/a^2)

// |x| < 2^-12, x != 0: x, or its neighbour toward zero when d is down.
INVHYP_CR_INLINE float asinhf_by_bits(std::uint32_t bits, direction d)
{
    const std::uint32_t r = d == direction::down ? bits - 1 : bits;
    return inexact_from_bits(r, (r & ~single_sign_bit) < single_smallest_normal_bits);
}

[[gnu::noinline, gnu::cold]] float asinhf_by_bits_in_mode(float x)
{
    return asinhf_by_bits(std::bit_cast<std::uint32_t>(x), direction_under<callers_rounding>(std::signbit(x)));
}

// |x| < 2^-12.
template <class R>
INVHYP_CR_INLINE float asinhf_tiny(float x, std::uint32_t magnitude)
{
    if (magnitude == 0) return x;
    if constexpr (!is_fixed<R>) {
        if (magnitude < single_by_bits_bits) return asinhf_by_bits_in_mode(x);
        const double xd = static_cast<double>(x);
        return static_cast<float>(xd - xd * 0x1p-28);  // rounded in the caller's mode
    } else {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
        return asinhf_by_bits(bits, direction_of(R::mode, bits != magnitude));
    }
}

// The paths for a = |x| >= 2^-12, in round-to-nearest.
template <class A>
INVHYP_CR_INLINE double asinhf_series(double a)
{
    constexpr double p1 = -0x1.5555555555555p-3;  // -1/6
    constexpr double p2 = 0x1.3333333333333p-4;   // 3/40
    constexpr double p3 = -0x1.6db6db6db6db7p-5;  // -5/112
    constexpr double p4 = 0x1.f1c71c71c71c7p-6;   // 35/1152
    constexpr double p5 = -0x1.6e8ba2e8ba2e9p-6;  // -63/2816
    const double v = a * a;  // exact
    const double p = A::mul_add(v, A::mul_add(v, A::mul_add(v, A::mul_add(v, p5, p4), p3), p2), p1);
    return a + (a * v) * p;
}

template <class A>
INVHYP_CR_INLINE double asinhf_log(double a)
{
    const double s = square_root(A::mul_add(a, a, 1.0));  // a a is exact: one rounding either way
    return single_log<A, false>(a + s, 0.0, -0.0);
}

template <class A>
INVHYP_CR_INLINE double asinhf_large(double a)
{
    constexpr double s1 = 0x1p-2;                // 1/4
    constexpr double s2 = -0x1.8p-4;             // -3/32
    constexpr double s3 = 0x1.aaaaaaaaaaaabp-5;  // 5/96 rounded to nearest
    const double w = 1.0 / (a * a);
    const double s = w * A::mul_add(w, A::mul_add(w, s3, s2), s1);
    return single_log<A, false>(a + a, 0.0, s);
}

template <class A, class R>
INVHYP_CR_INLINE single_result asinhf_fast(float x)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t magnitude = bits & ~single_sign_bit;
    if (magnitude >= single_infinity_bits) [[unlikely]]
        return {true, x + x};
    if (magnitude < single_tiny_bits) return {true, asinhf_tiny<R>(x, magnitude)};

    const single_evaluation e = evaluate_in_nearest<R>(magnitude_of(x), bits != magnitude, [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
        return magnitude < log_bits     ? asinhf_series<A>(v)
               : magnitude < large_bits ? asinhf_log<A>(v)
                                        : asinhf_large<A>(v);
    });
    return round_to_single(e, sign_of(x));
}

template <class A, class R>
INVHYP_CR_INLINE float asinhf_whole(float x)
{
    const single_result r = asinhf_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_single(function::asinh, x, direction_under<R>(std::signbit(x)));
}

template <class A>
INVHYP_CR_INLINE float asinhf_in(float x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return asinhf_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] float asinhf_fma(float x) { return asinhf_whole<with_fma, callers_rounding>(x); }
float asinhf_no_fma(float x) { return asinhf_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] single_result asinhf_fast_fma(float x) { return asinhf_fast<with_fma, callers_rounding>(x); }
single_result asinhf_fast_no_fma(float x) { return asinhf_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] float asinhf_fma_in(float x, rounding m) { return asinhf_in<with_fma>(x, m); }
float asinhf_no_fma_in(float x, rounding m) { return asinhf_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(float, asinhf)
