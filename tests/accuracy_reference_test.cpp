// The fast reference of invhyp_accuracy against MPFR at 256 bits: within
// its relative bound of 2^-90 over every region of each function, the
// awkward ones above all (near 0 and the series' edge, near 1 for acosh
// and +-1 for atanh, the exponential's table cells and its overflow, huge
// arguments, subnormals), and its error figures within their bound of
// MPFR's.
#include "tools/accuracy/families.hpp"
#include "tools/accuracy/measure.hpp"
#include "tools/accuracy/reference.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <random>
#include <vector>

using invhyp::mpfr_value;

namespace {

using namespace invhyp::accuracy;
using fast::kind;

constexpr mpfr_prec_t exact_precision = 256;

using exact_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// |fast - exact| / |exact|, in MPFR.
double relative_error(const fast::scaled& s, exact_function f, long double x)
{
    mpfr_value xv(LDBL_MANT_DIG), exact(exact_precision), ref(exact_precision), lo(exact_precision);
    mpfr_set_ld(xv.get(), x, MPFR_RNDN);
    f(exact.get(), xv.get(), MPFR_RNDN);
    mpfr_set_d(ref.get(), s.m.hi, MPFR_RNDN);
    mpfr_set_d(lo.get(), s.m.lo, MPFR_RNDN);
    mpfr_add(ref.get(), ref.get(), lo.get(), MPFR_RNDN);  // exact at 256 bits
    mpfr_mul_2si(ref.get(), ref.get(), s.e, MPFR_RNDN);
    mpfr_sub(ref.get(), ref.get(), exact.get(), MPFR_RNDN);
    mpfr_div(ref.get(), ref.get(), exact.get(), MPFR_RNDN);
    return std::fabs(mpfr_get_d(ref.get(), MPFR_RNDN));
}

struct Region {
    long double lo;
    long double hi;  // arguments log-uniform in [lo, hi]
};

struct Function {
    kind k;
    exact_function exact;
    const char* name;
    std::vector<Region> regions;
};

const long double one_below = 1 - 0x1p-64L;

std::vector<Function> functions()
{
    return {
        {kind::asinh, mpfr_asinh, "asinh",
         {{LDBL_TRUE_MIN, 0x1p-16000L}, {0x1p-40L, 0x1p-29L}, {0x1p-31L, 0x1p-8L}, {0x1p-10L, 1}, {1, 0x1p31L},
          {0x1p29L, 0x1p100L}, {0x1p499L, 0x1p501L}, {0x1p16000L, LDBL_MAX}}},
        {kind::acosh, mpfr_acosh, "acosh",
         {{1 + 0x1p-63L, 1 + 0x1p-40L}, {1 + 0x1p-40L, 1.01L}, {1.01L, 4}, {4, 0x1p31L}, {0x1p29L, 0x1p100L},
          {0x1p16000L, LDBL_MAX}}},
        {kind::atanh, mpfr_atanh, "atanh",
         {{LDBL_TRUE_MIN, 0x1p-16000L}, {0x1p-40L, 0x1p-29L}, {0x1p-31L, 0.4L}, {0.4L, 0.6L}, {0.6L, one_below},
          {1 - 0x1p-30L, one_below}}},
        {kind::sinh, mpfr_sinh, "sinh",
         {{LDBL_TRUE_MIN, 0x1p-16000L}, {0x1p-40L, 0x1p-29L}, {0x1p-31L, 0x1p-9L}, {0x1p-12L, 0.6L}, {0.4L, 45},
          {35, 11357.25L}, {11356, 0x1p14L}}},
        {kind::cosh, mpfr_cosh, "cosh",
         {{LDBL_TRUE_MIN, 0x1p-16000L}, {0x1p-40L, 0x1p-29L}, {0x1p-31L, 0.6L}, {0.4L, 45}, {35, 11357.25L},
          {11356, 0x1p14L}}},
        {kind::tanh, mpfr_tanh, "tanh",
         {{LDBL_TRUE_MIN, 0x1p-16000L}, {0x1p-40L, 0x1p-29L}, {0x1p-31L, 0.2L}, {0.2L, 0.5L}, {0.3L, 25}, {15, 500},
          {300, LDBL_MAX}}},
    };
}

long double log_uniform(std::mt19937_64& g, Region r)
{
    const long double t = std::ldexp(static_cast<long double>(g() >> 11), -53);
    const long double x = std::exp2(std::log2(r.lo) + (std::log2(r.hi) - std::log2(r.lo)) * t);
    return std::clamp(x, r.lo, r.hi);
}

TEST(AccuracyReference, WithinTwoToMinus90OfMpfrInEveryRegion)
{
    std::mt19937_64 g(12);
    for (const Function& f : functions()) {
        for (const Region& r : f.regions) {
            SCOPED_TRACE(testing::Message() << f.name << " over [" << static_cast<double>(r.lo) << ", "
                                            << static_cast<double>(r.hi) << "]");
            double worst = 0;
            long double worst_at = 0;
            int answered = 0;
            constexpr int n = 3000;
            for (int i = 0; i < n; ++i) {
                long double x = log_uniform(g, r);
                if (f.k != kind::acosh && (i & 1)) x = -x;
                const auto s = fast::evaluate(f.k, x);
                if (!s) continue;
                ++answered;
                const double e = relative_error(*s, f.exact, x);
                if (e > worst) {
                    worst = e;
                    worst_at = x;
                }
            }
            RecordProperty(std::string(f.name) + "_worst_log2_" + std::to_string(&r - f.regions.data()), std::to_string(std::log2(worst)));
            EXPECT_LE(worst, fast::relative_bound) << "at " << static_cast<double>(worst_at) << " (log2 " << std::log2(worst)
                                                   << ")";
            EXPECT_EQ(answered, n) << "every argument of these regions has a fast value";
        }
    }
}

// The build for processors with FMA and the other one: the same bits at
// every argument, so that a run's figures do not depend on the processor.
TEST(AccuracyReference, TheFmaBuildGivesTheSameBits)
{
    if (!fast::has_fma()) GTEST_SKIP() << "no FMA on this processor";
    std::mt19937_64 g(13);
    for (const Function& f : functions()) {
        for (const Region& r : f.regions) {
            SCOPED_TRACE(testing::Message() << f.name << " over [" << static_cast<double>(r.lo) << ", "
                                            << static_cast<double>(r.hi) << "]");
            int differ = 0;
            for (int i = 0; i < 3000; ++i) {
                long double x = log_uniform(g, r);
                if (f.k != kind::acosh && (i & 1)) x = -x;
                const auto a = fast::evaluate_with_fma(f.k, x);
                const auto b = fast::evaluate_without_fma(f.k, x);
                ASSERT_EQ(a.has_value(), b.has_value()) << static_cast<double>(x);
                if (a && (std::bit_cast<std::uint64_t>(a->m.hi) != std::bit_cast<std::uint64_t>(b->m.hi) ||
                          std::bit_cast<std::uint64_t>(a->m.lo) != std::bit_cast<std::uint64_t>(b->m.lo) ||
                          a->e != b->e || a->binade_certain != b->binade_certain) && ++differ == 1)
                    ADD_FAILURE() << "the builds differ at " << static_cast<double>(x);
            }
            EXPECT_EQ(differ, 0);
        }
    }
}

}  // namespace

namespace {

// Every family measured with the fast reference and with MPFR alone: the
// same worst arguments and largest errors (both recomputed by MPFR), the
// same share within half an ulp (figures near 0.5 come from MPFR), and
// means within the fast figures' bound.
TEST(AccuracyReference, FiguresAgreeWithMpfrAloneForEveryFamily)
{
    for (const family& f : families()) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.reference, kind::none);
        family mpfr_only = f;
        mpfr_only.reference = kind::none;
        // The default range, and one reaching past overflow for sinh and
        // cosh, where infinite results are scored.
        std::vector<range> ranges = {f.defaults};
        if (f.name == "sinhl_exp" || f.name == "coshl_exp") ranges.push_back({11356, 11357.5L});
        if (f.name == "sinh" || f.name == "cosh") ranges.push_back({710, 711});
        for (const range r : ranges) {
            const job fast_job{&f, r};
            const job mpfr_job{&mpfr_only, r};
            const settings s{30'000, 3, 2, 0};
            const auto a = measure({&fast_job, 1}, s);
            const auto b = measure({&mpfr_job, 1}, s);
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                SCOPED_TRACE(a[i].build);
                EXPECT_EQ(a[i].max_at, b[i].max_at);
                EXPECT_EQ(a[i].max_ulps, b[i].max_ulps);
                EXPECT_EQ(a[i].within_half, b[i].within_half);
                if (std::isfinite(b[i].mean_ulps))
                    EXPECT_NEAR(a[i].mean_ulps, b[i].mean_ulps, fast::figure_bound(b[i].mean_ulps));
                else
                    EXPECT_EQ(a[i].mean_ulps, b[i].mean_ulps);
            }
        }
    }
}

}  // namespace

namespace {

// Error figures from the fast reference against MPFR's own, for results
// from a fraction of an ulp to 2^40 ulps off (the recipes' figures reach
// 10^11), in both formats: within fast::figure_bound.
TEST(AccuracyReference, ErrorFiguresAgreeWithMpfrsFromAFractionOfAnUlpToTwoTo40)
{
    std::mt19937_64 g(5);
    mpfr_value xv(LDBL_MANT_DIG), exact(128), work(128), y(LDBL_MANT_DIG);
    int compared = 0;
    for (const family& f : families()) {
        SCOPED_TRACE(f.name);
        const draw_plan draw(f, f.defaults, 9);
        for (std::uint64_t k = 0; k < 400; ++k) {
            const long double x = draw(k);
            const auto v = fast::evaluate(f.reference, x);
            ASSERT_TRUE(v.has_value()) << static_cast<double>(x);
            fast::prepared p;
            fast::prepare(*f.result_format, *v, p);
            if (!p.usable) continue;
            mpfr_set_ld(xv.get(), x, MPFR_RNDN);
            const int ternary = f.exact(exact.get(), xv.get(), MPFR_RNDN);
            for (const double off : {0.0, 0.3, 1.0, 3.0, 0x1p20, 0x1p33, 0x1p40}) {
                // The exact value moved by `off` of its ulps, rounded to the format.
                mpfr_set(y.get(), exact.get(), MPFR_RNDN);
                long e = mpfr_get_exp(exact.get());
                if (ternary > 0 && mpfr_cmp_ui_2exp(exact.get(), 1, e - 1) == 0) --e;  // 1 from below
                const long q = ulp_exponent(*f.result_format, e);
                mpfr_t moved;
                mpfr_init2(moved, 128);
                mpfr_set_d(moved, (g() & 1) ? off : -off, MPFR_RNDN);
                mpfr_mul_2si(moved, moved, q, MPFR_RNDN);
                mpfr_add(moved, moved, exact.get(), MPFR_RNDN);
                long double computed = mpfr_get_ld(moved, MPFR_RNDN);
                if (f.result_format == &double_format) computed = static_cast<double>(computed);
                mpfr_clear(moved);
                const double reference = error_ulps(*f.result_format, computed, exact.get(), work.get(), ternary);
                const double figure = fast::error_ulps(p, computed);
                if (figure < 0) continue;  // left to MPFR
                ++compared;
                EXPECT_NEAR(figure, reference, fast::figure_bound(reference)) << static_cast<double>(x) << " off " << off;
            }
        }
    }
    EXPECT_GT(compared, 9 * 400 * 6);
}

}  // namespace
