// Formatted output with three exponent digits: the exponent widened, the
// field width applied after the widening, everything else as the C library
// prints it.  Expected texts are written out by hand.
#include "platform/output.hpp"
#include "tests/capture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using invhyp::platform::print;
using invhyp::testkit::Capture;

template <class... Values>
std::string printed(int digits, const char* format, Values... values)
{
    Capture capture;
    const int n = print(digits, format, values...);
    std::string text = capture.out();
    EXPECT_EQ(n, static_cast<int>(text.size())) << "the count returned is what was written";
    return text;
}

TEST(Output, ThreeDigitExponentsTakeTheirWidthAfterWidening)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"[%lg]", -0x1p-63, "[-1.0842e-019]"},
        {"[%22.15lg]", -0x1p-63, "[ -1.0842021724855e-019]"},   // 21 characters in 22 columns
        {"[%22.15lg]", -1.5e-300, "[             -1.5e-300]"},  // three digits already
        {"[%22.15lg]", 1.25e+20, "[             1.25e+020]"},
        {"[%22.15lg]", 0.0, "[                     0]"},
        {"[%lg]", 150000.0, "[150000]"},  // fixed notation is left alone
        {"[%lg]", 1.5e-5, "[1.5e-005]"},
        {"[%10.3le]", 1e5, "[1.000e+005]"},  // wider than its field
        {"[%-9lg|]", 1e-5, "[1e-005   |]"},
        {"[%012lg]", -1e-5, "[-000001e-005]"},  // zeros after the sign
        {"[%8lg]", std::numeric_limits<double>::infinity(), "[     inf]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(printed(3, c.format, c.value), c.text);
    }
}

TEST(Output, ExtendedValuesAndOtherConversions)
{
    EXPECT_EQ(printed(3, "%Lg, %28.21Lg|", -0x1p-63L, -0x1p-63L),
              "-1.0842e-019, -1.08420217248550443401e-019|");  // 28 characters, no padding
    EXPECT_EQ(printed(3, "%Lg", 1e-4000L), "1e-4000");
    EXPECT_EQ(printed(3, "%d%% %s %5.1lf", 42, "text", 2.25), "42% text   2.2");
    EXPECT_EQ(printed(3, "Tanh(u) = %lg \n", 0.0), "Tanh(u) = 0 \n");
}

TEST(Output, TwoDigitsIsTheCLibrarysOwnForm)
{
    EXPECT_EQ(printed(2, "[%22.15lg] %Lg", -0x1p-63, -0x1p-63L), "[  -1.0842021724855e-19] -1.0842e-19");
    EXPECT_EQ(printed(2, "%lg", 1e100), "1e+100");
}

}  // namespace

// A conversion longer than the formatting buffer, and a line longer than
// one write, come out whole.
TEST(Output, LongConversionsAndLinesComeOutWhole)
{
    // 2^-20 = 9.5367431640625e-07 exactly: 13 digits after the point, then zeros.
    EXPECT_EQ(printed(3, "%.200le|", 0x1p-20), "9.5367431640625" + std::string(187, '0') + "e-007|");
    const std::string long_text(1500, 'x');
    EXPECT_EQ(printed(3, "%s %lg %s", long_text.c_str(), 1e-5, long_text.c_str()), long_text + " 1e-005 " + long_text);
    EXPECT_EQ(printed(3, "%1300lg|", 1e-5), std::string(1294, ' ') + "1e-005|");
}
