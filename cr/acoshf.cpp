// acoshf, correctly rounded to float in every rounding mode, in the
// caller's mode (invhyp_cr_acoshf) or a fixed one (invhyp_cr_acoshf_rn,
// _ru, _rd, _rz).
//
// Method
//
//   With y = acosh(x), u = 2^-53, for 1 < x < inf:
//
//   1 < x < 2^8:  y = log(z), z = x + s, s = sqrt(x^2 - 1): x^2 is exact
//       (x has 24 bits), x^2 - 1 rounded (exact below 2^24), its root
//       rounded, so s = S (1 + e), |e| <= 1.5u + u^2, S the exact root.
//       s <= x (the rounded x^2 - 1 is at most x^2, a double), so x + s =
//       zh + zl exactly (Fast2Sum) with |zl| <= u zh, and z = x + s
//       differs from Z = x + S by |s - S| <= 1.51u S: log(z) moves by at
//       most 1.51u S/Z, which is at most 1.51u y, since log(Z) >= (Z -
//       1)/Z >= S/Z (Z - 1 = x - 1 + S).  No cancellation is left however
//       close x is to 1 (x - 1 is not formed, and the low part zl keeps
//       z - 1 accurate): y > 2^-11.5.  single_log (log_core_single.hpp),
//       whose bound stays relative however close z is to 1, adds 44.9u y
//       (z < 1 + 2^-9) or 6.1u y + 2^-56.58 <= 48.9u y (y >= 2^-9.0015
//       otherwise): in all 50.5u y.
//
//   x >= 2^8:  y = log(2x) - S(w), w = 1/x^2 <= 2^-16, S(w) = w/4 +
//       3w^2/32 + 5w^3/96 + ..., truncated with error below (35w^4/1024) /
//       (1 - w) <= 2^-68.9; w = 1/(x x) (x x exact, the quotient rounded),
//       S in Horner's scheme and its last product err by at most 4u |S| <=
//       2^-69.  single_log(2x) (2x exact) adds -S as its extra term, so the
//       division runs beside the logarithm rather than before it; with
//       E >= 9 it errs by at most 4.4u y + 2^-56.58, y >= log(2^9) -
//       2^-17: in all 4.5u y.  x x and 2x stay far inside the double
//       range (2x < 2^130).

//   Rounding test and final rounding (single.hpp): the bound is below
//   63.99u y, so y is within rounding_radius = 64 of its ulps of the
//   exact value; when a float boundary lies that close the accurate path
//   decides.  The evaluation runs in round-to-nearest (MXCSR is switched
//   only for a caller in a directed mode).
//
// Special cases: acosh(1) = +0 in every rounding mode (the one exact
// case); acosh(+inf) = +inf; x < 1, -0 and -inf included, is a domain
// error: NaN, FE_INVALID, errno EDOM; a NaN is returned quiet (x + x,
// FE_INVALID for a signalling NaN only), errno untouched.
#include "accurate.hpp"
#include "detail_single.hpp"
#include "log_core_single.hpp"
#include "registry.hpp"
#include "single.hpp"

#include <bit>
#include <cerrno>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

// Everything but 1 < x < inf.
[[gnu::noinline, gnu::cold]] float acoshf_special(float x)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    if ((bits & ~single_sign_bit) > single_infinity_bits) return x + x;  // NaN
    if (bits == single_infinity_bits) return x;
    if (bits == single_one_bits) return 0.0f;
    errno = EDOM;  // x < 1
    return static_cast<float>(invalid_nan());
}

constexpr std::uint32_t large_bits = 0x43800000;  // 2^8: from here, log(2x) - S(1/x^2)

// The paths for 1 < x < inf, in round-to-nearest.
template <class A>
INVHYP_CR_INLINE double acoshf_log(double x)
{
    const double s = square_root(A::mul_add(x, x, -1.0));  // x x is exact: one rounding either way
    const dd z = fast_two_sum(x, s);
    return single_log<A, true>(z.hi, z.lo, -0.0);
}

template <class A>
INVHYP_CR_INLINE double acoshf_large(double x)
{
    constexpr double s1 = -0x1p-2;                // -1/4
    constexpr double s2 = -0x1.8p-4;              // -3/32
    constexpr double s3 = -0x1.aaaaaaaaaaaabp-5;  // -5/96 rounded to nearest
    const double w = 1.0 / (x * x);
    const double s = w * A::mul_add(w, A::mul_add(w, s3, s2), s1);
    return single_log<A, false>(x + x, 0.0, s);
}

template <class A, class R>
INVHYP_CR_INLINE single_result acoshf_fast(float x)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    if (bits - (single_one_bits + 1) >= single_infinity_bits - (single_one_bits + 1)) [[unlikely]]
        return {true, acoshf_special(x)};

    const single_evaluation e = evaluate_in_nearest<R>(static_cast<double>(x), false, [bits](double v) INVHYP_CR_LAMBDA_INLINE {
        return bits < large_bits ? acoshf_log<A>(v) : acoshf_large<A>(v);
    });
    return round_to_single(e, 0.0f);
}

template <class A, class R>
INVHYP_CR_INLINE float acoshf_whole(float x)
{
    const single_result r = acoshf_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_single(function::acosh, x, direction_under<R>(false));
}

template <class A>
INVHYP_CR_INLINE float acoshf_in(float x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return acoshf_whole<A, decltype(r)>(x); });
}

}  // namespace

[[gnu::target("fma")]] float acoshf_fma(float x) { return acoshf_whole<with_fma, callers_rounding>(x); }
float acoshf_no_fma(float x) { return acoshf_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] single_result acoshf_fast_fma(float x) { return acoshf_fast<with_fma, callers_rounding>(x); }
single_result acoshf_fast_no_fma(float x) { return acoshf_fast<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] float acoshf_fma_in(float x, rounding m) { return acoshf_in<with_fma>(x, m); }
float acoshf_no_fma_in(float x, rounding m) { return acoshf_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(float, acoshf)
