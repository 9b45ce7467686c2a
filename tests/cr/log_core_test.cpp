// The log cores (cr/log_core.hpp) measured against MPFR on random
// double-double arguments: their error, relative to the exact logarithm,
// must stay within the bounds their Method derives (2.809 2^-71 for
// log_core, 1.562 2^-71 for log_core_from_2 with E >= 1, log_first_bound
// for the first step's log_first in each variant), and the magnitude they
// return within its stated range (for log_first, hi within 2^-9.99 of the
// result, which bounds its low part as its callers' radii assume).  The bounds are proven
// there; this confirms the code is the code the proof describes (a wrong
// coefficient, a dropped term or a table entry off by an ulp shows up as
// an error far above the bound), in both variants of the arithmetic.
#include "cr/detail.hpp"
#include "cr/log_core.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

using namespace invhyp::cr::detail;

log_value core_no_fma(double zh, double zl) { return log_core<without_fma, true>(zh, zl, 0); }
[[gnu::target("fma")]] log_value core_fma(double zh, double zl) { return log_core<with_fma, true>(zh, zl, 0); }
log_value from_2_no_fma(double zh, double zl) { return log_core_from_2<without_fma, true>(zh, zl, 0, -0.0); }
[[gnu::target("fma")]] log_value from_2_fma(double zh, double zl) { return log_core_from_2<with_fma, true>(zh, zl, 0, -0.0); }
// log_first's hi + lo, with hi for the magnitude.
log_value first_no_fma(double zh, double zl)
{
    const log_estimate y = log_first<without_fma, true>(zh, zl, 0, -0.0);
    return {y.hi, y.lo, 0.0, y.hi};
}
[[gnu::target("fma")]] log_value first_fma(double zh, double zl)
{
    const log_estimate y = log_first<with_fma, true>(zh, zl, 0, -0.0);
    return {y.hi, y.lo, 0.0, y.hi};
}

struct measured {
    double worst;          // largest |hi + mid + low - y| / |y|, in units of 2^-71
    double magnitude_low;  // smallest magnitude / |y|
    double magnitude_high;
};

// Random z = zh + zl >= 1: zh log-uniform in [1, 2^60) or near 1 (with
// z - 1 >= 2^-26, as the callers guarantee), or from 2 - 2^-9 on for
// log_core_from_2; |zl| <= 2^-51 zh.
template <class Core>
measured measure(Core core, bool from_2, int samples)
{
    std::mt19937_64 random(from_2 ? 7 : 11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    mpfr_t z, y, sum, err;
    mpfr_inits2(256, z, y, sum, err, static_cast<mpfr_ptr>(nullptr));
    measured m{0.0, 2.0, 0.0};
    for (int i = 0; i < samples; ++i) {
        double zh;
        const int kind = static_cast<int>(random() % 4);
        if (from_2)
            zh = kind == 0 ? 2.0 - 0x1p-9 + unit(random) * 0x1p-6 : std::exp2((1.0 - 0x1p-8) + 59.0 * unit(random));
        else if (kind == 0)
            zh = 1.0 + std::exp2(-26.0 + 17.0 * unit(random));  // j = 0 and its neighbours
        else if (kind == 1)
            zh = 1.0 + unit(random);
        else
            zh = std::exp2(60.0 * unit(random));
        if (zh < 1.0 + 0x1p-26) zh = 1.0 + 0x1p-26;
        const double zl = (2.0 * unit(random) - 1.0) * 0x1p-51 * zh;
        const log_value r = core(zh, zl);
        mpfr_set_d(z, zh, MPFR_RNDN);
        mpfr_add_d(z, z, zl, MPFR_RNDN);  // exact at 256 bits
        mpfr_log(y, z, MPFR_RNDN);
        mpfr_set_d(sum, r.hi, MPFR_RNDN);
        mpfr_add_d(sum, sum, r.mid, MPFR_RNDN);
        mpfr_add_d(sum, sum, r.low, MPFR_RNDN);
        mpfr_sub(err, sum, y, MPFR_RNDN);
        mpfr_div(err, err, y, MPFR_RNDN);
        const double relative = std::fabs(mpfr_get_d(err, MPFR_RNDN)) * 0x1p71;
        if (relative > m.worst) m.worst = relative;
        const double ratio = r.magnitude / mpfr_get_d(y, MPFR_RNDN);
        if (ratio < m.magnitude_low) m.magnitude_low = ratio;
        if (ratio > m.magnitude_high) m.magnitude_high = ratio;
    }
    mpfr_clears(z, y, sum, err, static_cast<mpfr_ptr>(nullptr));
    return m;
}

constexpr int samples = INVHYP_CR_SAMPLES * 4;

void expect_within(const char* what, const measured& m, double bound)
{
    std::printf("%s: largest error %.3f 2^-71 (bound %.3f), magnitude / y in [%.12f, %.12f]\n", what, m.worst, bound,
                m.magnitude_low, m.magnitude_high);
    EXPECT_LE(m.worst, bound) << what;
    EXPECT_GE(m.magnitude_low, 1.0 - 0x1p-24) << what;
    EXPECT_LE(m.magnitude_high, 1.0 + 0x1p-9) << what;
}

TEST(LogCore, ErrorWithinItsBound)
{
    expect_within("log_core without FMA", measure(core_no_fma, false, samples), 2.809);
    if (fma_supported()) expect_within("log_core with FMA", measure(core_fma, false, samples), 2.809);
}

TEST(LogFirst, ErrorAndLowPartWithinTheirBounds)
{
    const auto expect = [](const char* what, const measured& m, double bound) {
        std::printf("%s: largest error %.3f 2^-71 (bound %.3f), hi / y in [%.12f, %.12f]\n", what, m.worst,
                    bound * 0x1p71, m.magnitude_low, m.magnitude_high);
        EXPECT_LE(m.worst, bound * 0x1p71) << what;
        EXPECT_GE(m.magnitude_low, 1.0 - log_first_low) << what;
        EXPECT_LE(m.magnitude_high, 1.0 + log_first_low) << what;
    };
    expect("log_first without FMA", measure(first_no_fma, false, samples), log_first_bound<without_fma>);
    if (fma_supported()) expect("log_first with FMA", measure(first_fma, false, samples), log_first_bound<with_fma>);
}

TEST(LogCoreFrom2, ErrorWithinItsBound)
{
    expect_within("log_core_from_2 without FMA", measure(from_2_no_fma, true, samples), 1.562);
    if (fma_supported()) expect_within("log_core_from_2 with FMA", measure(from_2_fma, true, samples), 1.562);
}

}  // namespace
