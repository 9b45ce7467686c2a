// The pieces that the float functions (asinhf.cpp, acoshf.cpp, atanhf.cpp)
// share: how an entry point chooses its rounding, the evaluation in
// round-to-nearest, the rounding test and the final rounding of a double
// approximation to float, the arguments whose result is the argument or
// its neighbour, and the accurate path's entry for a float argument.
//
// Entry points.  Each function has five: the plain one rounds in the
// caller's rounding mode (MXCSR's), the _rn, _ru, _rd and _rz ones to
// nearest, upward, downward and toward zero whatever the caller's mode.
// All five are one template over the rounding policy (callers_rounding or
// fixed_rounding<M>, rounding.hpp), and all of them evaluate in
// round-to-nearest and leave the environment as found.
//
// Evaluation.  The fast paths compute, in double arithmetic rounded to
// nearest, an approximation y > 0 of the exact value f > 0 of the
// function at |x| with a proven bound |y - f| <= eps f, eps < 63.99 2^-53
// (each function's Method).  When the caller is in a directed mode, MXCSR
// is switched to nearest around the evaluation, as rounding.hpp's
// evaluate_and_round does: an addition tells whether the mode is to
// nearest (rounding_to_nearest), so a caller in the default mode pays no
// MXCSR access.
//
// Rounding test and final rounding, by the bits of y alone (integer
// operations, the same in every mode).  Since y/ulp(y) > 2^52 for a
// normal double, |y - f| <= eps f <= eps y / (1 - eps) < R ulp(y) with
// R = 64 (rounding_radius).  A float result of f's binade is a double
// whose 29 low significand bits are 0, and a midpoint between two floats
// one whose 29 low bits are 2^28; these are the rounding boundaries of the
// directed modes and of rounding to nearest.  With L the low 29 bits of
// y's encoding plus the boundary's pattern (2^28 for nearest, 0 otherwise)
// taken modulo 2^29, the boundary at or below y lies L ulps below it and
// the next one 2^29 - L ulps above it (or further, when it lies in the
// binade below, where the nearest boundary is at least 2^27 ulps of y
// away), so when R < L < 2^29 - R no boundary lies within R ulps of y:
// f and y round alike, and the float is y's top bits: rounded to nearest
// by adding 2^28 and truncating (no tie: L != 0; the processor's
// conversion, made in round-to-nearest during the evaluation, gives the
// same float and is what the code uses), toward zero by truncating, away
// from zero by truncating and adding one (L != 0), the carry into the
// exponent giving the next binade where it must.  The
// results here are normal floats (at least 2^-12 in magnitude), so the
// float's exponent is the double's less 1023 - 127.  When the test fails
// the accurate path (accurate.cpp) decides, at 24 bits in the same
// direction: its answer is correct by its own error count.  f is never
// a boundary: the values are transcendental at the arguments that reach
// the test (Lindemann-Weierstrass; see accurate.cpp).
//
// Arguments below 2^-12 (asinh and atanh only): the result is x or its
// neighbour (asinhf.cpp, atanhf.cpp say which).  In the caller's mode it
// is the conversion to float of a double lying where the exact value does
// (strictly between x and the midpoint next to it), which the processor
// rounds in the caller's mode with the flags of that rounding; below
// 2^-125, where that result (or x itself) may be subnormal and MXCSR's
// flush-to-zero or denormals-are-zero bits would change it, and in a
// fixed mode, it is taken from the bits, with FE_UNDERFLOW raised by
// arithmetic when it is tiny, FE_INEXACT otherwise.
#pragma once

#include <invhyp/cr.hpp>

#include "accurate.hpp"
#include "double_double.hpp"
#include "rounding.hpp"

#include <bit>
#include <cstdint>

namespace invhyp::cr::detail {

// The fast path's answer: the correctly rounded result, or undecided.
struct single_result {
    bool decided;
    float value;
};

inline constexpr std::uint32_t single_sign_bit = 0x80000000;
inline constexpr std::uint32_t single_infinity_bits = 0x7f800000;
inline constexpr std::uint32_t single_one_bits = 0x3f800000;
inline constexpr std::uint32_t single_smallest_normal_bits = 0x00800000;  // 2^-126
inline constexpr std::uint32_t single_tiny_bits = 0x39800000;            // 2^-12: below, x or its neighbour
inline constexpr std::uint32_t single_by_bits_bits = 0x01000000;         // 2^-125: below, from the bits

// Ulps of y within which the exact value lies (see above).
inline constexpr std::uint64_t rounding_radius = 64;

// The mode MXCSR's rounding control csr encodes.
INVHYP_CR_INLINE rounding rounding_in(std::uint32_t csr)
{
    switch (rounding_of(csr)) {
    case rounding_control::to_nearest: return rounding::to_nearest;
    case rounding_control::downward: return rounding::downward;
    case rounding_control::upward: return rounding::upward;
    case rounding_control::toward_zero: break;
    }
    return rounding::toward_zero;
}

// The direction of the magnitude's rounding under R for a result of the
// given sign (the caller's mode read from MXCSR, or the fixed one).
template <class R>
INVHYP_CR_INLINE direction direction_under(bool negative)
{
    return direction_of(sse_mode_of<R>(), negative);
}

// Loads csr into MXCSR; a and b are computed before it and used after
// (rounding.hpp's load_mxcsr for a double and a float).
INVHYP_CR_INLINE void load_mxcsr(std::uint32_t csr, double& a, float& b)
{
    __asm__ __volatile__("ldmxcsr %2" : "+x"(a), "+x"(b) : "m"(csr));
}

// y = evaluate(a) > 0 computed in round-to-nearest whatever the caller's
// mode, its conversion to float in round-to-nearest, and the direction in
// which the float result's magnitude is rounded.  evaluate must be
// inlined (it holds the arithmetic of the caller's FMA variant).
struct single_evaluation {
    double y;
    float nearest;
    direction d;
};

template <class R, class Evaluate>
INVHYP_CR_INLINE single_evaluation evaluate_in_nearest(double a, bool negative, Evaluate evaluate)
{
    if (rounding_to_nearest()) [[likely]] {
        const double y = evaluate(a);
        if constexpr (is_fixed<R>)
            return {y, static_cast<float>(y), direction_of(R::mode, negative)};
        else
            return {y, static_cast<float>(y), direction::to_nearest};
    }
    const std::uint32_t csr = read_mxcsr();
    rounding mode = rounding_in(csr);
    if constexpr (is_fixed<R>) mode = R::mode;
    load_mxcsr(csr & ~mxcsr_rounding_bits, a);
    double y = evaluate(a);
    float nearest = static_cast<float>(y);
    load_mxcsr(csr, y, nearest);
    return {y, nearest, direction_of(mode, negative)};
}

// v with its sign flipped where sign (0 or -0) is -0, and x's sign bit
// alone.
INVHYP_CR_INLINE float flip_sign(float v, float sign) { return _mm_cvtss_f32(_mm_xor_ps(_mm_set_ss(v), _mm_set_ss(sign))); }
INVHYP_CR_INLINE float sign_of(float x) { return _mm_cvtss_f32(_mm_and_ps(_mm_set_ss(x), _mm_set_ss(-0.0f))); }
INVHYP_CR_INLINE double magnitude_of(float x)
{
    return _mm_cvtsd_f64(_mm_andnot_pd(_mm_set_sd(-0.0), _mm_set_sd(static_cast<double>(x))));
}

// The rounding test and the final rounding of y to float in direction d,
// with the sign (0 or -0) of the argument (see above).  To nearest the
// float is the processor's conversion, which agrees with the bits' when
// the test passes (it differs only at a tie, which fails the test).
INVHYP_CR_INLINE single_result round_to_single(single_evaluation e, float sign)
{
    constexpr int dropped_bits = 52 - 23;
    constexpr std::uint64_t low_mask = (std::uint64_t{1} << dropped_bits) - 1;
    constexpr std::uint64_t midpoint = std::uint64_t{1} << (dropped_bits - 1);
    constexpr std::uint64_t exponent_offset = std::uint64_t{1023 - 127} << 23;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(e.y) + (e.d == direction::to_nearest ? midpoint : 0);
    const std::uint64_t low = bits & low_mask;
    const bool decided = low - (rounding_radius + 1) < low_mask - 2 * rounding_radius;  // R < low < 2^29 - R
    if (e.d == direction::to_nearest) return {decided, flip_sign(e.nearest, sign)};
    const std::uint64_t top = (bits >> dropped_bits) + (e.d == direction::up ? 1 : 0);
    const auto magnitude = static_cast<std::uint32_t>(top - exponent_offset);
    return {decided, flip_sign(std::bit_cast<float>(magnitude), sign)};
}

// The float of encoding `bits`, an inexact result taken from the bits:
// with FE_UNDERFLOW (and FE_INEXACT) when it is tiny, FE_INEXACT alone
// otherwise, raised by arithmetic in the current mode.
INVHYP_CR_INLINE float inexact_from_bits(std::uint32_t bits, bool tiny)
{
    if (tiny)
        raise_underflow();
    else
        raise_inexact();
    return std::bit_cast<float>(bits);
}

// f(|x|) correctly rounded to float in direction d, with x's sign, by the
// accurate path: for a normal x with |x| >= 2^-12 in f's domain (|x| > 1
// for acosh, |x| < 1 for atanh).  Called, out of line, when a fast path
// cannot decide (single.cpp).
[[gnu::cold]] float accurate_single(function f, float x, direction d);

}  // namespace invhyp::cr::detail
