#include "tools/accuracy/ulp.hpp"

#include <cmath>
#include <limits>

namespace invhyp::accuracy {

double error_ulps(const format& f, long double computed, mpfr_srcptr exact, mpfr_ptr work)
{
    if (!std::isfinite(computed)) return std::numeric_limits<double>::infinity();
    const long e = mpfr_zero_p(exact) ? f.lowest_ulp_exponent : ulp_exponent(f, mpfr_get_exp(exact));
    mpfr_set_ld(work, computed, MPFR_RNDN);  // exact: work has at least 64 bits
    mpfr_sub(work, work, exact, MPFR_RNDN);
    mpfr_abs(work, work, MPFR_RNDN);
    mpfr_mul_2si(work, work, -e, MPFR_RNDN);
    return mpfr_get_d(work, MPFR_RNDN);
}

long double in_ulps_of(const format& f, long double x, long double u)
{
    int e = 0;
    std::frexp(u, &e);  // 0.5 <= |m| < 1; e is 0 for u = 0
    const long q = u == 0 ? f.lowest_ulp_exponent : ulp_exponent(f, e);
    return std::ldexp(x, static_cast<int>(-q));
}

}  // namespace invhyp::accuracy
