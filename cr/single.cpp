// The accurate path's entry for the float functions (single.hpp): the
// argument as an exact binary value, the result at 24 bits in the
// requested direction, and back to float.
#include "single.hpp"

#include "accurate.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

float accurate_single(function f, float x, direction d)
{
    constexpr std::uint32_t fraction_mask = (std::uint32_t{1} << 23) - 1;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t magnitude = bits & ~single_sign_bit;
    // x is normal here (|x| >= 2^-12): |x| = (2^23 + fraction) 2^(biased - 150).
    const binary_value a{(magnitude & fraction_mask) | (fraction_mask + 1), static_cast<int>(magnitude >> 23) - 150};
    const binary_value r = accurate_value(f, a, 24, d);
    // A normal float: the results exceed 2^-13.
    const std::uint32_t result = (static_cast<std::uint32_t>(r.exponent + 23 + 127) << 23) |
                                 (static_cast<std::uint32_t>(r.significand) & fraction_mask);
    return std::bit_cast<float>(result | (f == function::cosh ? 0 : bits & single_sign_bit));  // cosh is even
}

}  // namespace invhyp::cr::detail
