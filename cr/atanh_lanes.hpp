// atanh on lanes: the vector step of the array entry (array.cpp), for
// 2^-960 <= |x| < 1; the scalar function decides the rest and the lanes
// the step leaves undecided (array_lanes.hpp).
//
// Method
//
//   With a = |x|, y = atanh(a), U = 2^-71, V = 2^-64, each lane takes one
//   of the paths below, with the IEEE operations of the scalar function's
//   (atanh.cpp) or of pieces whose errors atanh.cpp and log_core.hpp prove
//   (FMA):
//
//   2^-960 <= a < 2^-27:  atanh_tiny's, x + x 2^-60 rounded in the
//       result's mode, which atanh.cpp's Method shows to be y's rounding in
//       every mode (y lies strictly between a and its neighbour away from
//       zero, closer to a than half the spacing, as a + a 2^-60 does); no
//       test.
//
//   2^-27 <= a < 2^-9:  atanh_series's, hi = a and lo = (a v) P(v), v =
//       a^2, P of degree 2 by Horner's scheme, within 1.723 U |y|
//       (atanh.cpp), with its radius a 0x1.34p-70 (its lo stands for the
//       scalar function's low, with mid = 0: the rounding test's sums are
//       the same).
//
//   2^-9 <= a < 1:  y = log(q) / 2, q = (1 + a)/(1 - a):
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
//   The logarithm's radius is its hi (before halving) times half of
//   first_step_radius(log_bound, 2^-9.99) (log_core.hpp), checked by the
//   compiler.  The scalar function's first step uses other forms here (an
//   odd polynomial, a polynomial table): one path for the whole range
//   costs less on lanes, whose every lane pays for every path taken.
//
//   Exceptions: a lane outside a computation's range gets a benign
//   argument in it (1/2 for q, 2^-10 for the series, x itself is only
//   computed on where tiny), so that no lane divides by zero, underflows or
//   meets a NaN; inside, every value is normal or zero.  The tiny path and
//   the series run only when a lane of theirs is in the block, out of line.
//   On AVX-512 no operation raises anything anyway (lanes.hpp).
//
// Special cases: none here; |x| < 2^-960 (zeros and subnormals among
// them), |x| >= 1 (the pole and the domain errors) and NaNs are left
// undecided for the scalar function.
#pragma once

#include "array_lanes.hpp"
#include "log_lanes.hpp"

#include <cstdint>

namespace invhyp::cr::detail {
namespace {

namespace atanh_lanes_constants {
constexpr std::int64_t sign_bit = std::int64_t{1} << 63;
constexpr std::int64_t by_bits_bits = 0x03f0000000000000;    // 2^-960: below, a 2^-60 would underflow
constexpr std::int64_t series_bits = 0x3e40000000000000;     // 2^-27: from here, the series
constexpr std::int64_t logarithm_bits = 0x3f60000000000000;  // 2^-9: from here, the logarithm
constexpr std::int64_t one_bits = 0x3ff0000000000000;
constexpr double series_bound = 1.723 * 0x1p-71;  // atanh.cpp's
constexpr double series_radius = 0x1.34p-70;      // times a, atanh.cpp's
constexpr double log_bound = log_first_bound<with_fma> + 0x1p-94;
// Times the logarithm's hi (before halving); see the Method.
constexpr double log_radius = first_step_radius(log_bound, log_first_low);
static_assert(log_radius < 0x1p-61);
}  // namespace atanh_lanes_constants

// The approximation hi + lo of atanh(|x|) in the lanes of `evaluated`,
// its radius, x's sign, and the lanes of the series.
template <class L>
struct atanh_lanes_estimate {
    typename L::real hi;
    typename L::real lo;
    typename L::real err;
    typename L::bits sign;
    typename L::mask evaluated;
    typename L::mask series;
};

template <class L>
INVHYP_CR_LANES_INLINE typename L::bits atanh_magnitude(typename L::real x)
{
    return L::and_bits(L::bits_of(x), L::constant_bits(~atanh_lanes_constants::sign_bit));
}

// The logarithm's lanes, 2^-9 <= |x| < 1.
template <class L>
INVHYP_CR_LANES_INLINE atanh_lanes_estimate<L> atanh_log_estimate(const log_lanes_entry* table, typename L::real x)
{
    namespace c = atanh_lanes_constants;
    using real = typename L::real;
    const typename L::bits magnitude = atanh_magnitude<L>(x);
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
    return {L::mul(half, y.hi), L::mul(half, y.lo), L::mul(y.hi, L::constant(0.5 * c::log_radius)),
            L::and_bits(L::bits_of(x), L::constant_bits(c::sign_bit)), in_log, L::no_lanes()};
}

// The series' lanes, 2^-27 <= |x| < 2^-9: a + a^3 P(a^2) (atanh_series<with_fma>).
template <class L>
INVHYP_CR_LANES_INLINE atanh_lanes_estimate<L> atanh_series_estimate(typename L::real x)
{
    namespace c = atanh_lanes_constants;
    using real = typename L::real;
    constexpr double p1 = 0x1.5555555555555p-2;  // 1/3 rounded to nearest
    constexpr double p2 = 0x1.999999999999ap-3;  // 1/5 rounded to nearest
    constexpr double p3 = 0x1.2492492492492p-3;  // 1/7 rounded to nearest
    const typename L::bits magnitude = atanh_magnitude<L>(x);
    const typename L::mask in_series = within<L>(magnitude, c::series_bits, c::logarithm_bits);
    const real a = L::select(in_series, L::real_of(magnitude), L::constant(0x1p-10));
    const real v = L::mul(a, a);
    const real p = L::mul_add(v, L::mul_add(v, L::constant(p3), L::constant(p2)), L::constant(p1));
    return {a,         L::mul(L::mul(a, v), p), L::mul(a, L::constant(c::series_radius)),
            L::and_bits(L::bits_of(x), L::constant_bits(c::sign_bit)), in_series, in_series};
}

// atanh(x) rounded in M, for a block with lanes below 2^-9 (the tiny path,
// the series, those of the scalar function): out of line, since arrays seldom hold them, so that the common
// path keeps its registers.
template <class L, rounding M>
[[gnu::noinline]] lanes_result<L> atanh_lanes_with_small(const log_lanes_entry* table, typename L::real x)
{
    namespace c = atanh_lanes_constants;
    const typename L::bits magnitude = atanh_magnitude<L>(x);
    lanes_result<L> r{x, L::no_lanes()};
    if (L::any(within<L>(magnitude, c::logarithm_bits, c::one_bits))) {
        const atanh_lanes_estimate<L> y = atanh_log_estimate<L>(table, x);
        r = round_lanes<L, M>(y.hi, y.lo, y.err, y.sign, y.evaluated);
    }
    if (L::any(within<L>(magnitude, c::series_bits, c::logarithm_bits))) {
        const atanh_lanes_estimate<L> s = atanh_series_estimate<L>(x);
        const lanes_result<L> series = round_lanes<L, M>(s.hi, s.lo, s.err, s.sign, s.evaluated);
        r.value = L::select(s.evaluated, series.value, r.value);
        r.decided = L::either(r.decided, series.decided);
    }
    const typename L::mask tiny = within<L>(magnitude, c::by_bits_bits, c::series_bits);
    if (L::any(tiny)) {
        // x + x 2^-60 in M (atanh_tiny).
        const typename L::real t = L::select(tiny, x, L::constant(1.0));
        r.value = L::select(tiny, L::template add_in<M>(t, L::mul(t, L::constant(0x1p-60))), r.value);
        r.decided = L::either(r.decided, tiny);
    }
    return r;
}

// atanh(x) rounded in M, in the lanes decided.
template <class L, rounding M>
INVHYP_CR_LANES_INLINE lanes_result<L> atanh_lanes(const log_lanes_entry* table, typename L::real x)
{
    // Below 2^-9: the tiny path, the series, or the scalar function's.
    const typename L::mask small = L::less(atanh_magnitude<L>(x), L::constant_bits(atanh_lanes_constants::logarithm_bits));
    if (L::any(small)) [[unlikely]]
        return atanh_lanes_with_small<L, M>(table, x);
    const atanh_lanes_estimate<L> y = atanh_log_estimate<L>(table, x);
    return round_lanes<L, M>(y.hi, y.lo, y.err, y.sign, y.evaluated);
}

// Both approximations, each in its lanes, for the tests.
template <class L>
INVHYP_CR_LANES_INLINE atanh_lanes_estimate<L> atanh_estimate_lanes(const log_lanes_entry* table, typename L::real x)
{
    const atanh_lanes_estimate<L> y = atanh_log_estimate<L>(table, x);
    const atanh_lanes_estimate<L> s = atanh_series_estimate<L>(x);
    return {L::select(s.series, s.hi, y.hi), L::select(s.series, s.lo, y.lo), L::select(s.series, s.err, y.err),
            y.sign,                          L::either(y.evaluated, s.series), s.series};
}

// The bound of each lane's approximation, relative to |y|, for the tests.
template <class L>
INVHYP_CR_LANES_INLINE typename L::real atanh_lanes_bound(const atanh_lanes_estimate<L>& y)
{
    return L::select(y.series, L::constant(atanh_lanes_constants::series_bound), L::constant(atanh_lanes_constants::log_bound));
}

}  // namespace
}  // namespace invhyp::cr::detail
