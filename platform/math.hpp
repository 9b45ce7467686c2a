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
#pragma once

namespace invhyp::platform {

struct ieee {
    // x*x +- 1, the sum |x| + sqrt(...) and the quotient are rounded to
    // double before the square root and the logarithm see them.
    using operand = double;

    // The C library's double square root of the double argument.
    static double sqrt(double x);
    // The logarithm of the double argument, delivered at extended precision
    // (the C library's logl of it), so the result keeps its bits below
    // double resolution.
    static long double log(double x);
    static long double logl(long double x);
    static long double expl(long double x);
};

struct saturating {
    // Every intermediate stays extended.
    using operand = long double;

    // The C library's sqrtl of the extended value.
    static long double sqrt(long double x);
    // logl of the extended value; its math errors are answered with
    // -DBL_MAX, the answer of the double logarithm.
    static long double log(long double x);
    static long double logl(long double x);
    static long double expl(long double x);
};

}  // namespace invhyp::platform
