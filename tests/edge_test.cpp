// The edge cases of the nine functions in the profile this test is built
// for: results to the bit, what goes to standard output and to the error
// stream, and errno.  One table per profile; the expected values come from
// IEEE 754 arithmetic and from the profile's answers to math errors, not
// from the library.
#include "invhyp/invhyp.hpp"
#include "invhyp/profile_functions.hpp"
#include "tools/bits.hpp"
#include "tests/capture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace invhyp;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr long double inf_l = std::numeric_limits<long double>::infinity();
constexpr long double nan_l = std::numeric_limits<long double>::quiet_NaN();
const double above_one = std::nextafter(1.0, 2.0);
const long double above_one_l = std::nextafter(1.0L, 2.0L);
constexpr double two_to_512 = 0x1p512;
const double below_two_to_512 = std::nextafter(0x1p512, 0.0);

using fn = functions::id;
using functions::call;

// A NaN result is checked with isnan, every other result to the bit.  The
// extended domain answer of the ieee profile is the C library's NaN from
// logl(-1) with its sign flipped; `flipped` checks that sign.
enum class sign { any, flipped };

struct Case {
    const char* what;
    fn f;
    long double x;
    long double result;
    const char* out = "";  // standard output
    const char* err = "";  // error stream
    int error = 0;         // errno afterwards (0: untouched)
    sign nan_sign = sign::any;
};

// ieee: the C library's answers (NaN for a negative argument, -inf at 0);
// the double functions return the logarithm's extended value unrounded.
const Case ieee_cases[] = {
    {"arcsinh(+0) is +0", fn::arcsinh, 0.0L, 0.0L},
    {"arcsinh(-0) is +0", fn::arcsinh, -0.0L, 0.0L},
    {"arcsinh(+inf) is +inf", fn::arcsinh, inf, inf},
    {"arcsinh(-inf) is -inf", fn::arcsinh, -inf, -inf},
    {"arcsinh(NaN) is NaN", fn::arcsinh, nan, nan},
    {"arcsinh(2^512): x*x + 1 overflows as a double", fn::arcsinh, two_to_512, inf},
    {"arcsinh(-2^512) is -inf", fn::arcsinh, -two_to_512, -inf},
    {"arccosh(1) is +0", fn::arccosh, 1.0L, 0.0L},
    {"arccosh(2^512): x*x - 1 overflows", fn::arccosh, two_to_512, inf},
    {"arccosh(+inf) is +inf", fn::arccosh, inf, inf},
    {"arccosh(0.5) is log(-1)", fn::arccosh, 0.5L, nan, "", "log: domain error\n", EDOM},
    {"arccosh(-0) is log(-1)", fn::arccosh, -0.0L, nan, "", "log: domain error\n", EDOM},
    {"arccosh(-2) is log(-1)", fn::arccosh, -2.0L, nan, "", "log: domain error\n", EDOM},
    {"arccosh(-inf) is log(-1)", fn::arccosh, -inf, nan, "", "log: domain error\n", EDOM},
    {"arccosh(NaN) goes through the formula", fn::arccosh, nan, nan},
    {"arctanh(+0) is +0", fn::arctanh, 0.0L, 0.0L},
    {"arctanh(-0) is +0", fn::arctanh, -0.0L, 0.0L},
    {"arctanh(1): q = +inf", fn::arctanh, 1.0L, inf},
    {"arctanh(-1): q = +0, half of log(+0)", fn::arctanh, -1.0L, -inf, "", "", ERANGE},
    {"arctanh just above 1: diagnostic, log(-1) not halved", fn::arctanh, above_one, nan, " arctanh?!",
     "log: domain error\n", EDOM},
    {"arctanh(-inf)", fn::arctanh, -inf, nan, " arctanh?!", "log: domain error\n", EDOM},
    {"arctanh(NaN) fails the domain test", fn::arctanh, nan, nan, " arctanh?!", "log: domain error\n", EDOM},

    {"arcsinhl(+0) is +0", fn::arcsinhl, 0.0L, 0.0L},
    {"arcsinhl(-0) is +0", fn::arcsinhl, -0.0L, 0.0L},
    {"arcsinhl past sqrt(LDBL_MAX): x*x overflows", fn::arcsinhl, 0x1p8192L, inf_l},
    {"arcsinhl(-2^8192) is -inf", fn::arcsinhl, -0x1p8192L, -inf_l},
    {"arcsinhl(NaN) is NaN", fn::arcsinhl, nan_l, nan_l},
    {"arccoshl(1) is +0", fn::arccoshl, 1.0L, 0.0L},
    {"arccoshl(0.5): -logl(-1), a NaN with its sign flipped", fn::arccoshl, 0.5L, -nan_l, "",
     "logl: domain error\n", EDOM, sign::flipped},
    {"arccoshl(+0)", fn::arccoshl, 0.0L, -nan_l, "", "logl: domain error\n", EDOM, sign::flipped},
    {"arccoshl(-2)", fn::arccoshl, -2.0L, -nan_l, "", "logl: domain error\n", EDOM, sign::flipped},
    {"arctanhl(-0) is +0", fn::arctanhl, -0.0L, 0.0L},
    {"arctanhl(1) is +inf", fn::arctanhl, 1.0L, inf_l},
    {"arctanhl(-1): half of logl(+0)", fn::arctanhl, -1.0L, -inf_l, "", "", ERANGE},
    {"arctanhl just above 1, nothing printed", fn::arctanhl, above_one_l, -nan_l, "", "logl: domain error\n", EDOM,
     sign::flipped},
    {"arctanhl(NaN)", fn::arctanhl, nan_l, -nan_l, "", "logl: domain error\n", EDOM, sign::flipped},

    {"sinhl_exp(-0) is +0", fn::sinhl_exp, -0.0L, 0.0L},
    {"coshl_exp(-0) is 1", fn::coshl_exp, -0.0L, 1.0L},
    {"tanhl_exp(-0) is +0", fn::tanhl_exp, -0.0L, 0.0L},
    {"sinhl_exp overflows to +inf", fn::sinhl_exp, LDBL_MAX / 2, inf_l, "", "", ERANGE},
    {"sinhl_exp overflows to -inf", fn::sinhl_exp, -LDBL_MAX / 2, -inf_l, "", "", ERANGE},
    {"coshl_exp overflows to +inf", fn::coshl_exp, -LDBL_MAX / 2, inf_l, "", "", ERANGE},
    {"tanhl_exp: inf / inf is NaN", fn::tanhl_exp, LDBL_MAX / 2, nan_l, "", "", ERANGE},
    {"tanhl_exp(+inf): inf / inf is NaN", fn::tanhl_exp, inf_l, nan_l},
    {"sinhl_exp(NaN) is NaN", fn::sinhl_exp, nan_l, nan_l},
};

// saturating: the logarithm answers -DBL_MAX (log) or -LDBL_MAX (logl) and
// reports its pole too; expl saturates at LDBL_MAX.  The double functions
// round their result to double.
const Case saturating_cases[] = {
    {"arcsinh(+0) is +0", fn::arcsinh, 0.0L, 0.0L},
    {"arcsinh(-0) is +0", fn::arcsinh, -0.0L, 0.0L},
    {"arcsinh(+inf) is +inf", fn::arcsinh, inf, inf},
    {"arcsinh(-inf) is -inf", fn::arcsinh, -inf, -inf},
    {"arcsinh(NaN) is NaN", fn::arcsinh, nan, nan},
    {"arccosh(1) is +0", fn::arccosh, 1.0L, 0.0L},
    {"arccosh(+inf) is +inf", fn::arccosh, inf, inf},
    {"arccosh(0.5) is -DBL_MAX", fn::arccosh, 0.5L, -DBL_MAX, "", "log: domain error\n", EDOM},
    {"arccosh(-0) is -DBL_MAX", fn::arccosh, -0.0L, -DBL_MAX, "", "log: domain error\n", EDOM},
    {"arccosh(-inf) is -DBL_MAX", fn::arccosh, -inf, -DBL_MAX, "", "log: domain error\n", EDOM},
    {"arctanh(-0) is +0", fn::arctanh, -0.0L, 0.0L},
    {"arctanh(1) is +inf", fn::arctanh, 1.0L, inf},
    {"arctanh(-1): half of log(+0), the pole answer", fn::arctanh, -1.0L, -DBL_MAX / 2, "", "log: pole error\n",
     ERANGE},
    {"arctanh just above 1: diagnostic, -DBL_MAX not halved", fn::arctanh, above_one, -DBL_MAX, " arctanh?!",
     "log: domain error\n", EDOM},
    {"arctanh(+inf)", fn::arctanh, inf, -DBL_MAX, " arctanh?!", "log: domain error\n", EDOM},
    {"arctanh(NaN)", fn::arctanh, nan, -DBL_MAX, " arctanh?!", "log: domain error\n", EDOM},

    {"arcsinhl(-0) is +0", fn::arcsinhl, -0.0L, 0.0L},
    {"arcsinhl past sqrt(LDBL_MAX): x*x overflows", fn::arcsinhl, 0x1p8192L, inf_l},
    {"arcsinhl(-2^8192) is -inf", fn::arcsinhl, -0x1p8192L, -inf_l},
    {"arccoshl(1) is +0", fn::arccoshl, 1.0L, 0.0L},
    {"arccoshl(0.5) is +LDBL_MAX", fn::arccoshl, 0.5L, LDBL_MAX, "", "logl: domain error\n", EDOM},
    {"arccoshl(-0) is +LDBL_MAX", fn::arccoshl, -0.0L, LDBL_MAX, "", "logl: domain error\n", EDOM},
    {"arccoshl(-2) is +LDBL_MAX", fn::arccoshl, -2.0L, LDBL_MAX, "", "logl: domain error\n", EDOM},
    {"arctanhl(+0) is +0", fn::arctanhl, 0.0L, 0.0L},
    {"arctanhl(1) is +inf", fn::arctanhl, 1.0L, inf_l},
    {"arctanhl(-1): half of -LDBL_MAX", fn::arctanhl, -1.0L, -LDBL_MAX / 2, "", "logl: pole error\n", ERANGE},
    {"arctanhl just above 1 is +LDBL_MAX, nothing printed", fn::arctanhl, above_one_l, LDBL_MAX, "",
     "logl: domain error\n", EDOM},
    {"arctanhl(NaN) is +LDBL_MAX", fn::arctanhl, nan_l, LDBL_MAX, "", "logl: domain error\n", EDOM},

    {"sinhl_exp(+0) is +0", fn::sinhl_exp, 0.0L, 0.0L},
    {"coshl_exp(+0) is 1", fn::coshl_exp, 0.0L, 1.0L},
    {"tanhl_exp(-0) is +0", fn::tanhl_exp, -0.0L, 0.0L},
    {"sinhl_exp saturates at LDBL_MAX/2", fn::sinhl_exp, LDBL_MAX / 2, LDBL_MAX / 2, "", "", ERANGE},
    {"sinhl_exp saturates at -LDBL_MAX/2", fn::sinhl_exp, -LDBL_MAX / 2, -LDBL_MAX / 2, "", "", ERANGE},
    {"coshl_exp saturates at LDBL_MAX/2", fn::coshl_exp, -LDBL_MAX / 2, LDBL_MAX / 2, "", "", ERANGE},
    {"tanhl_exp is exactly 1 past the overflow", fn::tanhl_exp, LDBL_MAX / 2, 1.0L, "", "", ERANGE},
    {"tanhl_exp is exactly -1 past the overflow", fn::tanhl_exp, -LDBL_MAX / 2, -1.0L, "", "", ERANGE},
    {"sinhl_exp(NaN) is NaN", fn::sinhl_exp, nan_l, nan_l},
};

const std::span<const Case> cases =
    profile == profile_kind::ieee ? std::span<const Case>(ieee_cases) : std::span<const Case>(saturating_cases);

TEST(EdgeCases, ResultTextAndErrnoOfEachCase)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long double got = 0;
        std::string out, err;
        {
            testkit::Capture capture;
            errno = 0;
            got = call(c.f, c.x);
            const int error = errno;
            out = capture.out();
            err = capture.err();
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
        if (std::isnan(c.result)) {
            EXPECT_TRUE(std::isnan(got)) << testkit::hex(got);
            if (c.nan_sign == sign::flipped) {
                EXPECT_NE(std::signbit(got), std::signbit(std::log(-1.0L)));
            }
        } else {
            EXPECT_TRUE(testkit::same_bits(got, c.result)) << "got " << testkit::hex(got) << ", want "
                                                           << testkit::hex(c.result);
        }
    }
}

// Finite below 2^512 in both profiles, and about ln(2|x|); from 2^512 on
// only the saturating profile stays finite (the ieee cases are in its table).
TEST(EdgeCases, ArcsinhAndArccoshNearTwoTo512)
{
    constexpr long double ln2 = 0.693147180559945309417232121458176568L;
    std::vector<double> finite = {below_two_to_512};
    if (profile == profile_kind::saturating) finite.insert(finite.end(), {two_to_512, DBL_MAX});
    for (const double x : finite) {
        SCOPED_TRACE(testkit::hex(x));
        const long double about = std::log2(2.0L * x) * ln2;
        EXPECT_NEAR(static_cast<long double>(arcsinh(x)), about, about * 1e-15L);
        EXPECT_NEAR(static_cast<long double>(arcsinh(-x)), -about, about * 1e-15L);
        EXPECT_NEAR(static_cast<long double>(arccosh(x)), about, about * 1e-15L);
    }
}

TEST(EdgeCases, DiagnosticComesBeforeTheLogarithmsMessageWithoutNewline)
{
    testkit::Capture both(testkit::Capture::streams::together);
    arctanh(2.0);
    const std::string text = both.out();
    EXPECT_EQ(text, " arctanh?!log: domain error\n");
}

TEST(EdgeCases, NegationIsExactForTheSineAndExpFunctions)
{
    for (const long double x : {1e-300L, 1e-5L, 0.5L, 1.0L, 3.25L, 1e10L, 1e300L, 1e4000L}) {
        SCOPED_TRACE(testkit::hex(x));
        const double xd = static_cast<double>(x);
        EXPECT_TRUE(testkit::same_bits(static_cast<long double>(arcsinh(-xd)), -static_cast<long double>(arcsinh(xd))));
        EXPECT_TRUE(testkit::same_bits(arcsinhl(-x), -arcsinhl(x)));
        if (x > 20000) continue;  // beyond expl's range the saturating answers are checked above
        // Equal values: where the two exponentials round to the same value,
        // p - m is +0 for x and for -x alike.
        EXPECT_EQ(sinhl_exp(-x), -sinhl_exp(x));
        EXPECT_EQ(tanhl_exp(-x), -tanhl_exp(x));
        EXPECT_TRUE(testkit::same_bits(coshl_exp(-x), coshl_exp(x)));
    }
}

}  // namespace
