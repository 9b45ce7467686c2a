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
// The profiles also differ in the width at which the double functions hand
// their intermediates to the square root and the logarithm (`operand`):
// ieee rounds them to double and takes the double square root, saturating
// keeps them extended.  A NaN argument goes through every function as the
// C library treats it.
//
// The common case (a positive argument to a logarithm, an exponential that
// does not overflow) is inline and goes straight to the C library; the
// answers to math errors are out of line.
#pragma once

#include <cmath>

namespace invhyp::platform {

struct ieee {
    // x*x +- 1, the sum |x| + sqrt(...) and the quotient are rounded to
    // double before the square root and the logarithm see them.
    using operand = double;

    // The C library's double square root of the double argument.
    static double sqrt(double x) { return std::sqrt(x); }
    // The logarithm of the double argument, delivered at extended precision
    // (the C library's logl of it), so the result keeps its bits below
    // double resolution.  Widening the double argument is exact.
    static long double log(double x)
    {
        const long double wide = x;
        return wide > 0 ? std::log(wide) : log_not_positive(wide);
    }
    static long double logl(long double x) { return x > 0 ? std::log(x) : logl_not_positive(x); }
    static long double expl(long double x) { return std::exp(x); }

private:
    // x <= 0 or NaN.
    static long double log_not_positive(long double x);
    static long double logl_not_positive(long double x);
};

struct saturating {
    // Every intermediate stays extended.
    using operand = long double;

    // The C library's sqrtl of the extended value.
    static long double sqrt(long double x) { return std::sqrt(x); }
    // logl of the extended value; its math errors are answered with
    // -DBL_MAX, the answer of the double logarithm.
    static long double log(long double x) { return x > 0 ? std::log(x) : log_not_positive(x); }
    static long double logl(long double x) { return x > 0 ? std::log(x) : logl_not_positive(x); }
    // Overflow of a finite argument saturates; expl(+inf) stays +inf.
    static long double expl(long double x)
    {
        const long double e = std::exp(x);
        return std::isinf(e) && std::isfinite(x) ? overflow() : e;
    }

private:
    static long double log_not_positive(long double x);
    static long double logl_not_positive(long double x);
    static long double overflow();  // LDBL_MAX, errno = ERANGE
};

}  // namespace invhyp::platform
