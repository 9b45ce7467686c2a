// The first step's logarithm on lanes: log_first_lanes, the vector form of
// log_first (log_core.hpp) with FMA, for the array entries' vector steps.
//
// Method
//
//   Lane by lane, the IEEE operations of log_first<with_fma, true> in its
//   order, on the same table (log_table.cpp) and constants, each rounded
//   to nearest (lanes.hpp): the reduction of log_reduce (the index j and
//   the exponent from zh's bits, m = zh 2^-e, r, l_hi and l_lo read for
//   each lane's j from log_lanes_table, log_table's copy, m r = p_hi + p_lo exactly by one product and one
//   fused multiply-subtract, th = p_hi - 1, tl = (zl 2^-e) r + p_lo fused),
//   and then th2, Q7 by Estrin's scheme, big, the Fast2Sum of big and th,
//   the sums and lo, each as log_first computes it.  The only steps that
//   are not one IEEE operation are exact: the bit operations of the
//   reduction, which are log_reduce's, and E = e + k as a double, taken
//   from the bits of 1.5 2^52 + E (|E| < 2^11, so that sum is a double
//   whose last bits are E) minus 1.5 2^52 (exact, Sterbenz), the value
//   log_reduce's conversion gives.
//
//   The lanes outside with_low have no low part (zl = 0): their tl is p_lo
//   exactly, as log_first<with_fma, false> has it, and their scale is 1
//   rather than 2^-e (which does not exist for e >= 1023).
//
//   So each lane's hi + lo is log_first's for the same zh, zl, k and
//   extra, and log_first's Method proves its bound: within
//   log_first_bound<with_fma> = 2.344 V |y| of y = log(2^k z), V = 2^-64,
//   for 1 <= zh and |zl| <= 2^-51 zh (zh < 2^1023 in the lanes of with_low),
//   with |lo| <= 2^-9.99 |y| (log_first_low).  The callers pass those
//   arguments only.
//
// Special cases: none; zh >= 1 finite in every lane (the callers put a
// benign value in the lanes they do not use).
#pragma once

#include "array.hpp"
#include "lanes.hpp"
#include "log_core.hpp"

#include <cstdint>

namespace invhyp::cr::detail {
namespace {

// A first step's logarithm, hi + lo, in each lane.
template <class L>
struct log_lanes_estimate {
    typename L::real hi;
    typename L::real lo;
};

// log(2^k (zh + zl)) + extra (see log_first), k 0 or 1 in each lane, zl
// 0 outside the lanes of with_low; table is log_lanes_table().
template <class L>
INVHYP_CR_LANES_INLINE log_lanes_estimate<L> log_first_lanes(const log_lanes_entry* table, typename L::real zh,
                                                             typename L::real zl,
                                                             typename L::mask with_low, typename L::bits k,
                                                             typename L::real extra)
{
    using real = typename L::real;
    using bits = typename L::bits;
    constexpr std::int64_t half_index_step = std::int64_t{1} << (51 - log_index_bits);
    constexpr std::int64_t index_mask = (std::int64_t{1} << log_index_bits) - 1;
    constexpr double integer_offset = 0x1.8p52;  // its last bits hold a small integer exactly

    // The reduction (log_reduce).
    const bits zh_bits = L::bits_of(zh);
    const bits shifted = L::add_bits(zh_bits, L::constant_bits(half_index_step));
    const bits biased_e = L::template shift_right<52>(shifted);  // 1023 + e
    const bits j = L::and_bits(L::template shift_right<52 - log_index_bits>(shifted), L::constant_bits(index_mask));
    const bits e = L::sub_bits(biased_e, L::constant_bits(1023));
    const real m = L::real_of(L::sub_bits(zh_bits, L::template shift_left<52>(e)));
    real r;
    real l_hi;
    real l_lo;
    L::rows(&table[0].r, j, r, l_hi, l_lo);
    const real p_hi = L::mul(m, r);
    const real p_lo = L::mul_sub(m, r, p_hi);
    const real th = L::sub(p_hi, L::constant(1.0));  // exact
    const real scale = L::select(with_low, L::real_of(L::template shift_left<52>(L::sub_bits(L::constant_bits(2046), biased_e))),
                                 L::constant(1.0));  // 2^-e
    const real tl = L::mul_add(L::mul(zl, scale), r, p_lo);
    const bits e_total_bits = L::add_bits(L::add_bits(e, k), L::bits_of(L::constant(integer_offset)));
    const real e_total = L::sub(L::real_of(e_total_bits), L::constant(integer_offset));  // E, exact

    // The series and the sums (log_first).
    const real th2 = L::mul(th, th);
    const real q = L::mul_add(th2, L::mul_add(th2, L::constant(log1p_c7), L::mul_add(th, L::constant(log1p_c6), L::constant(log1p_c5))),
                              L::mul_add(th, L::constant(log1p_c4), L::constant(log1p_c3)));
    const real big = L::mul_add(e_total, L::constant(ln2_hi), l_hi);  // exact
    const real top_hi = L::add(big, th);                                // Fast2Sum(big, th)
    const real top_lo = L::sub(th, L::sub(top_hi, big));
    const real sums = L::add(L::mul_add(e_total, L::constant(ln2_lo), l_lo), top_lo);
    const real small = L::mul_add(tl, L::mul_add(th, th, L::sub(L::constant(1.0), th)), sums);
    const real rest = L::mul_add(L::mul(th2, th), q, small);
    const real lo = L::add(L::mul_add(L::mul(L::constant(-0.5), th), th, rest), extra);
    return {top_hi, lo};
}

}  // namespace
}  // namespace invhyp::cr::detail
