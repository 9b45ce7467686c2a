// The extended-precision logarithm (cr/log_core_extended.hpp) measured
// against MPFR on random double-double arguments as loose as its callers
// pass them (|zl| up to 2^-50.5 zh, |tl| up to 4u th): its error must stay
// within the bounds its Method derives, as log_budget evaluates them
// (absolute + relative |y| for log_extended, relative for log1p_extended),
// and |mid| and |low| within theirs, in both variants of the arithmetic.
// The bounds are proven there; this confirms that the code is the code
// the proof describes (a wrong coefficient, a dropped term or a table
// entry off by an ulp shows up as an error far above the bound).
#include "cr/detail.hpp"
#include "cr/log_core_extended.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

using namespace invhyp::cr::detail;
using invhyp::mpfr_value;

log_extended_value log_no_fma(double zh, double zl, int k) { return log_extended<without_fma, true>(zh, zl, k); }
[[gnu::target("fma")]] log_extended_value log_fma(double zh, double zl, int k) { return log_extended<with_fma, true>(zh, zl, k); }
log_extended_value log1p_no_fma(double th, double tl, int) { return log1p_extended<without_fma>(th, tl); }
[[gnu::target("fma")]] log_extended_value log1p_fma(double th, double tl, int) { return log1p_extended<with_fma>(th, tl); }

constexpr double zeta = 0x1.6a09e667f3bcdp-51;  // 2^-50.5
constexpr double kappa = 4;
constexpr log_budget::bound log_bound = log_budget::log_error(zeta);
constexpr double log1p_bound = log_budget::log1p_error(kappa);

struct measured {
    double error_ratio = 0;  // largest |hi + mid + low - y| / its bound
    double error = 0;        // largest |hi + mid + low - y| / |y|
    double parts_ratio = 0;  // largest |mid| / its bound and |low| / its bound
};

// Arguments: for the logarithm z = zh + zl with zh >= 1 + 2^-10 (near 1 +
// 2^-10 and 1 + 2^-9, log-uniform up to 2^60, or any significand with a
// large k), |zl| <= zeta zh; for log1p, t = th + tl log-uniform in [2^-64,
// 2^-9), |tl| <= kappa u th.
template <class Core>
measured measure(Core core, bool log1p, int samples)
{
    std::mt19937_64 random(20240615 + (log1p ? 1 : 0));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    mpfr_value y(512), sum(512), error(512), e_ln2(512);
    measured m;
    for (int i = 0; i < samples; ++i) {
        double hi_in;
        int k = 0;
        if (log1p) {
            hi_in = std::exp2(-64.0 + 55.0 * unit(random));
        } else {
            switch (random() % 4) {
            case 0: hi_in = 1.0 + 0x1p-10 * (1.0 + unit(random)); break;
            case 1: hi_in = 1.0 + 0x1p-9 * (1.0 + unit(random)); break;
            case 2: hi_in = std::exp2(0.01 + 60.0 * unit(random)); break;
            default:
                hi_in = 1.0 + unit(random);
                k = static_cast<int>(random() % 16384);
            }
        }
        const double lo_in = (log1p ? kappa * 0x1p-53 : zeta) * hi_in * (2.0 * unit(random) - 1.0);
        const log_extended_value v = core(hi_in, lo_in, k);
        // The exact result.
        mpfr_set_d(y, hi_in, MPFR_RNDN);
        mpfr_add_d(y, y, lo_in, MPFR_RNDN);  // exact: the two span fewer than 512 bits
        if (log1p) {
            mpfr_log1p(y, y, MPFR_RNDN);
        } else {
            mpfr_log(y, y, MPFR_RNDN);
            mpfr_const_log2(e_ln2, MPFR_RNDN);
            mpfr_mul_si(e_ln2, e_ln2, k, MPFR_RNDN);
            mpfr_add(y, y, e_ln2, MPFR_RNDN);
        }
        mpfr_set_d(sum, v.hi, MPFR_RNDN);  // the sum errs by 2^-400 at most
        mpfr_add_d(sum, sum, v.mid, MPFR_RNDN);
        mpfr_add_d(sum, sum, v.low, MPFR_RNDN);
        mpfr_sub(error, sum, y, MPFR_RNDN);
        const double absolute = std::fabs(mpfr_get_d(error, MPFR_RNDU));
        const double y_abs = std::fabs(mpfr_get_d(y, MPFR_RNDN));
        const double bound = log1p ? log1p_bound * y_abs : log_bound.absolute + log_bound.relative * y_abs;
        m.error_ratio = std::fmax(m.error_ratio, absolute / bound);
        m.error = std::fmax(m.error, absolute / y_abs);
        const double mid_ratio = std::fabs(v.mid) / (log_bound.mid * y_abs);
        const double low_ratio = log1p ? (std::fabs(v.mid) + std::fabs(v.low)) / (log_budget::log1p_parts * y_abs)
                                       : std::fabs(v.low) / log_bound.low;
        m.parts_ratio = std::fmax(m.parts_ratio, std::fmax(mid_ratio, low_ratio));
    }
    return m;
}

#ifndef INVHYP_CR_SAMPLES
#define INVHYP_CR_SAMPLES 30000
#endif

TEST(LogCoreExtended, WithinItsBoundInBothVariants)
{
    struct core {
        const char* name;
        log_extended_value (*f)(double, double, int);
        bool log1p;
        bool needs_fma;
    };
    const core cores[] = {{"log_extended without FMA", log_no_fma, false, false},
                          {"log_extended with FMA", log_fma, false, true},
                          {"log1p_extended without FMA", log1p_no_fma, true, false},
                          {"log1p_extended with FMA", log1p_fma, true, true}};
    for (const core& c : cores) {
        if (c.needs_fma && !fma_supported()) continue;
        const measured m = measure(c.f, c.log1p, INVHYP_CR_SAMPLES);
        std::printf("%s: largest error %.3f of its bound (2^%.2f |y|), parts up to %.3f of theirs\n", c.name,
                    m.error_ratio, std::log2(m.error), m.parts_ratio);
        EXPECT_LE(m.error_ratio, 1.0) << c.name;
        EXPECT_LE(m.parts_ratio, 1.0) << c.name;
    }
}

}  // namespace
