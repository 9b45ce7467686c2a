// The float functions' logarithm (cr/log_core_single.hpp) measured against
// MPFR on random double-double arguments z = zh + zl > 1: its error must
// stay within the bound its Method derives, 44.9u log(z) for zh < 1 + 2^-9
// (E = j = 0) and 6.1u log(z) + 2^-56.58 otherwise (u = 2^-53), in both
// variants of the arithmetic.  The bound is proven there; this confirms the
// code is the code the proof describes (a wrong coefficient, a dropped term
// or a table entry off by an ulp shows up far above the bound).
#include "cr/detail.hpp"
#include "cr/log_core_single.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace invhyp::cr::detail;
using invhyp::mpfr_value;

double log_no_fma(double zh, double zl) { return single_log<without_fma, true>(zh, zl, -0.0); }
[[gnu::target("fma")]] double log_fma(double zh, double zl) { return single_log<with_fma, true>(zh, zl, -0.0); }

constexpr double u = 0x1p-53;

// The largest error over random arguments as a share of the bound, and the
// largest relative error in units of u, near 1 (E = j = 0) and elsewhere.
struct measured {
    double worst_share;
    double near_one;
    double elsewhere;
};

template <class Log>
measured measure(Log log_of, int samples)
{
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    mpfr_value z(256), y(256), error(256);
    measured m{0.0, 0.0, 0.0};
    for (int i = 0; i < samples; ++i) {
        double zh;
        switch (random() % 4) {
        case 0: zh = 1.0 + std::exp2(-40.0 + 31.0 * unit(random)); break;  // E = j = 0
        case 1: zh = 1.0 + std::exp2(-9.0 + 9.0 * unit(random)); break;    // [1 + 2^-9, 2)
        case 2: zh = 2.0 - std::exp2(-40.0 + 32.0 * unit(random)); break;  // below 2: E = 1, j = 0
        default: zh = std::exp2(130.0 * unit(random)); break;
        }
        if (zh <= 1.0) zh = 1.0 + 0x1p-52;
        const double zl = (2.0 * unit(random) - 1.0) * u * zh;
        const double got = log_of(zh, zl);
        mpfr_set_d(z, zh, MPFR_RNDN);
        mpfr_add_d(z, z, zl, MPFR_RNDN);  // exact at 256 bits
        mpfr_log(y, z, MPFR_RNDN);
        mpfr_set_d(error, got, MPFR_RNDN);
        mpfr_sub(error, error, y, MPFR_RNDN);
        const double absolute = std::fabs(mpfr_get_d(error, MPFR_RNDN));
        const double exact = mpfr_get_d(y, MPFR_RNDN);
        const bool near_one = zh < 1.0 + 0x1p-9;
        const double remainder = 0x1p-54 / 6.0 * 1.002;  // 2^-56.58, the series remainder
        const double bound = near_one ? 44.9 * u * exact : 6.1 * u * exact + remainder;
        m.worst_share = std::fmax(m.worst_share, absolute / bound);
        double& relative = near_one ? m.near_one : m.elsewhere;
        relative = std::fmax(relative, absolute / exact / u);
    }
    return m;
}

void expect_within(const char* what, const measured& m)
{
    std::printf("%s: largest error %.3f of the bound; relative %.2fu near 1, %.2fu elsewhere\n", what, m.worst_share,
                m.near_one, m.elsewhere);
    EXPECT_LE(m.worst_share, 1.0) << what;
}

TEST(SingleLog, ErrorWithinItsBound)
{
    expect_within("single_log without FMA", measure(log_no_fma, INVHYP_CR_SAMPLES * 4));
    if (fma_supported()) expect_within("single_log with FMA", measure(log_fma, INVHYP_CR_SAMPLES * 4));
}

}  // namespace
