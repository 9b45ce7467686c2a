// The out-of-line pieces of the extended-precision functions: the accurate
// path's entry for an extended argument, the results of the tiniest
// arguments of asinhl, atanhl, sinhl and tanhl, taken from their bits,
// and the overflow and late scaling of sinhl's and coshl's results.
#include "accurate.hpp"
#include "detail_extended.hpp"
#include "extended.hpp"
#include "hyperbolic_extended.hpp"

#include <bit>
#include <cerrno>
#include <cstdint>

namespace invhyp::cr::detail {

// The argument's bits go to the engine of accurate.cpp (which serves
// result precisions up to 64 bits), and its 64-bit result back to the
// 80-bit format.  The engine's first step (128 fraction bits) leaves an
// enclosure whose ends lie within 2^-78 of the result, relatively, for
// every argument sent here: the results exceed 2^-34 and the error count
// stays below 2^16 ulps of 2^-128 for the inverse functions (E <= 16446
// for the largest arguments) and below 2^18 for sinh, cosh and tanh (see
// accurate.cpp), whose results of arguments above 2^-32 exceed 2^-33, so
// a result is undecided there only within about 2^-12 ulp of a boundary
// of the 64-bit result, where the next steps go on.
long double accurate_extended(function f, extended_bits b, rounding m)
{
    const extended_value v = value_of(b);
    const bool negative = b.negative && f != function::cosh;  // the result's sign: cosh is even
    const binary_value r = accurate_value(f, {v.significand, v.e - 63}, 64, direction_of(m, negative));
    // The results reaching here are normal: the inverse functions' lie
    // between 2^-34 and 2^14, tanhl's between 2^-33 and 1, sinhl's and
    // coshl's from 2^-33 and 1 up to beyond the format (their arguments go
    // up to 11360, the rounding unbounded): those overflow by the mode.
    const int biased = r.exponent + 63 + extended_bias;
    if (biased >= extended_max_biased) return overflow_extended(negative, m);
    return from_bits(r.significand, biased, negative);
}

long double overflow_extended(bool negative, rounding m)
{
    errno = ERANGE;
    keep(opaque(0x1p1023) * 2.0);  // FE_OVERFLOW and FE_INEXACT
    constexpr long double largest = 0x1.fffffffffffffffep16383L;
    const long double magnitude = direction_of(m, negative) == direction::down ? largest : __builtin_huge_vall();
    return negative ? -magnitude : magnitude;
}

long double scale_extended(long double v, int j, rounding m)
{
    struct layout {
        std::uint64_t significand;
        std::uint16_t top;
        std::uint16_t padding[3];
    };
    const auto bits = std::bit_cast<layout>(v);
    const bool negative = (bits.top & 0x8000) != 0;
    const int biased = (bits.top & 0x7fff) + j;
    if (biased >= extended_max_biased) return overflow_extended(negative, m);
    return from_bits(bits.significand, biased, negative);
}

long double accurate_extended_entry(function f, long double x)
{
    return accurate_extended(f, bits_of(x), x87_rounding());
}

namespace {

// The canonical encoding of the magnitude of a finite nonzero valid x, as
// the pair (biased exponent, significand): pseudo-denormals become the
// normal numbers they stand for.
struct magnitude {
    int biased;
    std::uint64_t significand;
};

magnitude canonical(const extended_bits& b)
{
    if (b.biased == 0 && (b.significand & integer_bit) != 0) return {1, b.significand};
    return {b.biased, b.significand};
}

// The next magnitude away from zero and toward zero (finite, nonzero).
magnitude next_up(magnitude m)
{
    if (m.significand == ~std::uint64_t{0}) return {m.biased + 1, integer_bit};
    if (m.biased == 0 && m.significand == integer_bit - 1) return {1, integer_bit};
    return {m.biased, m.significand + 1};
}

magnitude next_down(magnitude m)
{
    if (m.biased >= 2 && m.significand == integer_bit) return {m.biased - 1, ~std::uint64_t{0}};
    if (m.biased == 1 && m.significand == integer_bit) return {0, integer_bit - 1};
    return {m.biased, m.significand - 1};
}

}  // namespace

// For |x| below 2^-32, where f(x) lies strictly between |x| and its
// neighbour (toward zero for asinh and tanh, away from zero for atanh and
// sinh), closer to
// |x| than half the spacing: |x| to nearest and in the direction of |x|,
// the neighbour in the other.  FE_UNDERFLOW when the exact value is tiny
// after rounding to 64 bits with an unbounded exponent: for asinh when the
// delivered result is subnormal (it is then below 2^-16382, and a normal
// result 2^-16382 comes only from rounding to |x| = 2^-16382), for atanh
// when |x| is below 2^-16382 (the unbounded rounding stays below 2^-16382
// even when the delivered one reaches it); FE_INEXACT otherwise.
long double tiny_by_bits(function f, extended_bits b, rounding mode)
{
    const magnitude m = canonical(b);
    const direction d = direction_of(mode, b.negative);
    magnitude r = m;
    bool tiny = false;
    if (f == function::asinh || f == function::tanh) {
        if (d == direction::down) r = next_down(m);
        tiny = r.biased == 0;
    } else {
        if (d == direction::up) r = next_up(m);
        tiny = m.biased == 0;
    }
    if (tiny)
        raise_underflow();
    else
        raise_inexact();
    return from_bits(r.significand, r.biased, b.negative);
}

}  // namespace invhyp::cr::detail
