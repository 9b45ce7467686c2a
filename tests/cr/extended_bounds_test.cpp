// Every fast path of the extended-precision functions, measured whole
// against MPFR: for each path of asinhl, acoshl, atanhl, sinhl, coshl and
// tanhl (each range of
// its Method that evaluates, as the function lists them with their proven
// bounds in detail_extended.hpp) and each variant of the arithmetic, the
// approximation hi + mid + low that the rounding test receives must lie
// within the stated bound of the exact value, |mid| + |low| within its
// stated share, and the radius must cover the measured error together
// with the rounding test's own movement (extended.hpp).
//
// The arguments are aimed at where the neglected terms peak: the edges of
// each range (the top of a series, where its truncation and its rounded
// higher terms are largest; the bottom of a logarithm's range, where the
// result is smallest against the absolute errors), the switch between
// log1p and log inside acoshl's first range, the ends of the
// exponential's reduction intervals for sinhl, coshl and tanhl (the
// largest low part of its pair), and log-uniform arguments over the whole
// range (which reach the logarithm's worst table intervals).  A dropped term, a wrong coefficient or a bound derived
// wrongly shows up as an error above the bound.
#include "cr/detail_extended.hpp"
#include "tools/cr_check/reference_extended.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace invhyp::cr::detail;
using invhyp::mpfr_value;

#ifndef INVHYP_CRL_BOUND_SAMPLES
#define INVHYP_CRL_BOUND_SAMPLES 20000
#endif

struct function_under_test {
    const char* name;
    invhyp::cr::function f;
    std::span<const extended_path> paths;
    approximation (*fma)(long double);
    approximation (*no_fma)(long double);
    bool odd;  // both signs (cosh's are even: the same positive result)
};

const function_under_test functions[] = {
    {"asinhl", invhyp::cr::function::asinh, asinhl_path_table, asinhl_approximation_fma, asinhl_approximation_no_fma, true},
    {"acoshl", invhyp::cr::function::acosh, acoshl_path_table, acoshl_approximation_fma, acoshl_approximation_no_fma, false},
    {"atanhl", invhyp::cr::function::atanh, atanhl_path_table, atanhl_approximation_fma, atanhl_approximation_no_fma, true},
    {"sinhl", invhyp::cr::function::sinh, sinhl_path_table, sinhl_approximation_fma, sinhl_approximation_no_fma, true},
    {"coshl", invhyp::cr::function::cosh, coshl_path_table, coshl_approximation_fma, coshl_approximation_no_fma, true},
    {"tanhl", invhyp::cr::function::tanh, tanhl_path_table, tanhl_approximation_fma, tanhl_approximation_no_fma, true},
};

constexpr long double largest = 0x1.fffffffffffffffep16383L;

// x's neighbours, k steps up or down (k > 0 up).
long double step(long double x, int k)
{
    for (; k > 0; --k) x = std::nextafter(x, largest);
    for (; k < 0; ++k) x = std::nextafter(x, 0.0L);
    return x;
}

// The arguments of one path: its edges, arguments near them, log-uniform
// ones, and for a range starting at 1 (acoshl) or ending at 1 (atanhl)
// log-uniform distances to 1.
std::vector<long double> arguments_of(const function_under_test& fut, const extended_path& p, int samples)
{
    std::vector<long double> xs;
    const long double lo = p.lo == 1.0L && fut.f == invhyp::cr::function::acosh ? step(1.0L, 1) : p.lo;
    const long double hi = std::isinf(p.hi) ? largest : step(p.hi, -1);
    for (int k = 0; k < 8; ++k) {
        xs.push_back(step(lo, k));
        xs.push_back(step(hi, -k));
    }
    std::mt19937_64 random(20260417);
    std::uniform_real_distribution<long double> unit(0.0L, 1.0L);
    const long double lo2 = std::log2(lo);
    const long double hi2 = std::log2(hi);
    for (int i = 0; i < samples; ++i) {
        const long double t = unit(random);
        long double x;
        switch (i % 4) {
        case 0: x = std::exp2(lo2 + (hi2 - lo2) * t); break;                   // the whole range
        case 1: x = lo * (1 + 0x1p-8L * t); break;                             // its bottom
        case 2: x = hi * (1 - 0x1p-8L * t); break;                             // its top
        default:
            if (p.lo == 1.0L)
                x = 1.0L + std::exp2(-63.0L * t);  // acoshl's first range: 1 + [2^-63, 1]
            else if (p.hi == 1.0L)
                x = 1.0L - std::exp2(-64.0L + 63.0L * t);  // atanhl near 1
            else
                x = std::exp2(lo2 + (hi2 - lo2) * t);
        }
        if (!(x >= lo && x <= hi)) x = lo;
        xs.push_back(x);
    }
    // An argument at which a series that dropped the a_lo share of its a^5
    // term erred by 2^-92.31 |y| (within 2^-10 of the top, a_lo near its
    // largest).
    for (const long double x : {0xf.ffa9b5f055087ffp-14L})
        if (fut.f == invhyp::cr::function::atanh && x >= lo && x <= hi) xs.push_back(x);
    // sinhl, coshl and tanhl: the ends of the exponential's reduction
    // intervals, x (2x for tanhl) near (N +- 1/2) log(2)/2^12, where |r|
    // is largest and with it the cubic term in the pair's low part (up to
    // 914u of its high part, which the reciprocal takes), over the range.
    const bool exponential = fut.f == invhyp::cr::function::sinh || fut.f == invhyp::cr::function::cosh ||
                             fut.f == invhyp::cr::function::tanh;
    if (exponential && hi > 0x1p-10L) {
        constexpr long double step = 0xb.17217f7d1cf79acp-4L / 4096;  // log(2)/2^12
        const long double scale = fut.f == invhyp::cr::function::tanh ? 0.5L : 1.0L;
        for (int i = 0; i < 400; ++i) {
            const long double n = std::nearbyint(std::exp2(lo2 + (hi2 - lo2) * unit(random)) / (step * scale));
            const long double x = (n + (i % 2 == 0 ? 0.4999L : -0.4999L)) * step * scale;
            if (x >= lo && x <= hi) xs.push_back(x);
        }
    }
    if (p.lo == 1.0L)  // acoshl: around the switch from log1p to log (w = 2^-9, x - 1 near 2^-19)
        for (int i = 0; i < 400; ++i) xs.push_back(1.0L + 0x1p-19L * std::exp2(0.25L * (unit(random) - 0.5L)));
    return xs;
}

struct measured {
    double error = 0;  // largest |hi + mid + low - y| / |y|
    double parts = 0;  // largest (|mid| + |low|) / |y|
    long double worst_x = 0;
    int uncovered = 0;  // arguments whose radius does not cover the measured error and movement
};

measured measure(const function_under_test& fut, approximation (*approximate)(long double),
                 const std::vector<long double>& xs)
{
    mpfr_value x(64), y(400), sum(400), difference(400);
    measured m;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const long double arg = fut.odd && i % 2 == 1 ? -xs[i] : xs[i];
        const approximation a = approximate(arg);
        invhyp::cr_check::set_extended(x, arg);
        invhyp::cr_check::evaluate(fut.f, y, x, MPFR_RNDN);
        mpfr_set_d(sum, a.hi, MPFR_RNDN);  // exact, and so are the additions at 400 bits (or within 2^-390)
        mpfr_add_d(sum, sum, a.mid, MPFR_RNDN);
        mpfr_add_d(sum, sum, a.low, MPFR_RNDN);
        mpfr_sub(difference, sum, y, MPFR_RNDN);
        mpfr_div(difference, difference, y, MPFR_RNDN);
        const double error = std::fabs(mpfr_get_d(difference, MPFR_RNDU));
        const double y_abs = std::fabs(mpfr_get_d(y, MPFR_RNDN));
        const double parts = (std::fabs(a.mid) + std::fabs(a.low)) / y_abs;
        if (error > m.error) {
            m.error = error;
            m.worst_x = arg;
        }
        m.parts = std::fmax(m.parts, parts);
        const double movement = 0x1p-51 * (1 + 0x1p-50) * (std::fabs(a.mid) + std::fabs(a.low) + a.radius);
        if (!(a.radius >= error * y_abs * (1 + 0x1p-40) + movement)) ++m.uncovered;
    }
    return m;
}

TEST(ExtendedBounds, EveryFastPathWithinItsStatedBoundInBothVariants)
{
    for (const function_under_test& fut : functions) {
        for (const extended_path& p : fut.paths) {
            const std::vector<long double> xs = arguments_of(fut, p, INVHYP_CRL_BOUND_SAMPLES);
            for (const bool with_fma : {true, false}) {
                if (with_fma && !fma_supported()) continue;
                const std::string what = std::string(fut.name) + " " + p.name + (with_fma ? " with FMA" : " without FMA");
                SCOPED_TRACE(what);
                const measured m = measure(fut, with_fma ? fut.fma : fut.no_fma, xs);
                std::printf("%-46s largest error 2^%.2f (bound 2^%.2f) at %La, |mid| + |low| up to 2^%.2f (bound 2^%.2f)\n",
                            what.c_str(), std::log2(m.error), std::log2(p.error), m.worst_x, std::log2(m.parts),
                            std::log2(p.parts));
                EXPECT_LE(m.error, p.error) << "at " << static_cast<double>(m.worst_x);
                EXPECT_LE(m.parts, p.parts);
                EXPECT_EQ(m.uncovered, 0);
            }
        }
    }
}

}  // namespace
