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

long double ieee::log_not_positive(long double x)
{
    const long double result = std::log(x);  // NaN below 0 and for NaN, -inf at 0
    if (x < 0) {
        report("log: domain error\n");
        errno = EDOM;
    } else if (x == 0) {
        errno = ERANGE;
    }
    return result;
}

long double ieee::logl_not_positive(long double x)
{
    const long double result = std::log(x);  // NaN below 0 and for NaN, -inf at 0
    if (x < 0) {
        report("logl: domain error\n");
        errno = EDOM;
    } else if (x == 0) {
        errno = ERANGE;
    }
    return result;
}

long double saturating::log_not_positive(long double x)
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
    return std::log(x);  // NaN
}

long double saturating::logl_not_positive(long double x)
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
    return std::log(x);  // NaN
}

long double saturating::overflow()
{
    errno = ERANGE;
    return LDBL_MAX;
}

}  // namespace invhyp::platform
