// What every vector step of the array entries shares: the rounding test on
// lanes, and the loop over an array that runs a step on each block of
// lanes and gives the lanes it leaves undecided to the scalar function.
//
// Method
//
//   A vector step gives, in each lane it evaluates, a first step's
//   approximation hi + lo of y = f(|x|) (of f(x) for acosh) and an error
//   radius err that covers its bound as the scalar first steps' radii do
//   (first_step_radius, log_core.hpp).  The rounding test is the scalar
//   one (rounding.hpp): a = hi + (lo - err), b = hi + (lo + err), the
//   inner sums to nearest, the outer ones in the mode M of the result,
//   and the lane is decided when a == b: a and b are then the rounding in
//   M of every number between the two inner sums' exact values, y among
//   them, so a is y's correct rounding in M.  For a negative x (asinh and
//   atanh are odd) the sign goes on hi and on both inner sums before the
//   outer ones (exact negations), so that a directed mode rounds -y; to
//   nearest it goes on the result instead (rounding to nearest commutes
//   with negation), as in evaluate_and_round.  Every decided lane thus
//   holds the correctly rounded result in M, which is the scalar
//   function's result in M.
//
//   The loop: each block of L::width elements is loaded, stepped and
//   stored; the lanes the step leaves undecided (its rounding test
//   failed, or the argument lies outside the step's ranges: special
//   values, tiny and subnormal arguments, the domain's outside) are then
//   computed one by one by the scalar function given, from the arguments
//   as loaded (so that y may be x itself).  The last block, shorter than
//   L::width, is loaded and stored lane by lane under a mask, reading and
//   writing nothing beyond the array.  The scalar function raises what it
//   raises; the vector step raises no exception but FE_INEXACT
//   (lanes.hpp), so the array call raises what the scalar calls would.
#pragma once

#include "lanes.hpp"

#include <cstddef>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

// A vector step's answer: its result in each lane, and the lanes decided.
template <class L>
struct lanes_result {
    typename L::real value;
    typename L::mask decided;
};

// v negated in the lanes where sign (0 or the sign bit) is set.
template <class L>
INVHYP_CR_LANES_INLINE typename L::real with_sign_of(typename L::real v, typename L::bits sign)
{
    return L::real_of(L::xor_bits(L::bits_of(v), sign));
}

// The rounding test and the final rounding in M (see the Method), for
// the lanes of `evaluated`.
template <class L, rounding M>
INVHYP_CR_LANES_INLINE lanes_result<L> round_lanes(typename L::real hi, typename L::real lo, typename L::real err,
                                                   typename L::bits sign, typename L::mask evaluated)
{
    using real = typename L::real;
    real below = L::sub(lo, err);
    real above = L::add(lo, err);
    if constexpr (M == rounding::to_nearest) {
        const real a = L::add(hi, below);
        const real b = L::add(hi, above);
        return {with_sign_of<L>(a, sign), L::both(L::equal(a, b), evaluated)};
    } else {
        const real signed_hi = with_sign_of<L>(hi, sign);
        const real a = L::template add_in<M>(signed_hi, with_sign_of<L>(below, sign));
        const real b = L::template add_in<M>(signed_hi, with_sign_of<L>(above, sign));
        return {a, L::both(L::equal(a, b), evaluated)};
    }
}

// y[k] = scalar(arguments[k]) for the lanes k set in `lanes`.
template <class L>
[[gnu::noinline]] void scalar_lanes(typename L::real arguments, std::uint64_t lanes, double* y, double (*scalar)(double))
{
    double x[L::width];
    L::store(x, arguments);
    for (int k = 0; k < L::width; ++k)
        if ((lanes >> k & 1) != 0) y[k] = scalar(x[k]);
}

// y[i] = f(x[i]) for the n elements: step on each block, scalar for the
// lanes it leaves undecided.
template <class L, class Step>
INVHYP_CR_LANES_INLINE void over_array(std::size_t n, const double* x, double* y, double (*scalar)(double), Step step)
{
    static_assert(L::width < 64);
    constexpr std::uint64_t all_lanes = (std::uint64_t{1} << L::width) - 1;
    std::size_t i = 0;
    for (; n - i >= static_cast<std::size_t>(L::width); i += L::width) {
        const typename L::real v = L::load(x + i);
        const lanes_result<L> r = step(v);
        L::store(y + i, r.value);
        const std::uint64_t undecided = ~L::lanes_of(r.decided) & all_lanes;
        if (undecided != 0) [[unlikely]]
            scalar_lanes<L>(v, undecided, y + i, scalar);
    }
    if (i < n) {
        const int count = static_cast<int>(n - i);
        const typename L::real v = L::load_first(x + i, count);
        const lanes_result<L> r = step(v);
        L::store_first(y + i, count, r.value);
        const std::uint64_t undecided = ~L::lanes_of(r.decided) & ((std::uint64_t{1} << count) - 1);
        if (undecided != 0) scalar_lanes<L>(v, undecided, y + i, scalar);
    }
}

// Whether magnitude (a lane's bits, as a signed integer) lies in [lo, hi).
template <class L>
INVHYP_CR_LANES_INLINE typename L::mask within(typename L::bits magnitude, std::int64_t lo, std::int64_t hi)
{
    return L::but_not(L::less(magnitude, L::constant_bits(hi)), L::less(magnitude, L::constant_bits(lo)));
}

}  // namespace
}  // namespace invhyp::cr::detail
