// The test arguments of each layout at the steps whose values are known
// exactly or to a stated relative offset, and the mirror symmetry of the
// blocks, to the bit.
#include "sweep/test_arguments.hpp"
#include "tools/bits.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace invhyp::sweep;
using invhyp::testkit::same_bits;

TEST(TestArguments, DoubleOnlyExponentsAreExactAtWholeDecades)
{
    for (const argument_form form : {argument_form::powl_of_quotient, argument_form::pow_of_quotient}) {
        SCOPED_TRACE(form == argument_form::powl_of_quotient ? "powl" : "pow");
        EXPECT_EQ(test_argument(form, block::negative, -30).u, -0.001);
        EXPECT_EQ(test_argument(form, block::negative, 0).u, -1.0);
        EXPECT_EQ(test_argument(form, block::positive, 0).u, 1.0);
        EXPECT_EQ(test_argument(form, block::positive, 10).u, 10.0);
        EXPECT_TRUE(same_bits(test_argument(form, block::zero, 0).u, 0.0));
    }
}

TEST(TestArguments, SideBySideFormsTheirExtendedArgumentOnItsOwn)
{
    const test_point wide_first = test_argument(argument_form::quotient_by_ten, block::negative, -30);
    EXPECT_EQ(wide_first.u, -0.001);
    EXPECT_EQ(wide_first.ul, -std::pow(10.0L, -3.0L));  // the exponent is exactly -3
    EXPECT_NE(static_cast<long double>(wide_first.u), wide_first.ul) << "ul is not the widened u";
    const test_point wide_last = test_argument(argument_form::quotient_by_ten, block::positive, 10);
    EXPECT_EQ(wide_last.u, 10.0);
    EXPECT_EQ(wide_last.ul, 10.0L);

    // The double exponent 10 * (double nearest 0.1) = 1 + 5.55e-17 makes u
    // the double next above 10; the extended exponent is exactly 1.
    const test_point plain_last = test_argument(argument_form::product_with_tenth, block::positive, 10);
    EXPECT_EQ(plain_last.u, std::nextafter(10.0, 11.0));
    EXPECT_EQ(plain_last.ul, 10.0L);
    const test_point plain_first = test_argument(argument_form::product_with_tenth, block::negative, -30);
    EXPECT_EQ(plain_first.ul, -std::pow(10.0L, -3.0L));

    for (const argument_form form : {argument_form::quotient_by_ten, argument_form::product_with_tenth}) {
        const test_point one = test_argument(form, block::positive, 0);
        EXPECT_EQ(one.u, 1.0);
        EXPECT_EQ(one.ul, 1.0L);
        const test_point zero = test_argument(form, block::zero, 0);
        EXPECT_TRUE(same_bits(zero.u, 0.0));
        EXPECT_TRUE(same_bits(zero.ul, 0.0L));
    }
}

TEST(TestArguments, NegativeBlockMirrorsThePositiveOneExactly)
{
    for (std::int16_t i = first_step; i <= last_step; ++i) {
        SCOPED_TRACE(i);
        for (const argument_form form : {argument_form::powl_of_quotient, argument_form::pow_of_quotient})
            EXPECT_TRUE(same_bits(test_argument(form, block::negative, i).u, -test_argument(form, block::positive, i).u));
        for (const argument_form form : {argument_form::quotient_by_ten, argument_form::product_with_tenth}) {
            const test_point n = test_argument(form, block::negative, i);
            const test_point p = test_argument(form, block::positive, i);
            EXPECT_TRUE(same_bits(n.u, -p.u));
            EXPECT_TRUE(same_bits(n.ul, -p.ul));
        }
    }
}

TEST(TestArguments, ExtendedOnlyBlocksUseTheirOwnTenth)
{
    // Negative block: the extended nearest 0.1 gives exponents of exactly
    // -3, 0 and 1 at these steps.
    EXPECT_EQ(test_argument(argument_form::tenth_per_block, block::negative, -30).ul, -std::pow(10.0L, -3.0L));
    EXPECT_EQ(test_argument(argument_form::tenth_per_block, block::negative, 0).ul, -1.0L);
    EXPECT_EQ(test_argument(argument_form::tenth_per_block, block::negative, 10).ul, -10.0L);
    EXPECT_TRUE(same_bits(test_argument(argument_form::tenth_per_block, block::zero, 0).ul, 0.0L));
    // Positive block: the double nearest 0.1 moves u by a relative
    // -3.83e-16 at i = -30 and 1.28e-16 at i = 10, and not at all at i = 0.
    EXPECT_EQ(test_argument(argument_form::tenth_per_block, block::positive, 0).ul, 1.0L);
    const long double first = test_argument(argument_form::tenth_per_block, block::positive, -30).ul;
    const long double last = test_argument(argument_form::tenth_per_block, block::positive, 10).ul;
    EXPECT_NEAR((first - 0.001L) / 0.001L, -3.83e-16L, 0.01e-16L);
    EXPECT_NEAR((last - 10.0L) / 10.0L, 1.28e-16L, 0.01e-16L);
}

}  // namespace
