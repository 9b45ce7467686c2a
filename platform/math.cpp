// The math-error answers of the two profiles; the table is in math.hpp.
#include "platform/math.hpp"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace invhyp::platform {
namespace {

// One line on the error stream, as the C library's own reports would be.
void report(const char* line) { std::fputs(line, stderr); }

}  // namespace

double ieee::sqrt(double x) { return std::sqrt(x); }

long double ieee::log(double x)
{
    // Widening the double argument is exact; the logarithm is then taken at
    // extended precision.
    const long double wide = x;
    const long double result = std::log(wide);  // NaN below 0, -inf at 0
    if (wide < 0) {
        report("log: domain error\n");
        errno = EDOM;
    } else if (wide == 0) {
        errno = ERANGE;
    }
    return result;
}

long double ieee::logl(long double x)
{
    const long double result = std::log(x);  // NaN below 0, -inf at 0
    if (x < 0) {
        report("logl: domain error\n");
        errno = EDOM;
    } else if (x == 0) {
        errno = ERANGE;
    }
    return result;
}

long double ieee::expl(long double x) { return std::exp(x); }

long double saturating::sqrt(long double x) { return std::sqrt(x); }

long double saturating::log(long double x)
{
    if (x < 0) {
        report("log: domain error\n");
        errno = EDOM;
        return -DBL_MAX;
    }
    if (x == 0) {
        report("log: pole error\n");
        errno = ERANGE;
        return -DBL_MAX;
    }
    return std::log(x);
}

long double saturating::logl(long double x)
{
    if (x < 0) {
        report("logl: domain error\n");
        errno = EDOM;
        return -LDBL_MAX;
    }
    if (x == 0) {
        report("logl: pole error\n");
        errno = ERANGE;
        return -LDBL_MAX;
    }
    return std::log(x);
}

long double saturating::expl(long double x)
{
    const long double e = std::exp(x);
    // Overflow of a finite argument saturates; exp(+inf) stays +inf.
    if (std::isinf(e) && std::isfinite(x)) {
        errno = ERANGE;
        return LDBL_MAX;
    }
    return e;
}

}  // namespace invhyp::platform
