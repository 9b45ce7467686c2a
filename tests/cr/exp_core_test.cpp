// The exponential core (cr/exp_core.hpp) measured against MPFR on
// double-double arguments aimed at its worst: the ends of the reduction's
// intervals (|r| near tau, where the truncation is largest), the table's
// ends (index 0 and 255, the scale changing), |x| near 0, near log of the
// largest double (709.78) and of the least subnormal (-745.13), the range's
// ends (+-746) and random ones.  Its error relative to exp(x) must stay
// within the bound its Method derives, in both variants of the arithmetic,
// and hi and lo within their stated ranges.  The bound is proven there;
// this confirms that the code is the code the proof describes (a wrong
// coefficient or table entry, a dropped term shows up far above it).
#include "cr/detail.hpp"
#include "cr/exp_core.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace invhyp::cr::detail;

exp_value first_no_fma(double xh, double xl) { return exp_first<without_fma>(xh, xl); }
[[gnu::target("fma")]] exp_value first_fma(double xh, double xl) { return exp_first<with_fma>(xh, xl); }
exp_value second_no_fma(double xh, double xl) { return exp_second<without_fma>(xh, xl); }
[[gnu::target("fma")]] exp_value second_fma(double xh, double xl) { return exp_second<with_fma>(xh, xl); }

struct measured {
    double worst = 0.0;  // largest |2^scale (hi + lo) - exp(x)| / exp(x), relative
    double worst_x = 0.0;
    double low = 0.0;  // largest |lo| / hi
    double hi_min = 4.0;
    double hi_max = 0.0;
};

// The kinds of argument, each a quarter or less of the samples.
enum class aim { interval_end, table_end, near_zero, near_limits, random };

constexpr double log_2_256 = 0x1.62e42fefa39efp-9;  // log(2)/256, within 2^-62 relative: to aim only

template <class Core>
measured measure(Core core, int samples)
{
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int k_max = static_cast<int>(exp_core_max / log_2_256) - 1;
    mpfr_t x, y, sum, err;
    mpfr_inits2(256, x, y, sum, err, static_cast<mpfr_ptr>(nullptr));
    measured m;
    for (int n = 0; n < samples; ++n) {
        const auto kind = static_cast<aim>(n % 5);
        const double sign = random() % 2 == 0 ? 1.0 : -1.0;
        double xh = 0.0;
        if (kind == aim::interval_end || kind == aim::table_end) {
            // k + 1/2 (or - 1/2) steps, just inside: |r| within 2^-30 of its largest.
            int k = static_cast<int>(sign) * static_cast<int>(random() % static_cast<unsigned>(k_max - 512));
            if (kind == aim::table_end) k = (k & ~255) + (random() % 2 == 0 ? 0 : 255);  // index 0 or 255
            const double half = random() % 2 == 0 ? 0.5 : -0.5;
            xh = (k + half * (1.0 - std::exp2(-30.0 * unit(random)))) * log_2_256;
        } else if (kind == aim::near_zero) {
            xh = sign * std::exp2(-60.0 + 59.0 * unit(random));
        } else if (kind == aim::near_limits) {
            const double limits[] = {0x1.62e42fefa39efp+9, -0x1.74910d52d3051p+9, exp_core_max, -exp_core_max};
            const double limit = limits[random() % 4];
            xh = limit - std::copysign(std::exp2(-40.0 + 40.0 * unit(random)), limit) * (unit(random) - 0.1);
            if (std::fabs(xh) > exp_core_max) xh = std::copysign(exp_core_max, xh);
        } else {
            xh = sign * exp_core_max * unit(random);
        }
        const double xl = random() % 4 == 0 ? 0.0 : (2.0 * unit(random) - 1.0) * 0x1p-52 * std::fabs(xh);
        const exp_value r = core(xh, xl);
        mpfr_set_d(x, xh, MPFR_RNDN);
        mpfr_add_d(x, x, xl, MPFR_RNDN);  // exact at 256 bits
        mpfr_exp(y, x, MPFR_RNDN);
        mpfr_set_d(sum, r.hi, MPFR_RNDN);
        mpfr_add_d(sum, sum, r.lo, MPFR_RNDN);
        mpfr_mul_2si(sum, sum, r.scale, MPFR_RNDN);
        mpfr_sub(err, sum, y, MPFR_RNDN);
        mpfr_div(err, err, y, MPFR_RNDN);
        const double relative = std::fabs(mpfr_get_d(err, MPFR_RNDN));
        if (relative > m.worst) {
            m.worst = relative;
            m.worst_x = xh;
        }
        m.low = std::fmax(m.low, std::fabs(r.lo) / r.hi);
        m.hi_min = std::fmin(m.hi_min, r.hi);
        m.hi_max = std::fmax(m.hi_max, r.hi);
    }
    mpfr_clears(x, y, sum, err, static_cast<mpfr_ptr>(nullptr));
    return m;
}

constexpr int samples = INVHYP_CR_SAMPLES * 10;

// The error within bound, |lo| within low hi, hi within its range.
void expect_within(const char* what, const measured& m, double bound, double low)
{
    std::printf("%s: largest error 2^%.3f (bound 2^%.3f, ratio %.3f) at x = %a; |lo|/hi <= %a, hi in [%.6f, "
                "%.6f]\n",
                what, std::log2(m.worst), std::log2(bound), m.worst / bound, m.worst_x, m.low, m.hi_min, m.hi_max);
    EXPECT_LE(m.worst, bound) << what;
    EXPECT_LE(m.low, low) << what;
    EXPECT_GE(m.hi_min, 0.9986) << what;
    EXPECT_LE(m.hi_max, 1.998) << what;
}

TEST(ExpFirst, ErrorWithinItsBound)
{
    expect_within("exp_first without FMA", measure(first_no_fma, samples), exp_first_bound<without_fma>,
                  exp_first_low);
    if (fma_supported())
        expect_within("exp_first with FMA", measure(first_fma, samples), exp_first_bound<with_fma>, exp_first_low);
}

TEST(ExpSecond, ErrorWithinItsBound)
{
    expect_within("exp_second without FMA", measure(second_no_fma, samples), exp_second_bound<without_fma>,
                  exp_second_low);
    if (fma_supported())
        expect_within("exp_second with FMA", measure(second_fma, samples), exp_second_bound<with_fma>, exp_second_low);
}

}  // namespace
