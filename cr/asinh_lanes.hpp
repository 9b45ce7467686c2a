// asinh on lanes: the vector step of the array entry (array.cpp), for
// 2^-960 <= |x| < inf; the scalar function decides the rest and the lanes
// the step leaves undecided (array_lanes.hpp).
//
// Method
//
//   With a = |x|, y = asinh(a), u = 2^-53, U = 2^-71, V = 2^-64, each
//   lane takes one of the paths below, with the IEEE operations of the
//   scalar function's (asinh.cpp) or of pieces whose errors asinh.cpp and
//   log_core.hpp prove (FMA):
//
//   2^-960 <= a < 2^-26:  asinh_tiny's, x - x 2^-60 rounded in the
//       result's mode, which asinh.cpp's Method shows to be y's rounding
//       in every mode (x 2^-60 is exact, and lies as a^3/6 does between a
//       and the midpoint below); no test.
//
//   2^-26 <= a < 2^-9:  asinh_series's, hi = a and lo = (a v) P(v), v =
//       a^2, P of degree 2 by Horner's scheme, within 0.85 U |y|
//       (asinh.cpp), with its radius a 0x1.34p-71 (its lo stands for the
//       scalar function's low, with mid = 0: the rounding test's sums are
//       the same).
//
//   2^-9 <= a < 2^8:  y = log(z), z = a + sqrt(a^2 + 1) as z_hi + z_lo by
//       asinh_z<with_fma, true> (asinh.cpp: 1 + a^2 by Fast2Sum, the larger
//       first, the same exact sum as 2Sum's, so that its Method's analysis
//       holds for the whole range; delta = N / (2r)): z_hi + z_lo = z (1 +
//       d), |d| <= 2.51 2^-104, |z_lo| <= 2^-51 z_hi, which moves y by at
//       most 2^-94.6 |y| (y > 2^-9 (1 - 2^-19)).  Then log_first (log_core.hpp
//       and log_lanes.hpp), within log_first_bound = 2.344 V |y| for every
//       z >= 1.  So log_bound = log_first_bound + 2^-94.
//
//   a >= 2^8:  y = log(2a) + S(w), w = 1/b^2, b = min(a, 2^500), S to four
//       terms in Horner's scheme as asinh_large_series (asinh.cpp, the
//       second step's): truncation below 2^-85.3 (2^-1002 from 2^500 on),
//       w's and S's roundings at most 4.01u |S| <= 2^-69.0, in all below
//       2^-71.6 |y| against y >= log(2^9).  Then log_first of a with k =
//       1, S added last (its Method counts that addition): large_bound =
//       log_first_bound + 2^-71.  zh = a may reach 2^1024, beyond the
//       2^1023 of log_core's Method, which it needs only for the scale
//       2^-e of zl: these lanes have no low part (log_lanes.hpp gives them
//       tl = p_lo, as log_first<with_fma, false> has it), and E <= 1025
//       keeps E ln2_hi + l_hi exact.
//
//   The logarithms' radius is hi times first_step_radius(bound, 2^-9.99) (log_core.hpp:
//   it covers the bound, the rounding test's inner rounding with |lo| <=
//   2^-9.99 |y|, and the radius's own), the constants below, checked by
//   the compiler.  The scalar function's first step uses other forms here
//   (a polynomial table, a longer series): one path for most of the range
//   costs less on lanes, whose every lane pays for every path taken.
//   Lanes of both ranges go through one log_first: the large ones with zh
//   = a, zl = 0, k = 1 and extra = S, the others z_hi, z_lo, k = 0 and
//   extra = -0.  Each computation runs only when a lane of its range is in
//   the block (the tiny path and the series out of line).
//
//   Exceptions: every lane outside a computation's range gets a benign
//   argument in it (1 for z, 2^8 for S, 2^-10 for the series, x itself is
//   only computed on where tiny), so that no lane overflows (a^2 for a >=
//   2^512), underflows, divides by zero or meets a NaN; inside, every
//   value is normal or zero (asinh.cpp's ranges).  On AVX-512 no operation
//   raises anything anyway (lanes.hpp).
//
// Special cases: none here; |x| < 2^-960 (zeros and subnormals among
// them), infinities and NaNs are left undecided for the scalar function.
#pragma once

#include "array_lanes.hpp"
#include "log_lanes.hpp"

#include <cstdint>

namespace invhyp::cr::detail {
namespace {

namespace asinh_lanes_constants {
constexpr std::int64_t sign_bit = std::int64_t{1} << 63;
constexpr std::int64_t by_bits_bits = 0x03f0000000000000;    // 2^-960: below, a 2^-60 would underflow
constexpr std::int64_t series_bits = 0x3e50000000000000;     // 2^-26: from here, the series
constexpr std::int64_t logarithm_bits = 0x3f60000000000000;  // 2^-9: from here, the logarithm
constexpr std::int64_t large_bits = 0x4070000000000000;      // 2^8: from here, log(2a) + S(1/a^2)
constexpr std::int64_t infinity_bits = 0x7ff0000000000000;
constexpr double largest_series_argument = 0x1p500;  // w = 1/a^2 is taken at most here
constexpr double series_bound = 0.850 * 0x1p-71;  // asinh.cpp's
constexpr double series_radius = 0x1.34p-71;     // times a, asinh.cpp's
constexpr double log_bound = log_first_bound<with_fma> + 0x1p-94;
constexpr double large_bound = log_first_bound<with_fma> + 0x1p-71;
// Times hi; see the Method.
constexpr double log_radius = first_step_radius(log_bound, log_first_low);
constexpr double large_radius = first_step_radius(large_bound, log_first_low);
static_assert(log_radius < 0x1p-61 && large_radius < 0x1p-61);
}  // namespace asinh_lanes_constants

// The approximation hi + lo of asinh(|x|) in the lanes of `evaluated`,
// its radius, x's sign, and the lanes of the series and of the large
// arguments.
template <class L>
struct asinh_lanes_estimate {
    typename L::real hi;
    typename L::real lo;
    typename L::real err;
    typename L::bits sign;
    typename L::mask evaluated;
    typename L::mask series;
    typename L::mask large;
};

template <class L>
INVHYP_CR_LANES_INLINE typename L::bits asinh_magnitude(typename L::real x)
{
    return L::and_bits(L::bits_of(x), L::constant_bits(~asinh_lanes_constants::sign_bit));
}

// The logarithms' lanes, 2^-9 <= |x| < inf.
template <class L>
INVHYP_CR_LANES_INLINE asinh_lanes_estimate<L> asinh_log_estimate(const log_lanes_entry* table, typename L::real x)
{
    namespace c = asinh_lanes_constants;
    using real = typename L::real;
    using bits = typename L::bits;
    const bits magnitude = asinh_magnitude<L>(x);
    const bits sign = L::and_bits(L::bits_of(x), L::constant_bits(c::sign_bit));
    const typename L::mask in_log = within<L>(magnitude, c::logarithm_bits, c::large_bits);
    const typename L::mask in_large = within<L>(magnitude, c::large_bits, c::infinity_bits);
    const typename L::mask evaluated = L::either(in_log, in_large);
    const real a = L::real_of(magnitude);
    const real one = L::constant(1.0);

    real zh = one;
    real zl = L::constant(0.0);
    if (L::any(in_log)) {
        // z = a + sqrt(a^2 + 1) (asinh_z<with_fma, true>).
        const real b = L::select(in_log, a, one);
        const real s_hi = L::mul(b, b);
        const real s_lo = L::mul_sub(b, b, s_hi);
        const real larger = L::max(s_hi, one);
        const real smaller = L::min(s_hi, one);
        const real v_hi = L::add(larger, smaller);
        const real v_lo = L::add(L::sub(smaller, L::sub(v_hi, larger)), s_lo);
        const real r = L::sqrt(v_hi);
        const real n = L::add(L::negated_mul_add(r, r, v_hi), v_lo);
        const real delta = L::div(n, L::add(r, r));
        zh = L::add(r, b);
        zl = L::add(L::sub(b, L::sub(zh, r)), delta);
    }
    bits k = L::constant_bits(0);
    real extra = L::constant(-0.0);
    real radius = L::constant(c::log_radius);
    if (L::any(in_large)) {
        // S(1/b^2), b = min(a, 2^500), to four terms (asinh_large_series).
        constexpr double s1 = 0x1p-2;                // 1/4
        constexpr double s2 = -0x1.8p-4;             // -3/32
        constexpr double s3 = 0x1.aaaaaaaaaaaabp-5;  // 5/96 rounded to nearest
        constexpr double s4 = -0x1.18p-5;            // -35/1024
        const real b = L::min(L::select(in_large, a, L::constant(0x1p8)), L::constant(c::largest_series_argument));
        const real w = L::div(one, L::mul(b, b));
        const real p = L::mul_add(w, L::mul_add(w, L::mul_add(w, L::constant(s4), L::constant(s3)), L::constant(s2)),
                                  L::constant(s1));
        const real s = L::mul(w, p);
        zh = L::select(in_large, a, zh);
        zl = L::select(in_large, L::constant(0.0), zl);
        k = L::select_bits(in_large, L::constant_bits(1), k);
        extra = L::select(in_large, s, extra);
        radius = L::select(in_large, L::constant(c::large_radius), radius);
    }
    const log_lanes_estimate<L> y = log_first_lanes<L>(table, zh, zl, in_log, k, extra);
    return {y.hi, y.lo, L::mul(y.hi, radius), sign, evaluated, L::no_lanes(), in_large};
}

// The series' lanes, 2^-26 <= |x| < 2^-9: a + a^3 P(a^2) (asinh_series<with_fma>).
template <class L>
INVHYP_CR_LANES_INLINE asinh_lanes_estimate<L> asinh_series_estimate(typename L::real x)
{
    namespace c = asinh_lanes_constants;
    using real = typename L::real;
    constexpr double p1 = -0x1.5555555555555p-3;  // -1/6 rounded to nearest
    constexpr double p2 = 0x1.3333333333333p-4;   // 3/40 rounded to nearest
    constexpr double p3 = -0x1.6db6db6db6db7p-5;  // -5/112 rounded to nearest
    const typename L::bits magnitude = asinh_magnitude<L>(x);
    const typename L::mask in_series = within<L>(magnitude, c::series_bits, c::logarithm_bits);
    const real a = L::select(in_series, L::real_of(magnitude), L::constant(0x1p-10));
    const real v = L::mul(a, a);
    const real p = L::mul_add(v, L::mul_add(v, L::constant(p3), L::constant(p2)), L::constant(p1));
    return {a,         L::mul(L::mul(a, v), p), L::mul(a, L::constant(c::series_radius)),
            L::and_bits(L::bits_of(x), L::constant_bits(c::sign_bit)), in_series, in_series, L::no_lanes()};
}

// asinh(x) rounded in M, for a block with lanes below 2^-9 (the tiny path,
// the series, those of the scalar function): out of line, since arrays seldom hold them, so that the common
// path keeps its registers.
template <class L, rounding M>
[[gnu::noinline]] lanes_result<L> asinh_lanes_with_small(const log_lanes_entry* table, typename L::real x)
{
    namespace c = asinh_lanes_constants;
    const typename L::bits magnitude = asinh_magnitude<L>(x);
    lanes_result<L> r{x, L::no_lanes()};
    if (L::any(within<L>(magnitude, c::logarithm_bits, c::infinity_bits))) {
        const asinh_lanes_estimate<L> y = asinh_log_estimate<L>(table, x);
        r = round_lanes<L, M>(y.hi, y.lo, y.err, y.sign, y.evaluated);
    }
    if (L::any(within<L>(magnitude, c::series_bits, c::logarithm_bits))) {
        const asinh_lanes_estimate<L> s = asinh_series_estimate<L>(x);
        const lanes_result<L> series = round_lanes<L, M>(s.hi, s.lo, s.err, s.sign, s.evaluated);
        r.value = L::select(s.evaluated, series.value, r.value);
        r.decided = L::either(r.decided, series.decided);
    }
    const typename L::mask tiny = within<L>(magnitude, c::by_bits_bits, c::series_bits);
    if (L::any(tiny)) {
        // x - x 2^-60 in M (asinh_tiny).
        const typename L::real t = L::select(tiny, x, L::constant(1.0));
        r.value = L::select(tiny, L::template add_in<M>(t, L::mul(t, L::constant(-0x1p-60))), r.value);
        r.decided = L::either(r.decided, tiny);
    }
    return r;
}

// asinh(x) rounded in M, in the lanes decided.
template <class L, rounding M>
INVHYP_CR_LANES_INLINE lanes_result<L> asinh_lanes(const log_lanes_entry* table, typename L::real x)
{
    // Below 2^-9: the tiny path, the series, or the scalar function's.
    const typename L::mask small = L::less(asinh_magnitude<L>(x), L::constant_bits(asinh_lanes_constants::logarithm_bits));
    if (L::any(small)) [[unlikely]]
        return asinh_lanes_with_small<L, M>(table, x);
    const asinh_lanes_estimate<L> y = asinh_log_estimate<L>(table, x);
    return round_lanes<L, M>(y.hi, y.lo, y.err, y.sign, y.evaluated);
}

// Both approximations, each in its lanes, for the tests.
template <class L>
INVHYP_CR_LANES_INLINE asinh_lanes_estimate<L> asinh_estimate_lanes(const log_lanes_entry* table, typename L::real x)
{
    const asinh_lanes_estimate<L> y = asinh_log_estimate<L>(table, x);
    const asinh_lanes_estimate<L> s = asinh_series_estimate<L>(x);
    return {L::select(s.series, s.hi, y.hi), L::select(s.series, s.lo, y.lo), L::select(s.series, s.err, y.err),
            y.sign,                          L::either(y.evaluated, s.series), s.series,
            y.large};
}

// The bound of each lane's approximation, relative to |y|, for the tests.
template <class L>
INVHYP_CR_LANES_INLINE typename L::real asinh_lanes_bound(const asinh_lanes_estimate<L>& y)
{
    namespace c = asinh_lanes_constants;
    return L::select(y.series, L::constant(c::series_bound),
                     L::select(y.large, L::constant(c::large_bound), L::constant(c::log_bound)));
}

}  // namespace
}  // namespace invhyp::cr::detail
