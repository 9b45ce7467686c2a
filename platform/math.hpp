// The math-error answers of the two library profiles.
//
// The C library's square root, logarithm and exponential do the numerical
// work.  What this layer adds is what each profile answers where those
// functions meet a math error, and the one line it writes for it:
//
//                      ieee                        saturating
//   log of x < 0       NaN, EDOM,                  -DBL_MAX, EDOM,
//                      "log: domain error"         "log: domain error"
//   log of +-0         -inf, ERANGE, silent        -DBL_MAX, ERANGE,
//                                                  "log: pole error"
//   logl of x < 0      NaN, EDOM,                  -LDBL_MAX, EDOM,
//                      "logl: domain error"        "logl: domain error"
//   logl of +-0        -inf, ERANGE, silent        -LDBL_MAX, ERANGE,
//                                                  "logl: pole error"
//   expl overflow      +inf (C library)            LDBL_MAX, ERANGE, silent
//   expl underflow     +0 (C library)              +0 (C library)
//
// The width in which the double functions hand their intermediates to the
// square root and the logarithm is the profile's `operand`
// (profile_traits): ieee rounds them to double and takes the double square
// root, saturating keeps them extended.  A NaN argument goes through every
// function as the C library treats it.
//
// The common case (a positive argument to a logarithm, an exponential that
// does not overflow) is inline and goes straight to the C library; the
// answers to math errors are out of line.
#pragma once

#include "invhyp/profile_traits.hpp"

#include <cfloat>
#include <cmath>

// The profiles' libraries call the two functions below; a shared build of
// this library exports them alone.
#define INVHYP_PLATFORM_API __attribute__((visibility("default")))

namespace invhyp::platform {

// What a logarithm answers for an argument that is not positive.
struct not_positive_answer {
    const char* domain_line;  // written for x < 0
    const char* pole_line;    // written for x = +-0; nullptr: nothing
    bool saturates;           // true: `value` below 0 and at 0; false: the C library's NaN and -inf
    long double value;
};

// x <= 0 or NaN: the answer, its line on the error stream, and errno.
INVHYP_PLATFORM_API long double log_not_positive(long double x, const not_positive_answer& answer);

template <profile_kind>
struct math;

template <>
struct math<profile_kind::ieee> {
    using operand = profile_traits<profile_kind::ieee>::operand;

    static constexpr not_positive_answer log_answer{"log: domain error\n", nullptr, false, 0};
    static constexpr not_positive_answer logl_answer{"logl: domain error\n", nullptr, false, 0};

    // The C library's double square root of the double argument.
    static double sqrt(double x) { return std::sqrt(x); }
    // The logarithm of the double argument, delivered at extended precision
    // (the C library's logl of it), so the result keeps its bits below
    // double resolution.  Widening the double argument is exact.
    static long double log(double x)
    {
        const long double wide = x;
        return wide > 0 ? std::log(wide) : log_not_positive(wide, log_answer);
    }
    static long double logl(long double x) { return x > 0 ? std::log(x) : log_not_positive(x, logl_answer); }
    static long double expl(long double x) { return std::exp(x); }
};

template <>
struct math<profile_kind::saturating> {
    using operand = profile_traits<profile_kind::saturating>::operand;

    static constexpr not_positive_answer log_answer{"log: domain error\n", "log: pole error\n", true, -DBL_MAX};
    static constexpr not_positive_answer logl_answer{"logl: domain error\n", "logl: pole error\n", true, -LDBL_MAX};

    // The C library's sqrtl of the extended value.
    static long double sqrt(long double x) { return std::sqrt(x); }
    // logl of the extended value; its math errors are answered with
    // -DBL_MAX, the answer of the double logarithm.
    static long double log(long double x) { return x > 0 ? std::log(x) : log_not_positive(x, log_answer); }
    static long double logl(long double x) { return x > 0 ? std::log(x) : log_not_positive(x, logl_answer); }
    // Overflow of a finite argument saturates; expl(+inf) stays +inf.
    static long double expl(long double x)
    {
        const long double e = std::exp(x);
        return std::isinf(e) && std::isfinite(x) ? overflow() : e;
    }

private:
    INVHYP_PLATFORM_API static long double overflow();  // LDBL_MAX, errno = ERANGE
};

}  // namespace invhyp::platform
