// The array entries' vector loops, written once for any lanes L: each
// function's step (asinh_lanes.hpp, ...) over an array (over_array), in
// the mode of the result, and the step's approximations alone for the
// tests.  Included by array_avx512.cpp and array_avx2.cpp, each compiled
// for its instruction set.
#pragma once

#include "acosh_lanes.hpp"
#include "array.hpp"
#include "asinh_lanes.hpp"
#include "atanh_lanes.hpp"

#include <cstddef>

namespace invhyp::cr::detail {
namespace {

// body(M) for the mode m known at run time only, M as a type holding it.
template <rounding M>
struct mode_constant {
    static constexpr rounding value = M;
};
template <class Body>
INVHYP_CR_LANES_INLINE void in_mode(rounding m, Body body)
{
    switch (m) {
    case rounding::to_nearest: return body(mode_constant<rounding::to_nearest>{});
    case rounding::upward: return body(mode_constant<rounding::upward>{});
    case rounding::downward: return body(mode_constant<rounding::downward>{});
    case rounding::toward_zero: break;
    }
    body(mode_constant<rounding::toward_zero>{});
}

template <class L>
void asinh_loop(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar)
{
    const log_lanes_entry* table = log_lanes_table();
    in_mode(m, [=](auto mode) INVHYP_CR_LANES_LAMBDA_INLINE {
        over_array<L>(n, x, y, scalar, [table](typename L::real v) INVHYP_CR_LANES_LAMBDA_INLINE {
            return asinh_lanes<L, decltype(mode)::value>(table, v);
        });
    });
}

template <class L>
void acosh_loop(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar)
{
    const log_lanes_entry* table = log_lanes_table();
    in_mode(m, [=](auto mode) INVHYP_CR_LANES_LAMBDA_INLINE {
        over_array<L>(n, x, y, scalar, [table](typename L::real v) INVHYP_CR_LANES_LAMBDA_INLINE {
            return acosh_lanes<L, decltype(mode)::value>(table, v);
        });
    });
}

template <class L>
void atanh_loop(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar)
{
    const log_lanes_entry* table = log_lanes_table();
    in_mode(m, [=](auto mode) INVHYP_CR_LANES_LAMBDA_INLINE {
        over_array<L>(n, x, y, scalar, [table](typename L::real v) INVHYP_CR_LANES_LAMBDA_INLINE {
            return atanh_lanes<L, decltype(mode)::value>(table, v);
        });
    });
}

// The step's approximation hi + lo of f(|x|) (of f(x) for acosh) and its
// bound for each element, the bound 0 where the step does not evaluate
// (see array.hpp); n a multiple of L::width.
template <class L, class Estimate, class Bound>
INVHYP_CR_LANES_INLINE void estimates(std::size_t n, const double* x, array_estimate* e, Estimate estimate, Bound bound)
{
    for (std::size_t i = 0; i < n; i += L::width) {
        const auto y = estimate(L::load(x + i));
        double hi[L::width];
        double lo[L::width];
        double b[L::width];
        L::store(hi, y.hi);
        L::store(lo, y.lo);
        L::store(b, L::select(y.evaluated, bound(y), L::constant(0.0)));
        for (int k = 0; k < L::width; ++k) e[i + static_cast<std::size_t>(k)] = {hi[k], lo[k], b[k]};
    }
}

template <class L>
void asinh_estimates(std::size_t n, const double* x, array_estimate* e)
{
    const log_lanes_entry* table = log_lanes_table();
    estimates<L>(n, x, e, [table](typename L::real v) INVHYP_CR_LANES_LAMBDA_INLINE { return asinh_estimate_lanes<L>(table, v); },
                 [](const auto& y) INVHYP_CR_LANES_LAMBDA_INLINE { return asinh_lanes_bound<L>(y); });
}

template <class L>
void acosh_estimates(std::size_t n, const double* x, array_estimate* e)
{
    const log_lanes_entry* table = log_lanes_table();
    estimates<L>(n, x, e, [table](typename L::real v) INVHYP_CR_LANES_LAMBDA_INLINE { return acosh_estimate_lanes<L>(table, v); },
                 [](const auto& y) INVHYP_CR_LANES_LAMBDA_INLINE { return acosh_lanes_bound<L>(y); });
}

template <class L>
void atanh_estimates(std::size_t n, const double* x, array_estimate* e)
{
    const log_lanes_entry* table = log_lanes_table();
    estimates<L>(n, x, e, [table](typename L::real v) INVHYP_CR_LANES_LAMBDA_INLINE { return atanh_estimate_lanes<L>(table, v); },
                 [](const auto& y) INVHYP_CR_LANES_LAMBDA_INLINE { return atanh_lanes_bound<L>(y); });
}

}  // namespace
}  // namespace invhyp::cr::detail
