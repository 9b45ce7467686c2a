// The accurate path of the correctly rounded family: asinh, acosh, atanh,
// sinh, cosh and tanh of an exact binary value, rounded to a given
// precision in a given direction, by raising the working precision until
// the rounding is decided.  Its method is in accurate.cpp.  The double functions call it
// when their fast path cannot decide; it serves any result precision up to
// 64 bits (the extended family's too).
#pragma once

#include <invhyp/cr.hpp>

#include "double_double.hpp"
#include "function.hpp"

#include <cstdint>

namespace invhyp::cr::detail {

// The direction of rounding of a positive result (toward zero is down).
enum class direction { to_nearest, up, down };

// The direction in which the magnitude of a result of the given sign
// rounds in mode m.
constexpr direction direction_of(rounding m, bool negative)
{
    switch (m) {
    case rounding::to_nearest: return direction::to_nearest;
    case rounding::upward: return negative ? direction::down : direction::up;
    case rounding::downward: return negative ? direction::up : direction::down;
    case rounding::toward_zero: break;
    }
    return direction::down;
}

// The value significand * 2^exponent.
struct binary_value {
    std::uint64_t significand;
    int exponent;
};

// f(x) correctly rounded to `precision` bits (2 to 64) in direction d, for
// x > 0 in f's domain (x > 1 for acosh, x < 1 for atanh, x < 2^15 for sinh
// and cosh) with x >= 2^-64: the result's significand has exactly
// `precision` bits (its exponent unbounded: sinh and cosh of x beyond
// the formats' overflow thresholds give exponents beyond their range).
binary_value accurate_value(function f, binary_value x, int precision, direction d);

// The same with the first step at `limbs` limbs (F = 64 (limbs - 1) >= 128
// fraction bits), doubling from there: for the tests, to run the steps
// beyond the table's 1024 bits.  The significand is 0 when the first
// step's storage cannot be had.
binary_value accurate_value_from(function f, binary_value x, int precision, direction d,
                                                    int limbs);

// log(2) for j = 0, -log(1 - 2^-j) for j = 1 to log_factor_count, summed
// at run time as the steps beyond 1024 bits sum them, at `limbs` limbs:
// out[0] to out[limbs - 2] the fraction (least significant first),
// out[limbs - 1] the integer limb.  Returns the error count c in ulps of
// 2^-64 (limbs - 1) (the value lies below the constant by less than c),
// 0 when the storage cannot be had.
std::uint64_t accurate_summed_constant(int j, int limbs, std::uint64_t* out);

// f(x) for a finite double x with 2^-30 <= |x| in f's domain, correctly
// rounded in mode m; asinh, atanh, sinh, cosh and tanh take either sign,
// and sinh and cosh arguments whose results are finite.  Called, out of
// line, when a fast path cannot decide.
[[gnu::cold]] double accurate_double(function f, double x, rounding m);

// The generated constants (accurate_table.cpp): floor(v 2^1024) as 16
// limbs, least significant first, for v = log(2) and v = -log(1 - 2^-j),
// j = 1 to log_factor_count.
inline constexpr int fixed_table_limbs = 16;
inline constexpr int log_factor_count = 64;
extern const std::uint64_t ln2_fixed[fixed_table_limbs];
extern const std::uint64_t log_factor_fixed[log_factor_count][fixed_table_limbs];

}  // namespace invhyp::cr::detail
