// The C++ overload sets of <invhyp/cr.hpp> beside <cmath>: each overload
// returns its argument's type and is the C function of that format, an
// integer is taken as a double, nothing narrows, the rounding argument
// picks the function of that mode; and the ways of calling them that the
// header documents compile and call what it says: qualified calls, a
// block-scope using-declaration, and the using-directives, which make the
// calls they cannot decide ambiguous rather than pick the C library's.
#include <invhyp/cr.hpp>

#include "tools/bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace cr = invhyp::cr;
using invhyp::testkit::same_bits;

// Generic code keeps its type: long double stays long double.
template <class T>
T generic_asinh(T x)
{
    return cr::asinh(x);
}

static_assert(std::is_same_v<decltype(cr::asinh(0.1f)), float>);
static_assert(std::is_same_v<decltype(cr::acosh(2.0f, cr::rounding::downward)), float>);
static_assert(std::is_same_v<decltype(generic_asinh(0.1f)), float>);
static_assert(std::is_same_v<decltype(cr::asinh(0.1)), double>);
static_assert(std::is_same_v<decltype(cr::asinh(0.1L)), long double>);
static_assert(std::is_same_v<decltype(cr::acosh(2)), double>);
static_assert(std::is_same_v<decltype(cr::atanh(0u)), double>);
static_assert(std::is_same_v<decltype(cr::atanh(0.5L, cr::rounding::upward)), long double>);
static_assert(std::is_same_v<decltype(generic_asinh(0.1L)), long double>);

// What an unqualified call finds under each using-directive (evaluated
// where the directives are, on a dependent argument).
namespace with_the_directive {
using namespace invhyp::cr;
template <class T>
concept asinh_compiles = requires(T x) { asinh(x); };
template <class T>
using asinh_type = decltype(asinh(T{}));
}  // namespace with_the_directive

namespace with_both_directives {
using namespace std;
using namespace invhyp::cr;
template <class T>
concept asinh_compiles = requires(T x) { asinh(x); };
}  // namespace with_both_directives

// invhyp::cr's directive alone: asinh(double) is ambiguous with the C
// library's ::asinh; every other argument type finds invhyp::cr's exact
// overload (its type shows it: ::asinh would return double).
static_assert(!with_the_directive::asinh_compiles<double>);
static_assert(std::is_same_v<with_the_directive::asinh_type<long double>, long double>);
static_assert(std::is_same_v<with_the_directive::asinh_type<float>, float>);
static_assert(!with_both_directives::asinh_compiles<float>);
// Beside std's directive every call is ambiguous: nothing silently calls
// the C library.
static_assert(!with_both_directives::asinh_compiles<double>);
static_assert(!with_both_directives::asinh_compiles<long double>);
static_assert(!with_both_directives::asinh_compiles<int>);

TEST(Overloads, EachFormatCallsItsOwnFunction)
{
    EXPECT_TRUE(same_bits(cr::asinh(0.1L), invhyp_cr_asinhl(0.1L)));
    EXPECT_TRUE(same_bits(cr::asinhl(0.1L), invhyp_cr_asinhl(0.1L)));
    EXPECT_TRUE(same_bits(generic_asinh(0.1L), invhyp_cr_asinhl(0.1L)));
    EXPECT_FALSE(same_bits(cr::asinh(0.1L), static_cast<long double>(cr::asinh(0.1))));  // no narrowing on the way
    EXPECT_TRUE(same_bits(cr::asinh(0.1), invhyp_cr_asinh(0.1)));
    EXPECT_TRUE(same_bits(cr::acosh(3), invhyp_cr_acosh(3.0)));
    EXPECT_TRUE(same_bits(cr::atanh(0.5L), invhyp_cr_atanhl(0.5L)));
    EXPECT_TRUE(same_bits(cr::asinh(0.1f), invhyp_cr_asinhf(0.1f)));
    EXPECT_TRUE(same_bits(cr::asinhf(0.1f), invhyp_cr_asinhf(0.1f)));
    EXPECT_TRUE(same_bits(generic_asinh(0.1f), invhyp_cr_asinhf(0.1f)));
    EXPECT_TRUE(same_bits(cr::acosh(3.0f), invhyp_cr_acoshf(3.0f)));
    // The float function, not the double one's result converted, which
    // rounds twice here (0x1.1e0694p+4; MPFR's float is 0x1.1e0696p+4).
    EXPECT_TRUE(same_bits(cr::asinh(0x1.bacb4ap+24f), 0x1.1e0696p+4f));
    EXPECT_FALSE(same_bits(cr::asinh(0x1.bacb4ap+24f), static_cast<float>(cr::asinh(0x1.bacb4ap+24))));
}

TEST(Overloads, TheRoundingArgumentPicksTheFunctionOfThatMode)
{
    const double x = 0.3;
    EXPECT_TRUE(same_bits(cr::asinh(x, cr::rounding::to_nearest), invhyp_cr_asinh_rn(x)));
    EXPECT_TRUE(same_bits(cr::asinh(x, cr::rounding::upward), invhyp_cr_asinh_ru(x)));
    EXPECT_TRUE(same_bits(cr::asinh(x, cr::rounding::downward), invhyp_cr_asinh_rd(x)));
    EXPECT_TRUE(same_bits(cr::asinh(x, cr::rounding::toward_zero), invhyp_cr_asinh_rz(x)));
    EXPECT_TRUE(same_bits(cr::atanh(-0.3L, cr::rounding::toward_zero), invhyp_cr_atanhl_rz(-0.3L)));
    EXPECT_TRUE(same_bits(cr::acosh(2, cr::rounding::upward), invhyp_cr_acosh_ru(2.0)));
    EXPECT_TRUE(same_bits(cr::asinh(0.3f, cr::rounding::upward), invhyp_cr_asinhf_ru(0.3f)));
    EXPECT_TRUE(same_bits(cr::atanh(-0.3f, cr::rounding::downward), invhyp_cr_atanhf_rd(-0.3f)));
    EXPECT_EQ(std::nextafter(cr::asinh(0.3f, cr::rounding::downward), 1.0f), cr::asinh(0.3f, cr::rounding::upward));
    // asinh(0.3) is not a double: upward and downward differ by an ulp.
    EXPECT_EQ(std::nextafter(cr::asinh(x, cr::rounding::downward), 1.0), cr::asinh(x, cr::rounding::upward));
}

TEST(Overloads, TheDocumentedWaysBesideCmathCallInvhyp)
{
    // Qualified: invhyp::cr's, whatever <cmath> declares.
    EXPECT_TRUE(same_bits(invhyp::cr::atanh(0.25L), invhyp_cr_atanhl(0.25L)));
    // A block-scope using-declaration: an unqualified asinh in the block is
    // invhyp::cr's overload set alone, ::asinh and std::asinh hidden.
    using invhyp::cr::asinh;
    double (*const for_double)(double) = asinh;
    long double (*const for_long_double)(long double) = asinh;
    float (*const for_float)(float) = asinh;
    EXPECT_EQ(for_float, static_cast<float (*)(float)>(invhyp::cr::asinh));
    EXPECT_EQ(for_double, static_cast<double (*)(double)>(invhyp::cr::asinh));
    EXPECT_EQ(for_long_double, static_cast<long double (*)(long double)>(invhyp::cr::asinh));
    static_assert(std::is_same_v<decltype(asinh(0.5L)), long double>);
    EXPECT_TRUE(same_bits(asinh(0.5L), invhyp_cr_asinhl(0.5L)));
}
