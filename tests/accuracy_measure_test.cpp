// The accuracy measure proven on functions whose error is known: a
// correctly rounded function measures at most half an ulp, a function off
// by exactly k ulps measures k, the naive arcsinh's loss near zero shows
// where it must, and the figures do not depend on the thread count.
#include "invhyp/function_table.hpp"
#include "tools/accuracy/families.hpp"
#include "tools/accuracy/measure.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

using invhyp::mpfr_value;

namespace {

using namespace invhyp::accuracy;

constexpr std::uint64_t samples = 20000;

row_result measure_one(const family& f, range r, unsigned threads = 2, std::uint64_t seed = 7)
{
    const job j{&f, r};
    const std::vector<row_result> rows = measure({&j, 1}, {samples, seed, threads});
    EXPECT_EQ(rows.size(), f.candidates.size());
    return rows.front();
}

family one_candidate(const char* name, const format& fmt, exact_function exact, candidate_function c)
{
    return {name, &fmt, exact, false, false, {LDBL_TRUE_MIN, LDBL_MAX}, {1, 2}, {{name, "test", c}}};
}

// MPFR's own asinh, correctly rounded to double.
long double mpfr_asinh_to_double(long double x)
{
    thread_local mpfr_value v(DBL_MANT_DIG);
    mpfr_set_d(v.get(), static_cast<double>(x), MPFR_RNDN);
    mpfr_asinh(v.get(), v.get(), MPFR_RNDN);
    return mpfr_get_d(v.get(), MPFR_RNDN);
}

TEST(AccuracyMeasure, CorrectlyRoundedFunctionsMeasureAtMostHalfAnUlp)
{
    const family cases[] = {
        one_candidate("sqrt", double_format, mpfr_sqrt, [](long double x) -> long double { return std::sqrt(static_cast<double>(x)); }),
        one_candidate("sqrtl", extended_format, mpfr_sqrt, [](long double x) { return std::sqrt(x); }),
        one_candidate("mpfr asinh", double_format, mpfr_asinh, mpfr_asinh_to_double),
    };
    for (const family& f : cases) {
        SCOPED_TRACE(f.name);
        const row_result r = measure_one(f, {0x1p-30L, 0x1p30L});
        EXPECT_EQ(r.samples, samples);
        EXPECT_LE(r.max_ulps, 0.5 + 1e-12);
        EXPECT_EQ(r.within_half, 1.0);
        // A correctly rounded result's error is spread evenly over half an
        // ulp either side, so its mean is near a quarter.
        EXPECT_NEAR(r.mean_ulps, 0.25, 0.02);
    }
}

// x moved k ulps up, against the identity: exactly k ulps of error while
// x + k ulps stays in x's binade (the range below keeps it there).
template <int K>
long double up_double(long double x)
{
    double y = static_cast<double>(x);
    for (int i = 0; i < K; ++i) y = std::nextafter(y, INFINITY);
    return y;
}
template <int K>
long double up_extended(long double x)
{
    for (int i = 0; i < K; ++i) x = std::nextafter(x, static_cast<long double>(INFINITY));
    return x;
}

TEST(AccuracyMeasure, AFunctionOffByKUlpsMeasuresK)
{
    struct Case {
        int k;
        const format* fmt;
        candidate_function f;
    };
    const Case cases[] = {
        {0, &double_format, up_double<0>},   {1, &double_format, up_double<1>},
        {3, &double_format, up_double<3>},   {1, &extended_format, up_extended<1>},
        {5, &extended_format, up_extended<5>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << " ulps, " << c.fmt->name);
        const family f = one_candidate("identity", *c.fmt, mpfr_set, c.f);
        const row_result r = measure_one(f, {1.0L, 1.5L});
        EXPECT_EQ(r.max_ulps, c.k);
        EXPECT_EQ(r.mean_ulps, c.k);
        EXPECT_EQ(r.within_half, c.k == 0 ? 1.0 : 0.0);
    }
}

// The naive arcsinh takes log(|x| + sqrt(x*x + 1)): near 0 the logarithm's
// argument is 1 + x, whose rounding error is fixed in absolute terms while
// the result shrinks with x, so the error in ulps grows as |x| falls,
// about tenfold per decade of x.  The C library's asinh does not.
TEST(AccuracyMeasure, NaiveArcsinhLosesMoreUlpsAsXShrinks)
{
    const family& arcsinh = *find_family("arcsinh");
    double previous_ieee = 0;
    double previous_saturating = 0;
    for (const long double lo : {0x1p-14L, 0x1p-24L, 0x1p-34L}) {
        SCOPED_TRACE(testing::Message() << "|x| from " << static_cast<double>(lo));
        const job j{&arcsinh, {lo, 2 * lo}};
        const std::vector<row_result> rows = measure({&j, 1}, {samples, 1, 2});
        const auto row = [&](const char* build) {
            for (const row_result& r : rows)
                if (r.build == build) return r;
            ADD_FAILURE() << "no row " << build;
            return row_result{};
        };
        const double ieee = row("ieee").mean_ulps;
        const double saturating = row("saturating").mean_ulps;
        EXPECT_GT(ieee, 300 * previous_ieee);  // ten binades of x: about 2^10
        EXPECT_GT(saturating, 300 * previous_saturating);
        EXPECT_LT(row("C library").max_ulps, 2);  // the C library's asinh
        EXPECT_LE(row("cr").max_ulps, 0.5);       // the correctly rounded family's
        EXPECT_EQ(row("cr").within_half, 1.0);
        previous_ieee = ieee;
        previous_saturating = saturating;
    }
    EXPECT_GT(previous_ieee, 1e6);
}

TEST(AccuracyMeasure, FiguresDoNotDependOnTheThreadCount)
{
    const family& f = *find_family("arccoshl");
    const job j{&f, f.defaults};
    const auto one = measure({&j, 1}, {samples, 3, 1});
    const auto three = measure({&j, 1}, {samples, 3, 3});
    ASSERT_EQ(one.size(), three.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].max_ulps, three[i].max_ulps);
        EXPECT_EQ(one[i].max_at, three[i].max_at);
        EXPECT_EQ(one[i].mean_ulps, three[i].mean_ulps);
        EXPECT_EQ(one[i].within_half, three[i].within_half);
    }
    // A different seed draws other arguments.
    EXPECT_NE(measure({&j, 1}, {samples, 4, 1})[0].mean_ulps, one[0].mean_ulps);
}

// Arguments lie in the range, in the family's format, with both signs where
// the family has them, and are spread evenly over the binades: of |x|, and
// for arccosh half of them over the binades of x - 1.
TEST(AccuracyMeasure, ArgumentsAreLogUniformInsideTheRange)
{
    for (const char* name : {"arcsinh", "arccosh", "arctanhl", "arccoshl"}) {
        SCOPED_TRACE(name);
        const family& f = *find_family(name);
        const range r = f.defaults;
        const long double lo2 = std::log2(r.lo);
        const long double hi2 = std::log2(r.hi);
        // The geometric middle of the range of x - 1, for arccosh.
        const long double offset_middle = std::sqrt((r.lo - 1) * (r.hi - 1));
        int negative = 0;
        int lower_half = 0;  // log2|x| below the middle of the range
        int offset_lower_half = 0;
        constexpr int n = 20000;
        for (std::uint64_t k = 0; k < n; ++k) {
            const long double x = draw_argument(f, r, 11, k);
            const long double a = std::fabs(x);
            ASSERT_GE(a, r.lo);
            ASSERT_LE(a, r.hi);
            if (f.result_format == &double_format) {
                ASSERT_EQ(static_cast<long double>(static_cast<double>(x)), x);
            }
            negative += x < 0;
            lower_half += std::log2(a) < (lo2 + hi2) / 2;
            offset_lower_half += f.near_one && a - 1 < offset_middle;
        }
        if (f.both_signs)
            EXPECT_NEAR(negative, n / 2, n / 50);
        else
            EXPECT_EQ(negative, 0);
        if (f.near_one) {
            // Half of them log-uniform in x - 1, of which half below its
            // middle; the half log-uniform in x puts almost none there.
            EXPECT_NEAR(offset_lower_half, n / 4, n / 50);
            EXPECT_GT(lower_half, n / 2 + n / 10);
        } else {
            EXPECT_NEAR(lower_half, n / 2, n / 50);
        }
    }
}

}  // namespace

namespace {

// A bin holds low < e <= high: sixteenths of an ulp up to 4 ulps (the first
// eight are the errors within half an ulp), then doubling up to 2^63, then
// everything above; a bound itself falls in the bin below it.
TEST(AccuracyHistogram, EveryErrorFallsInTheBinWhoseBoundsHoldIt)
{
    struct Case {
        double ulps;
        std::size_t bin;
    };
    const Case cases[] = {
        {0, 0},          {0x1p-70, 0},  {0.0625, 0},  {std::nextafter(0.0625, 1.0), 1}, {0.5, 7},
        {0.5 + 0x1p-50, 8}, {3.9375, 62}, {4, 63},      {std::nextafter(4.0, 5.0), 64},   {8, 64},
        {8 + 0x1p-49, 65}, {0x1p40, 101}, {0x1p63, 124}, {std::nextafter(0x1p63, INFINITY), 125},
        {INFINITY, 125},  {NAN, 125},
    };
    for (const Case& c : cases) EXPECT_EQ(histogram_bin(c.ulps), c.bin) << c.ulps;
    EXPECT_EQ(histogram_bins, 126u);

    // At random, the bounds included: multiples of 1/16, powers of two and
    // their neighbours.
    std::mt19937_64 g(3);
    for (int i = 0; i < 100000; ++i) {
        const int exponent = static_cast<int>(g() % 72) - 8;
        double e = std::ldexp(1.0, exponent);
        switch (g() % 4) {
        case 0: e *= 1 + static_cast<double>(g() >> 12) * 0x1p-52; break;
        case 1: e = std::nextafter(e, 0.0); break;
        case 2: e = static_cast<double>(g() % 65) / 16; break;
        default: break;
        }
        const std::size_t k = histogram_bin(e);
        ASSERT_LT(k, histogram_bins);
        EXPECT_TRUE((e > histogram_low(k) || (k == 0 && e == 0)) && e <= histogram_high(k))
            << e << " in bin " << k << " (" << histogram_low(k) << ", " << histogram_high(k) << "]";
    }
}

// A result of infinity is right where the exact value rounds to infinity:
// from the argument after the last one whose cosh and sinh are finite in
// the extended format.  MPFR rounding to 64 bits under the extended
// format's exponent limit says where that is.
TEST(AccuracyMeasure, InfinityWhereTheExactValueRoundsToInfinityScoresZero)
{
    const long double last_finite = invhyp::functions::exp_finite_max;
    const long double first_infinite = std::nextafter(last_finite, static_cast<long double>(INFINITY));
    {
        const mpfr_exp_t emax = mpfr_get_emax();
        mpfr_set_emax(LDBL_MAX_EXP);
        mpfr_value x(LDBL_MANT_DIG);
        mpfr_value y(LDBL_MANT_DIG);
        for (const auto f : {mpfr_cosh, mpfr_sinh}) {
            mpfr_set_ld(x.get(), last_finite, MPFR_RNDN);
            f(y.get(), x.get(), MPFR_RNDN);
            EXPECT_FALSE(mpfr_inf_p(y.get()));
            mpfr_set_ld(x.get(), first_infinite, MPFR_RNDN);
            f(y.get(), x.get(), MPFR_RNDN);
            EXPECT_TRUE(mpfr_inf_p(y.get()));
        }
        mpfr_set_emax(emax);
    }
    const candidate_function odd = [](long double x) { return std::copysign(static_cast<long double>(INFINITY), x); };
    const candidate_function even = [](long double) { return static_cast<long double>(INFINITY); };
    struct Case {
        exact_function exact;
        candidate_function infinite;
        range r;
        double max_ulps;
    };
    const Case cases[] = {
        {mpfr_cosh, even, {first_infinite, 0x1p14L}, 0},
        {mpfr_sinh, odd, {first_infinite, 0x1p14L}, 0},
        {mpfr_cosh, even, {last_finite, last_finite}, INFINITY},  // the exact value is finite there
        {mpfr_sinh, even, {first_infinite, 0x1p14L}, INFINITY},   // +infinity for a negative argument
        {mpfr_sinh, odd, {1, 2}, INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.r.lo) << " max " << c.max_ulps);
        family f = one_candidate("infinite", extended_format, c.exact, c.infinite);
        f.both_signs = true;  // -infinity for sinh of a negative argument
        const row_result r = measure_one(f, c.r);
        EXPECT_EQ(r.max_ulps, c.max_ulps);
    }
}

// The ieee profile's double functions measured again after rounding their
// long double result to double: each such row is the row above it rounded
// to nearest.
TEST(AccuracyMeasure, IeeeRowsStoredAsDoubleAreTheIeeeResultsRoundedToDouble)
{
    for (const char* name : {"arcsinh", "arccosh", "arctanh"}) {
        SCOPED_TRACE(name);
        const family& f = *find_family(name);
        ASSERT_EQ(f.candidates.at(0).build, "ieee");
        ASSERT_EQ(f.candidates.at(1).build, "ieee/dbl");
        mpfr_value v(LDBL_MANT_DIG);
        int differ = 0;
        for (std::uint64_t k = 0; k < 2000; ++k) {
            const long double x = draw_argument(f, f.defaults, 5, k);
            mpfr_set_ld(v.get(), f.candidates[0].evaluate(x), MPFR_RNDN);
            const long double stored = f.candidates[1].evaluate(x);
            ASSERT_EQ(stored, static_cast<long double>(mpfr_get_d(v.get(), MPFR_RNDN))) << static_cast<double>(x);
            differ += stored != f.candidates[0].evaluate(x);
        }
        EXPECT_GT(differ, 1000) << "the ieee results are wider than double";
    }
}

}  // namespace

namespace {

// An identity off by a narrow peak of error: 2^20 ulps at the centre,
// falling linearly to 0 at 2^-12 from it.  Samples over [1, 2] land on its
// slopes a few times; the search has to climb to its top.
constexpr long double peak_centre = 0x1.6a09e667f3bcdp+0L;
long double peaked_identity(long double x)
{
    const double y = static_cast<double>(x);
    const long double slope = std::max(0.0L, 1 - std::fabs(x - peak_centre) * 0x1p12L);
    const double ulps = std::floor(static_cast<double>(slope * 0x1p20L));  // a whole number of ulps
    return y + ulps * 0x1p-52;  // exact: y is in [1, 2), the sum stays a double below 2
}

TEST(AccuracySearch, ClimbsToTheTopOfANarrowPeakThatSamplingOnlyGrazes)
{
    const family f = one_candidate("peak", double_format, mpfr_set, peaked_identity);
    const job j{&f, {1.0L, 1.9L}};
    const settings sampled{samples, 7, 2, 0};
    const settings searched{samples, 7, 2, 200'000};
    const auto before = measure({&j, 1}, sampled);
    const auto after = measure({&j, 1}, searched);
    EXPECT_LT(before[0].max_ulps, 0.999 * 0x1p20);
    EXPECT_GE(after[0].max_ulps, 0.999 * 0x1p20) << static_cast<double>(after[0].max_at);
    EXPECT_NEAR(static_cast<double>(after[0].max_at), static_cast<double>(peak_centre), 0x1p-20);
    // The samples' own figures do not change.
    EXPECT_EQ(after[0].mean_ulps, before[0].mean_ulps);
    EXPECT_EQ(after[0].within_half, before[0].within_half);
    // The same search gives the same maximum, whatever the thread count.
    const auto again = measure({&j, 1}, {samples, 7, 5, 200'000});
    EXPECT_EQ(again[0].max_ulps, after[0].max_ulps);
    EXPECT_EQ(again[0].max_at, after[0].max_at);
}

// An identity off by 2^10 ulps in a sliver next to the top of its range
// (from 2^-30 to 2^-40 below it), as sinh and cosh are off most next to
// their overflow: the samples never land there, nor does a search around
// their worst arguments, which are anywhere (and reaches the top itself
// only where a window is cut at it); the search's arguments near the top of
// the range find it.
constexpr long double top_of_range = 1.875L;
constexpr long double sliver = top_of_range - 0x1p-30L;
constexpr long double sliver_end = top_of_range - 0x1p-40L;
long double off_next_to_the_top(long double x)
{
    const double y = static_cast<double>(x);
    return x >= sliver && x < sliver_end ? y + 0x1p10 * 0x1p-52 : y;  // exact: y is in [1, 2), the sum stays below 2
}

TEST(AccuracySearch, FindsErrorsInASliverAtTheTopOfTheRange)
{
    const family f = one_candidate("top", double_format, mpfr_set, off_next_to_the_top);
    const job j{&f, {1.0L, top_of_range}};
    const auto before = measure({&j, 1}, {samples, 7, 2, 0});
    const auto after = measure({&j, 1}, {samples, 7, 2, 200'000});
    EXPECT_EQ(before[0].max_ulps, 0);
    EXPECT_EQ(after[0].max_ulps, 0x1p10);
    EXPECT_GE(after[0].max_at, sliver);
    EXPECT_LT(after[0].max_at, sliver_end);
}

// A run cut into shards, measured apart in any order and folded, gives the
// figures of the whole run; with the search too.
TEST(AccuracyShards, ShardsFoldIntoTheWholeRun)
{
    const family& f = *find_family("arccoshl");
    const family& g = *find_family("arctanh");
    const job jobs[] = {{&f, f.defaults}, {&g, g.defaults}};
    for (const std::uint64_t search : {0u, 20'000u}) {
        SCOPED_TRACE(search);
        const settings s{20'000, 9, 3, search};
        const auto whole = measure(jobs, s);
        std::vector<unit_result> units;
        auto distributions = empty_distributions(jobs, s);
        for (const unsigned k : {3u, 1u, 2u}) {
            auto part = measure_units(jobs, s, {k, 3});
            EXPECT_FALSE(part.units.empty());
            units.insert(units.end(), part.units.begin(), part.units.end());
            for (std::size_t j = 0; j < distributions.size(); ++j)
                for (std::size_t r = 0; r < distributions[j].size(); ++r) distributions[j][r].fold(part.distributions[j][r]);
        }
        const auto merged = fold_units(jobs, s, units, distributions);
        ASSERT_EQ(merged.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(merged[i].max_ulps, whole[i].max_ulps);
            EXPECT_EQ(merged[i].max_at, whole[i].max_at);
            EXPECT_EQ(merged[i].mean_ulps, whole[i].mean_ulps);
            EXPECT_EQ(merged[i].within_half, whole[i].within_half);
            EXPECT_EQ(merged[i].distribution.counts, whole[i].distribution.counts);
            for (std::size_t b = 0; b < whole[i].distribution.by_x.size(); ++b) {
                EXPECT_EQ(merged[i].distribution.by_x[b].ulps, whole[i].distribution.by_x[b].ulps);
                EXPECT_EQ(merged[i].distribution.by_x[b].x, whole[i].distribution.by_x[b].x);
            }
        }
        // A shard missing is not the run.
        units.pop_back();
        EXPECT_THROW(fold_units(jobs, s, units, distributions), std::runtime_error);
    }
}

}  // namespace
