// What the tests of the accurate path compare it with: MPFR's f(x)
// correctly rounded to a precision in a direction, in the engine's form
// (a significand of exactly `precision` bits and an exponent), and the
// engine's form of an argument.
#pragma once

#include "cr/accurate.hpp"
#include "tools/cr_check/reference.hpp"

#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {

// MPFR's f(x) correctly rounded to `precision` bits in direction d (its
// exponent range is wide enough for every result here).
inline binary_value mpfr_rounded(function f, binary_value x, int precision, direction d)
{
    mpfr_t a, y;
    mpfr_init2(a, 64);
    mpfr_init2(y, precision);
    mpfr_set_uj_2exp(a, x.significand, x.exponent, MPFR_RNDN);  // exact
    const mpfr_rnd_t rnd = d == direction::to_nearest ? MPFR_RNDN : d == direction::up ? MPFR_RNDU : MPFR_RNDD;
    invhyp::cr_check::evaluate(f, y, a, rnd);
    mpz_t m;
    mpz_init(m);
    const long e = mpfr_get_z_2exp(m, y);
    const binary_value r{mpz_get_ui(m), static_cast<int>(e)};
    mpz_clear(m);
    mpfr_clears(a, y, static_cast<mpfr_ptr>(nullptr));
    return r;
}

// |x| as significand and exponent (x normal, nonzero).
inline binary_value binary_of(long double x)
{
    int e = 0;
    const long double m = std::frexp(std::fabs(x), &e);  // in [1/2, 1)
    return {static_cast<std::uint64_t>(std::ldexp(m, 64)), e - 64};
}

}  // namespace invhyp::cr::detail
