// The caller's rounding mode, the rounding test, and exceptions raised on
// purpose.
//
// A result is rounded either in the caller's mode (the plain entry points,
// invhyp_cr_asinh, ...) or in a fixed one whatever the caller's (the entry
// points ending in _rn, _ru, _rd and _rz): the policy callers_rounding or
// fixed_rounding<M>, a template parameter of each function's paths.  A
// fixed mode never changes MXCSR to round: the last addition is done to
// nearest and its exact error (Fast2Sum) tells on which side of the sum
// the exact value lies, so that the sum or its neighbour is its rounding
// in M (see sum_rounded); the inner additions' errors are bounded below
// in any mode, to nearest included.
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

#include <invhyp/cr.hpp>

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

// MXCSR's rounding mode (the caller's, for the double results).
INVHYP_CR_INLINE rounding sse_rounding()
{
    switch (rounding_of(read_mxcsr())) {
    case rounding_control::to_nearest: return rounding::to_nearest;
    case rounding_control::downward: return rounding::downward;
    case rounding_control::upward: return rounding::upward;
    case rounding_control::toward_zero: break;
    }
    return rounding::toward_zero;
}

// The policies: the caller's mode, or the fixed mode M.
struct callers_rounding {};
template <rounding M>
struct fixed_rounding {
    static constexpr rounding mode = M;
};

template <class R>
inline constexpr bool is_fixed = false;
template <rounding M>
inline constexpr bool is_fixed<fixed_rounding<M>> = true;

// The mode a double result is rounded in under R.
template <class R>
INVHYP_CR_INLINE rounding sse_mode_of()
{
    if constexpr (is_fixed<R>)
        return R::mode;
    else
        return sse_rounding();
}

// body(fixed_rounding<m>{}) for the mode m known at run time only: the
// four instances of a path, one per fixed mode.  body must be inlined.
template <class Body>
INVHYP_CR_INLINE auto in_fixed_mode(rounding m, Body body)
{
    switch (m) {
    case rounding::to_nearest: return body(fixed_rounding<rounding::to_nearest>{});
    case rounding::upward: return body(fixed_rounding<rounding::upward>{});
    case rounding::downward: return body(fixed_rounding<rounding::downward>{});
    case rounding::toward_zero: break;
    }
    return body(fixed_rounding<rounding::toward_zero>{});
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

// hi + t rounded in mode M, computed in round-to-nearest, for |t| < |hi|
// and a sum that is normal, finite and not zero (as every fast path's
// is): s + e = hi + t exactly (Fast2Sum), s the rounding to nearest; the
// exact sum lies beyond s in the direction of e, and less than an ulp
// from it, so that its rounding in M is s, or s's neighbour on that side
// when M rounds that way (toward +inf: e > 0; toward -inf: e < 0; toward
// zero: toward -inf for s > 0, toward +inf for s < 0).
template <rounding M>
INVHYP_CR_INLINE double sum_rounded(double hi, double t)
{
    const dd s = fast_two_sum(hi, t);
    if constexpr (M == rounding::to_nearest) {
        return s.hi;
    } else {
        const bool positive = s.hi > 0;
        const bool toward_plus = M == rounding::upward || (M == rounding::toward_zero && !positive);
        const bool moves = toward_plus ? s.lo > 0 : s.lo < 0;
        // Toward +inf is one step up in the bits of a positive number and
        // one down in those of a negative one.
        const std::int64_t step = toward_plus == positive ? 1 : -1;
        return moves ? std::bit_cast<double>(std::bit_cast<std::int64_t>(s.hi) + step) : s.hi;
    }
}

// The rounding test and the final rounding in the fixed mode M, computed
// in round-to-nearest.
template <rounding M>
INVHYP_CR_INLINE fast_result round_if_decided_in(const approximation& y)
{
    const double a = sum_rounded<M>(y.hi, (y.mid - y.radius) + y.low);
    const double b = sum_rounded<M>(y.hi, (y.mid + y.radius) + y.low);
    return {a == b, a};
}
template <rounding M>
INVHYP_CR_INLINE fast_result round_if_decided_in(const estimate& y)
{
    const double a = sum_rounded<M>(y.hi, y.lo - y.radius);
    const double b = sum_rounded<M>(y.hi, y.lo + y.radius);
    return {a == b, a};
}


// The smaller of a and b (neither a NaN), without a branch.
INVHYP_CR_INLINE double minimum(double a, double b) { return _mm_cvtsd_f64(_mm_min_sd(low_lane(a), low_lane(b))); }

// v with its sign flipped where sign (0 or -0) is -0.
INVHYP_CR_INLINE double flip_sign(double v, double sign) { return _mm_cvtsd_f64(_mm_xor_pd(_mm_set_sd(v), _mm_set_sd(sign))); }

// x's sign bit alone: +0 or -0.
INVHYP_CR_INLINE double sign_of(double x) { return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(x), _mm_set_sd(-0.0))); }

// |x|, without the round trip through an integer register that clearing
// the bit there costs.
INVHYP_CR_INLINE double magnitude_of(double x) { return _mm_cvtsd_f64(_mm_andnot_pd(_mm_set_sd(-0.0), _mm_set_sd(x))); }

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
// rounded and tested in the caller's mode (callers_rounding) or in a
// fixed one (fixed_rounding<M>).  evaluate must be inlined (it
// holds the arithmetic of the caller's FMA variant).
#define INVHYP_CR_LAMBDA_INLINE __attribute__((always_inline))
template <class R, class Evaluate>
INVHYP_CR_INLINE fast_result evaluate_and_round(double a, double sign, Evaluate evaluate)
{
    if constexpr (is_fixed<R>) {
        // The evaluation and the rounding in M both run to nearest.
        if (rounding_to_nearest()) [[likely]]
            return round_if_decided_in<R::mode>(with_sign(evaluate(a), sign));
        const std::uint32_t csr = read_mxcsr();
        load_mxcsr(csr & ~mxcsr_rounding_bits, a);
        fast_result r = round_if_decided_in<R::mode>(with_sign(evaluate(a), sign));
        load_mxcsr(csr, r.value);
        return r;
    }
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
