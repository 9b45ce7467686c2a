// Every function of the library, in the profile this test is built for,
// agrees to the bit with the MPFR model of its recipe on a few thousand
// arguments over its domain.
#include "invhyp/invhyp.hpp"
#include "tools/bits.hpp"
#include "tests/mpfr_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace invhyp;
using testkit::same_bits;

using Model = std::conditional_t<profile == profile_kind::ieee, model::ieee, model::saturating>;

constexpr int samples = 4000;

// Log-uniform magnitudes from 2^min_exp to 2^max_exp with random
// significands; both signs when `signed_values`.
template <class Real>
std::vector<Real> log_uniform(int min_exp, int max_exp, bool signed_values, unsigned seed)
{
    std::mt19937_64 gen(seed);
    std::uniform_int_distribution<int> exponent(min_exp, max_exp);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::vector<Real> xs;
    for (int k = 0; k < samples; ++k) {
        // A significand in [1, 2) with every bit of the type random.
        const Real significand = 1 + std::ldexp(static_cast<Real>(bits(gen) >> 1), -63);
        Real x = std::ldexp(significand, exponent(gen));
        if (signed_values && (bits(gen) & 1)) x = -x;
        xs.push_back(x);
    }
    return xs;
}

// 1 + 2^-k * s for s in [1, 2): arguments just above 1.
template <class Real>
std::vector<Real> just_above_one(int max_k, unsigned seed)
{
    std::vector<Real> xs;
    for (const Real d : log_uniform<Real>(-max_k, 0, false, seed)) xs.push_back(1 + d);
    return xs;
}

// Inside [-1, 1]: log-uniform small magnitudes and 1 - 2^-k * s near +-1.
template <class Real>
std::vector<Real> inside_unit(int min_exp, unsigned seed)
{
    std::vector<Real> xs = log_uniform<Real>(min_exp, -1, true, seed);
    for (const Real d : log_uniform<Real>(min_exp, -2, true, seed + 1)) xs.push_back(std::copysign(1 - std::fabs(d), d));
    return xs;
}

template <class Real, class Function, class ModelFunction>
void expect_model(const std::vector<Real>& xs, Function f, ModelFunction m)
{
    int mismatches = 0;
    for (const Real x : xs) {
        const long double got = f(x);
        const long double want = m(x);
        if (!same_bits(got, want) && ++mismatches <= 5)
            ADD_FAILURE() << "x = " << testkit::hex(x) << ": library " << testkit::hex(got) << ", model "
                          << testkit::hex(want);
    }
    EXPECT_EQ(mismatches, 0) << "of " << xs.size() << " arguments";
}

class Recipe : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model::use_extended_exponent_range(); }
};

TEST_F(Recipe, ArcsinhMatchesModelFromTinyToPastTwoTo512)
{
    expect_model(log_uniform<double>(-70, 620, true, 1), [](double x) { return arcsinh(x); }, Model::arcsinh);
}

TEST_F(Recipe, ArccoshMatchesModelNearOneAndLarge)
{
    std::vector<double> xs = just_above_one<double>(52, 2);
    for (const double x : log_uniform<double>(0, 620, false, 3)) xs.push_back(x);
    expect_model(xs, [](double x) { return arccosh(x); }, Model::arccosh);
}

TEST_F(Recipe, ArctanhMatchesModelInsideTheUnitInterval)
{
    expect_model(inside_unit<double>(-70, 4), [](double x) { return arctanh(x); }, Model::arctanh);
}

TEST_F(Recipe, ArcsinhlMatchesModelOverTheWholeRange)
{
    // Past 2^8192, the square root of LDBL_MAX, x*x overflows.
    expect_model(log_uniform<long double>(-16000, 16383, true, 5), arcsinhl, Model::arcsinhl);
    expect_model(log_uniform<long double>(-70, 70, true, 6), arcsinhl, Model::arcsinhl);
}

TEST_F(Recipe, ArccoshlMatchesModelNearOneAndLarge)
{
    std::vector<long double> xs = just_above_one<long double>(63, 7);
    for (const long double x : log_uniform<long double>(0, 16383, false, 8)) xs.push_back(x);
    expect_model(xs, arccoshl, Model::arccoshl);
}

TEST_F(Recipe, ArctanhlMatchesModelInsideTheUnitInterval)
{
    expect_model(inside_unit<long double>(-70, 9), arctanhl, Model::arctanhl);
}

TEST_F(Recipe, HyperbolicFromExpMatchModelIncludingOverflow)
{
    // Up to 2^14 = 16384, past ln(LDBL_MAX) ~ 11356.5 where expl overflows.
    const std::vector<long double> xs = log_uniform<long double>(-70, 13, true, 10);
    expect_model(xs, sinhl_exp, Model::sinhl_exp);
    expect_model(xs, coshl_exp, Model::coshl_exp);
    expect_model(xs, tanhl_exp, Model::tanhl_exp);
}

}  // namespace
