// atanh on lanes: the vector step of the array entry (array.cpp), for
// 2^-9 <= |x| < 1; the scalar function decides the rest and the lanes the
// step leaves undecided (array_lanes.hpp).
//
// Method
//
//   With a = |x|, y = atanh(a) = log(q) / 2, q = (1 + a)/(1 - a), V =
//   2^-64, each lane computes an approximation hi + lo in two parts, of the
//   accuracy of the scalar function's first step, from pieces whose errors
//   atanh.cpp and log_core.hpp prove, with the same IEEE operations (FMA):
//   q_hi + q_lo by atanh_q<with_fma> (atanh.cpp: 1 + a and 1 - a by
//   Fast2Sum, q_hi = n_hi / d_hi, q_lo from the exact remainder of the
//   quotient), whose Method derives for every a in [2^-9, 1) q_hi + q_lo =
//   q (1 + d'), |d'| <= 3 2^-104, |q_lo| <= 2^-51 q_hi, which moves log(q)
//   by at most 2^-94.4 relative to log(q) > 2^-8; then log_first
//   (log_core.hpp and log_lanes.hpp), within log_first_bound = 2.344 V
//   |log(q)| for every q >= 1 (here 1 + 2^-8 < q < 2^54), and the halving,
//   exact.  So log_bound = log_first_bound + 2^-94, relative to log(q)
//   and so to y.
//
//   The radius is the logarithm's hi (before halving) times half of
//   first_step_radius(log_bound, 2^-9.99) (log_core.hpp), checked by the
//   compiler.  The scalar function's first step uses other forms here (an
//   odd polynomial, a polynomial table): one path for the whole range
//   costs less on lanes, whose every lane pays for every path taken.
//
//   Exceptions: a lane outside the range gets a = 1/2, so that no lane
//   divides by zero or meets a NaN; inside, every value is normal or zero.
//   On AVX-512 no operation raises anything anyway (lanes.hpp).
//
// Special cases: none here; |x| < 2^-9 (zeros, subnormals, the tiny path,
// the series), |x| >= 1 (the pole and the domain errors) and NaNs are
// left undecided for the scalar function.
#pragma once

#include "array_lanes.hpp"
#include "log_lanes.hpp"

#include <cstdint>

namespace invhyp::cr::detail {
namespace {

namespace atanh_lanes_constants {
constexpr std::int64_t sign_bit = std::int64_t{1} << 63;
constexpr std::int64_t logarithm_bits = 0x3f60000000000000;  // 2^-9: from here, the logarithm
constexpr std::int64_t one_bits = 0x3ff0000000000000;
constexpr double log_bound = log_first_bound<with_fma> + 0x1p-94;
// Times the logarithm's hi (before halving); see the Method.
constexpr double log_radius = first_step_radius(log_bound, log_first_low);
static_assert(log_radius < 0x1p-61);
}  // namespace atanh_lanes_constants

// The approximation hi + lo of atanh(|x|) in the lanes of `evaluated`,
// its radius, and x's sign.
template <class L>
struct atanh_lanes_estimate {
    typename L::real hi;
    typename L::real lo;
    typename L::real err;
    typename L::bits sign;
    typename L::mask evaluated;
};

template <class L>
INVHYP_CR_LANES_INLINE atanh_lanes_estimate<L> atanh_estimate_lanes(const log_lanes_entry* table, typename L::real x)
{
    namespace c = atanh_lanes_constants;
    using real = typename L::real;
    const typename L::bits x_bits = L::bits_of(x);
    const typename L::bits magnitude = L::and_bits(x_bits, L::constant_bits(~c::sign_bit));
    const typename L::bits sign = L::and_bits(x_bits, L::constant_bits(c::sign_bit));
    const typename L::mask in_log = within<L>(magnitude, c::logarithm_bits, c::one_bits);
    const real one = L::constant(1.0);

    // q = (1 + a)/(1 - a) (atanh_q<with_fma>).
    const real a = L::select(in_log, L::real_of(magnitude), L::constant(0.5));
    const real minus_a = with_sign_of<L>(a, L::constant_bits(c::sign_bit));
    const real n_hi = L::add(one, a);
    const real n_lo = L::sub(a, L::sub(n_hi, one));
    const real d_hi = L::add(one, minus_a);
    const real d_lo = L::sub(minus_a, L::sub(d_hi, one));
    const real q_hi = L::div(n_hi, d_hi);
    const real q_lo = L::div(L::sub(L::add(L::negated_mul_add(q_hi, d_hi, n_hi), n_lo), L::mul(q_hi, d_lo)), d_hi);

    const log_lanes_estimate<L> y = log_first_lanes<L>(table, q_hi, q_lo, in_log, L::constant_bits(0), L::constant(-0.0));
    const real half = L::constant(0.5);
    return {L::mul(half, y.hi), L::mul(half, y.lo), L::mul(y.hi, L::constant(0.5 * c::log_radius)), sign, in_log};
}

// atanh(x) rounded in M, in the lanes decided.
template <class L, rounding M>
INVHYP_CR_LANES_INLINE lanes_result<L> atanh_lanes(const log_lanes_entry* table, typename L::real x)
{
    const atanh_lanes_estimate<L> y = atanh_estimate_lanes<L>(table, x);
    return round_lanes<L, M>(y.hi, y.lo, y.err, y.sign, y.evaluated);
}

// The bound of each lane's approximation, relative to |y|, for the tests.
template <class L>
INVHYP_CR_LANES_INLINE typename L::real atanh_lanes_bound(const atanh_lanes_estimate<L>&)
{
    return L::constant(atanh_lanes_constants::log_bound);
}

}  // namespace
}  // namespace invhyp::cr::detail
