// The caller's rounding mode, the rounding test, and exceptions raised on
// purpose.
//
// The fast paths compute an approximation hi + mid + low of the exact
// value y with a proven bound |hi + mid + low - y| <= eps |y|.  The
// double-double algorithms they use are exact only in round-to-nearest, so
// in a directed mode the evaluation runs in round-to-nearest.  Reading
// MXCSR costs some 16 cycles on the processors measured here, more than
// the fast paths' other overheads together, so the common case is found by
// arithmetic instead: 1 + 0.75 ulp and -1 - 0.75 ulp both round away from
// 1 and -1 only to nearest (upward leaves -1, downward and toward zero
// leave 1).  In a directed mode MXCSR is read (its rounding control is
// bits 13-14), switched to nearest and restored before the last step.
// That step runs in the caller's mode, with err an error radius:
//
//   a = hi + ((mid - err) + low),  b = hi + ((mid + err) + low).
//
// Rounding is monotonic, and a and b are the roundings of two numbers that
// enclose y, so a == b means that y rounds to a in the caller's mode: the
// rounding test and the final rounding are one operation.  When a != b an
// accurate path decides.  The enclosure holds when
//
//   err (1 - 2^-51) >= eps |y| + 2^-52 (2 |mid| + |low|):
//
// the two inner additions are rounded (in any mode) with errors at most
// 2^-52 |mid -/+ err| and 2^-52 |mid -/+ err + low|.  Every caller has
// |mid| + |low| <= 2^-19.54 |y|, so the last term is at most 2^-71.54 |y|,
// and takes err = |y|-approximation times a constant that covers both
// terms, the approximation's own error and the rounding of the product
// (see each function's Method).
//
// A first step gives two parts, hi + lo, and the test is
//
//   a = hi + (lo - err),  b = hi + (lo + err),
//
// which encloses y when err (1 - 2^-52) >= eps |y| + 2^-52 |lo| (the one
// inner addition errs by at most 2^-52 |lo -/+ err|).  When it fails, a
// second, more precise step is evaluated and tested as above (with three
// parts), and only then the accurate path.
//
// The compiler does not know that arithmetic depends on MXCSR, so every
// switch passes the values computed after it (or before it) through the
// asm statement as operands, which orders them.
#pragma once

#include "double_double.hpp"

#include <cstdint>

namespace invhyp::cr::detail {

inline constexpr std::uint32_t mxcsr_rounding_bits = 0x6000;

// MXCSR's rounding control, and the modes it encodes.
enum class rounding_control : std::uint32_t {
    to_nearest = 0x0000,
    downward = 0x2000,
    upward = 0x4000,
    toward_zero = 0x6000,
};

INVHYP_CR_INLINE std::uint32_t read_mxcsr()
{
    std::uint32_t csr;
    __asm__ __volatile__("stmxcsr %0" : "=m"(csr));
    return csr;
}

// Loads csr into MXCSR; a (and b, c, d) are computed before and used after.
INVHYP_CR_INLINE void load_mxcsr(std::uint32_t csr, double& a)
{
    __asm__ __volatile__("ldmxcsr %1" : "+x"(a) : "m"(csr));
}
INVHYP_CR_INLINE void load_mxcsr(std::uint32_t csr, double& a, double& b, double& c, double& d)
{
    __asm__ __volatile__("ldmxcsr %4" : "+x"(a), "+x"(b), "+x"(c), "+x"(d) : "m"(csr));
}

// Whether the current rounding mode is to nearest (see above).
INVHYP_CR_INLINE bool rounding_to_nearest()
{
    __m128d ones = _mm_set_pd(-1.0, 1.0);
    __asm__ __volatile__("" : "+x"(ones));  // computed at run time, in the caller's mode
    const __m128d sums = _mm_add_pd(ones, _mm_set_pd(-0x1.8p-53, 0x1.8p-53));
    const __m128d nearest = _mm_set_pd(-0x1.0000000000001p+0, 0x1.0000000000001p+0);
    return _mm_movemask_pd(_mm_cmpeq_pd(sums, nearest)) == 3;
}

INVHYP_CR_INLINE rounding_control rounding_of(std::uint32_t csr)
{
    return static_cast<rounding_control>(csr & mxcsr_rounding_bits);
}

// An approximation hi + mid + low of the result and the rounding test's
// error radius for it (see above).
struct approximation {
    double hi;
    double mid;
    double low;
    double radius;
};

// The fast path's answer: the correctly rounded result, or undecided.
struct fast_result {
    bool decided;
    double value;
};

// A first step's approximation hi + lo of the result and its error radius.
struct estimate {
    double hi;
    double lo;
    double radius;
};

// The rounding test and the final rounding, in the current mode (see above).
INVHYP_CR_INLINE fast_result round_if_decided(const approximation& y)
{
    const double a = y.hi + ((y.mid - y.radius) + y.low);
    const double b = y.hi + ((y.mid + y.radius) + y.low);
    return {a == b, a};
}
INVHYP_CR_INLINE fast_result round_if_decided(const estimate& y)
{
    const double a = y.hi + (y.lo - y.radius);
    const double b = y.hi + (y.lo + y.radius);
    return {a == b, a};
}


// The smaller of a and b (neither a NaN), without a branch.
INVHYP_CR_INLINE double minimum(double a, double b) { return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(a), _mm_set_sd(b))); }

// v with its sign flipped where sign (0 or -0) is -0.
INVHYP_CR_INLINE double flip_sign(double v, double sign) { return _mm_cvtsd_f64(_mm_xor_pd(_mm_set_sd(v), _mm_set_sd(sign))); }

// x's sign bit alone: +0 or -0.
INVHYP_CR_INLINE double sign_of(double x) { return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(x), _mm_set_sd(-0.0))); }

// y negated (exactly) where sign is -0.
INVHYP_CR_INLINE approximation with_sign(const approximation& y, double sign)
{
    return {flip_sign(y.hi, sign), flip_sign(y.mid, sign), flip_sign(y.low, sign), y.radius};
}
INVHYP_CR_INLINE estimate with_sign(const estimate& y, double sign)
{
    return {flip_sign(y.hi, sign), flip_sign(y.lo, sign), y.radius};
}

// The parts of an approximation, ordered after an MXCSR switch.
INVHYP_CR_INLINE void load_mxcsr(std::uint32_t csr, approximation& y) { load_mxcsr(csr, y.hi, y.mid, y.low, y.radius); }
INVHYP_CR_INLINE void load_mxcsr(std::uint32_t csr, estimate& y) { load_mxcsr(csr, y.hi, y.lo, y.radius, y.radius); }

// The fast path's end: y = evaluate(a) (an approximation or an estimate)
// computed in round-to-nearest, in
// whichever mode the caller is, given the argument's sign (+0 or -0), and
// rounded and tested in the caller's mode.  evaluate must be inlined (it
// holds the arithmetic of the caller's FMA variant).
#define INVHYP_CR_LAMBDA_INLINE __attribute__((always_inline))
template <class Evaluate>
INVHYP_CR_INLINE fast_result evaluate_and_round(double a, double sign, Evaluate evaluate)
{
    if (rounding_to_nearest()) [[likely]] {
        // Rounding to nearest commutes with negation: the sign can go on
        // the result.
        const fast_result r = round_if_decided(evaluate(a));
        return {r.decided, flip_sign(r.value, sign)};
    }
    const std::uint32_t csr = read_mxcsr();
    load_mxcsr(csr & ~mxcsr_rounding_bits, a);
    auto y = evaluate(a);
    load_mxcsr(csr, y);
    return round_if_decided(with_sign(y, sign));
}

// A value the optimiser cannot see through, and one it must compute.
INVHYP_CR_INLINE double opaque(double v)
{
    __asm__ __volatile__("" : "+x"(v));
    return v;
}
INVHYP_CR_INLINE void keep(double v) { __asm__ __volatile__("" : : "x"(v)); }

// FE_UNDERFLOW and FE_INEXACT (a product far below the normal range), or
// FE_INEXACT alone, by arithmetic in the current mode.
INVHYP_CR_INLINE void raise_underflow() { keep(opaque(0x1p-1022) * 0x1p-60); }
INVHYP_CR_INLINE void raise_inexact() { keep(opaque(1.0) + 0x1p-60); }

// A NaN with FE_INVALID (0 / 0), and the infinity of x's sign with
// FE_DIVBYZERO (x / +0), both computed at run time.
INVHYP_CR_INLINE double invalid_nan() { return opaque(0.0) / opaque(0.0); }
INVHYP_CR_INLINE double pole_infinity(double x) { return x / opaque(0.0); }

// The double next to x (x finite and nonzero) toward zero or away from it.
INVHYP_CR_INLINE double next_toward_zero(double x) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - 1); }
INVHYP_CR_INLINE double next_away_from_zero(double x) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + 1); }

}  // namespace invhyp::cr::detail
