// acosh on lanes: the vector step of the array entry (array.cpp), for
// 1 < x < inf; the scalar function decides the rest and the lanes the
// step leaves undecided (array_lanes.hpp).
//
// Method
//
//   With y = acosh(x), u = 2^-53, U = 2^-71, V = 2^-64, each lane computes
//   an approximation hi + lo in two parts, of the accuracy of the scalar
//   function's first step, from pieces whose errors acosh.cpp and
//   log_core.hpp prove, with the same IEEE operations (FMA):
//
//   1 < x < 2^8:  y = log(z), z = x + sqrt(x^2 - 1) as z_hi + z_lo by
//       acosh_z<with_fma, false> (acosh.cpp: x^2 - 1 by 2Sum and Fast2Sum,
//       exact for x^2 <= 2, so that no cancellation is left however close
//       x is to 1; delta = N / (2r)), whose Method derives for the whole
//       range z_hi + z_lo = z (1 + d), |d| <= 2.04 2^-104, |z_lo| <= 2^-51
//       z_hi and z - 1 >= 2^-25.5, which moves y by at most 0.012 U |y|
//       (against y > 2^-25.5 (1 - 2^-26), the least y of the range).  Then
//       log_first (log_core.hpp and log_lanes.hpp), within log_first_bound
//       = 2.344 V |y| for every z >= 1.  So log_bound = log_first_bound +
//       0.012 U.
//
//   x >= 2^8:  y = log(2x) - S(w), w = 1/b^2, b = min(x, 2^500), S to four
//       terms in Horner's scheme as acosh_large_series (acosh.cpp, the
//       second step's): truncation below 2^-85.3 (2^-1002 from 2^500 on),
//       w's and S's roundings at most 4.01u |S| <= 2^-69.0, in all below
//       2^-71.6 |y| against y >= log(2^9) - 2^-17.  Then log_first of x
//       with k = 1, -S added last: large_bound = log_first_bound + 2^-71,
//       the lanes with zh up to 2^1024 and no low part as for asinh
//       (asinh_lanes.hpp).
//
//   The radius is hi times first_step_radius(bound, 2^-9.99) (log_core.hpp),
//   the constants below, checked by the compiler.  The scalar function's
//   first step uses other forms here (a root polynomial near 1, a
//   polynomial table, a longer series): one path for most of the range
//   costs less on lanes.  Lanes of both ranges go through one log_first,
//   as for asinh: the large ones with zh = x, zl = 0, k = 1 and extra = -S.
//
//   Exceptions: every lane outside a computation's range gets a benign
//   argument in it (2 for z, 2^8 for S), so that no lane overflows,
//   divides by zero or meets a NaN; inside, every value is normal or zero.
//   On AVX-512 no operation raises anything anyway (lanes.hpp).
//
// Special cases: none here; x <= 1 (acosh(1) = +0 and the domain errors),
// +inf and NaNs are left undecided for the scalar function.
#pragma once

#include "array_lanes.hpp"
#include "log_lanes.hpp"

#include <cstdint>

namespace invhyp::cr::detail {
namespace {

namespace acosh_lanes_constants {
constexpr std::int64_t above_one_bits = 0x3ff0000000000001;  // the double after 1: from here, the logarithm
constexpr std::int64_t large_bits = 0x4070000000000000;      // 2^8: from here, log(2x) - S(1/x^2)
constexpr std::int64_t infinity_bits = 0x7ff0000000000000;
constexpr double largest_series_argument = 0x1p500;  // w = 1/x^2 is taken at most here
constexpr double log_bound = log_first_bound<with_fma> + 0.012 * 0x1p-71;
constexpr double large_bound = log_first_bound<with_fma> + 0x1p-71;
// Times hi; see the Method.
constexpr double log_radius = first_step_radius(log_bound, log_first_low);
constexpr double large_radius = first_step_radius(large_bound, log_first_low);
static_assert(log_radius < 0x1p-61 && large_radius < 0x1p-61);
}  // namespace acosh_lanes_constants

// The approximation hi + lo of acosh(x) in the lanes of `evaluated`, and
// its radius.
template <class L>
struct acosh_lanes_estimate {
    typename L::real hi;
    typename L::real lo;
    typename L::real err;
    typename L::mask evaluated;
    typename L::mask large;
};

template <class L>
INVHYP_CR_LANES_INLINE acosh_lanes_estimate<L> acosh_estimate_lanes(const log_lanes_entry* table, typename L::real x)
{
    namespace c = acosh_lanes_constants;
    using real = typename L::real;
    // The bits as signed integers: every negative x lies below the ranges.
    const typename L::bits x_bits = L::bits_of(x);
    const typename L::mask in_log = within<L>(x_bits, c::above_one_bits, c::large_bits);
    const typename L::mask in_large = within<L>(x_bits, c::large_bits, c::infinity_bits);
    const typename L::mask evaluated = L::either(in_log, in_large);
    const real one = L::constant(1.0);
    const real minus_one = L::constant(-1.0);

    real zh = one;
    real zl = L::constant(0.0);
    if (L::any(in_log)) {
        // z = x + sqrt(x^2 - 1) (acosh_z<with_fma, false>).
        const real b = L::select(in_log, x, L::constant(2.0));
        const real s_hi = L::mul(b, b);
        const real s_lo = L::mul_sub(b, b, s_hi);
        const real u_hi = L::add(s_hi, minus_one);  // 2Sum(s_hi, -1)
        const real minus_one_part = L::sub(u_hi, s_hi);
        const real s_part = L::sub(u_hi, minus_one_part);
        const real u_lo = L::add(L::sub(s_hi, s_part), L::sub(minus_one, minus_one_part));
        const real t = L::add(u_lo, s_lo);
        const real v_hi = L::add(u_hi, t);  // Fast2Sum(u_hi, u_lo + s_lo)
        const real v_lo = L::sub(t, L::sub(v_hi, u_hi));
        const real r = L::sqrt(v_hi);
        const real n = L::add(L::negated_mul_add(r, r, v_hi), v_lo);
        const real delta = L::div(n, L::add(r, r));
        zh = L::add(b, r);
        zl = L::add(L::sub(r, L::sub(zh, b)), delta);
    }
    typename L::bits k = L::constant_bits(0);
    real extra = L::constant(-0.0);
    real radius = L::constant(c::log_radius);
    if (L::any(in_large)) {
        // -S(1/b^2), b = min(x, 2^500), to four terms (acosh_large_series).
        constexpr double s1 = -0x1p-2;                // -1/4
        constexpr double s2 = -0x1.8p-4;              // -3/32
        constexpr double s3 = -0x1.aaaaaaaaaaaabp-5;  // -5/96 rounded to nearest
        constexpr double s4 = -0x1.18p-5;             // -35/1024
        const real b = L::min(L::select(in_large, x, L::constant(0x1p8)), L::constant(c::largest_series_argument));
        const real w = L::div(one, L::mul(b, b));
        const real p = L::mul_add(w, L::mul_add(w, L::mul_add(w, L::constant(s4), L::constant(s3)), L::constant(s2)),
                                  L::constant(s1));
        const real s = L::mul(w, p);
        zh = L::select(in_large, x, zh);
        zl = L::select(in_large, L::constant(0.0), zl);
        k = L::select_bits(in_large, L::constant_bits(1), k);
        extra = L::select(in_large, s, extra);
        radius = L::select(in_large, L::constant(c::large_radius), radius);
    }
    const log_lanes_estimate<L> y = log_first_lanes<L>(table, zh, zl, in_log, k, extra);
    return {y.hi, y.lo, L::mul(y.hi, radius), evaluated, in_large};
}

// acosh(x) rounded in M, in the lanes decided.
template <class L, rounding M>
INVHYP_CR_LANES_INLINE lanes_result<L> acosh_lanes(const log_lanes_entry* table, typename L::real x)
{
    const acosh_lanes_estimate<L> y = acosh_estimate_lanes<L>(table, x);
    return round_lanes<L, M>(y.hi, y.lo, y.err, L::constant_bits(0), y.evaluated);
}

// The bound of each lane's approximation, relative to |y|, for the tests.
template <class L>
INVHYP_CR_LANES_INLINE typename L::real acosh_lanes_bound(const acosh_lanes_estimate<L>& y)
{
    return L::select(y.large, L::constant(acosh_lanes_constants::large_bound), L::constant(acosh_lanes_constants::log_bound));
}

}  // namespace
}  // namespace invhyp::cr::detail
