// acoshf, correctly rounded to float in every rounding mode, in the
// caller's mode (invhyp_cr_acoshf) or a named one (invhyp_cr_acoshf_rn,
// _ru, _rd, _rz).
//
// Method
//
//   With y = acosh(x), u = 2^-53, for 1 < x < inf:
//
//   y = log(z), z = x + s, s = sqrt(x^2 - 1): x^2 is exact (x has 24
//   bits), x^2 - 1 rounded (exact below 2^24), its root rounded, so s =
//   S (1 + e), |e| <= 1.5u + u^2, S the exact root.  s <= x (the rounded
//   x^2 - 1 is at most x^2, a double), so x + s = zh + zl exactly
//   (Fast2Sum) with |zl| <= u zh, and z = x + s differs from Z = x + S
//   by |s - S| <= 1.51u S: log(z) moves by at most 1.51u S/Z, which is at
//   most 1.51u y, since log(Z) >= (Z - 1)/Z >= S/Z (Z - 1 = x - 1 + S).
//   No cancellation is left however close x is to 1 (x - 1 is not formed,
//   and the low part zl keeps z - 1 accurate): y > 2^-11.5.  single_log
//   (log_core_single.hpp), which keeps its bound relative however close
//   z is to 1, adds 9.7u log(z): in all 11.3u y.  x^2 and z stay far
//   inside the double range (z < 2^130).
//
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
#include <invhyp/cr.h>

#include "accurate.hpp"
#include "detail_single.hpp"
#include "log_core_single.hpp"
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

// The path for 1 < x < inf, in round-to-nearest.
template <class A>
INVHYP_CR_INLINE double acoshf_log(double x)
{
    const double s = square_root(x * x - 1.0);
    const dd z = fast_two_sum(x, s);
    return single_log<A, true>(z.hi, z.lo);
}

template <class A, rounding_choice R>
INVHYP_CR_INLINE single_result acoshf_fast(float x)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    if (bits - (single_one_bits + 1) >= single_infinity_bits - (single_one_bits + 1)) [[unlikely]]
        return {true, acoshf_special(x)};

    const single_evaluation e = evaluate_in_nearest<R>(static_cast<double>(x), false, [](double v) INVHYP_CR_LAMBDA_INLINE {
        return acoshf_log<A>(v);
    });
    return round_to_single(e, false);
}

template <class A, rounding_choice R>
INVHYP_CR_INLINE float acoshf_whole(float x)
{
    const single_result r = acoshf_fast<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_single(inverse_hyperbolic::acosh, x, direction_for<R>(false));
}

template <rounding_choice R>
[[gnu::target("fma")]] float acoshf_fma_in(float x)
{
    return acoshf_whole<with_fma, R>(x);
}
template <rounding_choice R>
float acoshf_no_fma_in(float x)
{
    return acoshf_whole<without_fma, R>(x);
}
template <rounding_choice R>
float acoshf_entry(float x)
{
    return fma_available ? acoshf_fma_in<R>(x) : acoshf_no_fma_in<R>(x);
}

}  // namespace

float acoshf_fma(float x) { return acoshf_fma_in<rounding_choice::caller>(x); }
float acoshf_no_fma(float x) { return acoshf_no_fma_in<rounding_choice::caller>(x); }
[[gnu::target("fma")]] single_result acoshf_fast_fma(float x) { return acoshf_fast<with_fma, rounding_choice::caller>(x); }
single_result acoshf_fast_no_fma(float x) { return acoshf_fast<without_fma, rounding_choice::caller>(x); }

}  // namespace invhyp::cr::detail

using invhyp::cr::detail::acoshf_entry;
using invhyp::cr::detail::rounding_choice;

extern "C" float invhyp_cr_acoshf(float x) { return acoshf_entry<rounding_choice::caller>(x); }
extern "C" float invhyp_cr_acoshf_rn(float x) { return acoshf_entry<rounding_choice::to_nearest>(x); }
extern "C" float invhyp_cr_acoshf_ru(float x) { return acoshf_entry<rounding_choice::upward>(x); }
extern "C" float invhyp_cr_acoshf_rd(float x) { return acoshf_entry<rounding_choice::downward>(x); }
extern "C" float invhyp_cr_acoshf_rz(float x) { return acoshf_entry<rounding_choice::toward_zero>(x); }
