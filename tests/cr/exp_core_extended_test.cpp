// The extended-precision exponential (cr/exp_core_extended.hpp) measured
// against MPFR at 256 bits on 80-bit arguments split as the extended
// functions split them: its error must stay within the bound its Method
// derives, as exp_budget::exp_error evaluates it for the argument's |x|,
// and |lo| within exp_budget::lo_factor u |hi| (the pair is not
// renormalised), in both variants of the arithmetic.  The
// arguments aim at the bound's worst: the ends of the reduction's
// intervals (|r| largest), every pair of the tables' entries, r near 0,
// x near 0, near the overflow threshold 11356.5, near -11400 and near the
// domain's end 2^14, and random long doubles.  The bound is proven there;
// this confirms that the code is the code the proof describes (a wrong
// coefficient, a dropped term or a table entry's high part off by an ulp
// shows up as an error far above the bound; errors within it, such as an
// entry's low part off by an ulp, are the generator test's to catch).
#include "cr/detail.hpp"
#include "cr/exp_core_extended.hpp"
#include "cr/extended.hpp"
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

exp_extended_value exp_no_fma(double xh, double xl) { return exp_extended<without_fma>(xh, xl); }
[[gnu::target("fma")]] exp_extended_value exp_fma(double xh, double xl) { return exp_extended<with_fma>(xh, xl); }

constexpr mpfr_prec_t precision = 256;

// x as the extended functions split it: the top 53 bits of |x|'s
// significand and the low 11, signed as x.
dd split_argument(long double x)
{
    const extended_bits b = bits_of(x);
    if ((b.biased | static_cast<int>(b.significand != 0)) == 0) return {0.0, 0.0};
    const dd a = split(value_of(b));
    return b.negative ? dd{-a.hi, -a.lo} : a;
}

// (n + offset) log(2)/2^12 rounded to nearest long double.
long double multiple_of_step(std::int64_t n, double offset)
{
    mpfr_value v(precision);
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_mul_d(v, v, static_cast<double>(n) + offset, MPFR_RNDN);
    mpfr_mul_2si(v, v, -exp_index_bits, MPFR_RNDN);
    return mpfr_get_ld(v, MPFR_RNDN);
}

// A random long double with every significand bit random, |x| in
// [2^lo, 2^hi).
long double random_long_double(std::mt19937_64& random, double lo, double hi)
{
    std::uniform_real_distribution<double> unit_interval(0.0, 1.0);
    const int e = static_cast<int>(std::floor(lo + (hi - lo) * unit_interval(random)));
    const long double significand = static_cast<long double>(random() | (std::uint64_t{1} << 63)) * 0x1p-63L;
    const long double x = std::ldexp(significand, e);
    return random() % 2 ? -x : x;
}

// The kinds of arguments.
enum class kind { interval_ends, table_entries, r_near_zero, x_near_zero, overflow, reciprocal, domain_end, uniform, any };
constexpr kind kinds[] = {kind::interval_ends, kind::table_entries, kind::r_near_zero, kind::x_near_zero, kind::overflow,
                          kind::reciprocal,    kind::domain_end, kind::uniform,     kind::any};
const char* name_of(kind k)
{
    switch (k) {
    case kind::interval_ends: return "ends of the reduction's intervals";
    case kind::table_entries: return "every pair of table entries";
    case kind::r_near_zero: return "r near 0";
    case kind::x_near_zero: return "x near 0";
    case kind::overflow: return "near 11356.5";
    case kind::reciprocal: return "near -11400";
    case kind::domain_end: return "near +-2^14";
    case kind::uniform: return "uniform in [-11400, 11400]";
    case kind::any: break;
    }
    return "random long doubles in [2^-70, 2^14)";
}

// The largest |N| of the tests' arguments within 11400.
constexpr std::int64_t n_reach = 67000000;

// The i-th argument of kind k.
long double argument(kind k, int i, std::mt19937_64& random)
{
    // One draw a statement, so that the arguments do not depend on the
    // compiler's order of evaluation.
    std::uniform_real_distribution<double> unit_interval(0.0, 1.0);
    std::uniform_int_distribution<std::int64_t> any_n(-n_reach, n_reach);
    const auto ulps = static_cast<int>(random() % 5) - 2;  // a few ulps either way
    auto nudge = [&](long double x) {
        for (int u = 0; u < ulps; ++u) x = std::nextafter(x, 1e5L);
        for (int u = 0; u > ulps; --u) x = std::nextafter(x, -1e5L);
        return x;
    };
    const std::int64_t n = any_n(random);
    const bool up = random() % 2 != 0;
    const bool at_end = random() % 2 != 0;
    const auto t = static_cast<long double>(unit_interval(random));
    const auto bits = static_cast<int>(random() % 2048);
    switch (k) {
    case kind::interval_ends: return nudge(multiple_of_step(n, up ? 0.5 : -0.5));
    case kind::table_entries: {
        // Every pair of entries in turn (i = 64 i1 + i2), r at an end of
        // its interval or anywhere in it.
        const std::int64_t m = (n >> exp_index_bits << exp_index_bits) + (i & ((1 << exp_index_bits) - 1));
        return multiple_of_step(m, at_end ? (up ? 0.5 : -0.5) : static_cast<double>(t) - 0.5);
    }
    case kind::r_near_zero: return nudge(multiple_of_step(n, 0.0));
    case kind::x_near_zero: return random_long_double(random, -70, -10);
    case kind::overflow: return 11356.0L + t;
    case kind::reciprocal: return -11401.0L + 2.0L * t;
    case kind::domain_end: {
        const long double x = 0x1p14L - std::ldexp(t, -(bits % 40));
        return up ? -x : x;
    }
    case kind::uniform: return 11400.0L * (2.0L * t - 1.0L) + static_cast<long double>(bits) * 0x1p-60L;
    case kind::any: break;
    }
    return random_long_double(random, -70, 14);
}

struct measured {
    double error_ratio = 0;  // largest |2^k (hi + lo) - exp(x)| / (its bound exp(x))
    double error = 0;        // largest relative error
    double low_ratio = 0;    // largest |lo| / (u |hi|)
    long double worst = 0;   // the argument of the largest ratio
};

template <class Core>
measured measure(Core core, kind k, int samples)
{
    std::mt19937_64 random(20261224 + static_cast<unsigned>(k));
    mpfr_value x(precision), y(precision), value(precision), error(precision);
    measured m;
    for (int i = 0; i < samples; ++i) {
        const long double arg = argument(k, i, random);
        const dd a = split_argument(arg);
        const exp_extended_value v = core(a.hi, a.lo);
        mpfr_set_ld(x, arg, MPFR_RNDN);  // exact
        mpfr_exp(y, x, MPFR_RNDN);
        mpfr_set_d(value, v.hi, MPFR_RNDN);
        mpfr_add_d(value, value, v.lo, MPFR_RNDN);  // exact but for parts below 2^-200 of it
        mpfr_mul_2si(value, value, v.k, MPFR_RNDN);
        mpfr_sub(error, value, y, MPFR_RNDN);
        mpfr_div(error, error, y, MPFR_RNDN);
        const double relative = std::fabs(mpfr_get_d(error, MPFR_RNDU));
        const double bound = exp_budget::exp_error(std::fabs(a.hi) * (1 + 0x1p-51)).error;  // |x| <= |xh| (1 + 2u)
        if (relative / bound > m.error_ratio) {
            m.error_ratio = relative / bound;
            m.worst = arg;
        }
        m.error = std::fmax(m.error, relative);
        m.low_ratio = std::fmax(m.low_ratio, std::fabs(v.lo) / (unit * std::fabs(v.hi)));
    }
    return m;
}

#ifndef INVHYP_CR_SAMPLES
#define INVHYP_CR_SAMPLES 30000
#endif

TEST(ExpCoreExtended, WithinItsBoundInBothVariants)
{
    struct core {
        const char* name;
        exp_extended_value (*f)(double, double);
        bool needs_fma;
    };
    const core cores[] = {{"without FMA", exp_no_fma, false}, {"with FMA", exp_fma, true}};
    for (const core& c : cores) {
        if (c.needs_fma && !fma_supported()) continue;
        double largest_ratio = 0;
        for (const kind k : kinds) {
            SCOPED_TRACE(name_of(k));
            const measured m = measure(c.f, k, INVHYP_CR_SAMPLES);
            std::printf("exp_extended %s, %s: largest error %.3f of its bound (2^%.2f) at %La, |lo| up to %.3f u |hi|\n",
                        c.name, name_of(k), m.error_ratio, std::log2(m.error), m.worst, m.low_ratio);
            EXPECT_LE(m.error_ratio, 1.0) << c.name;
            EXPECT_LE(m.low_ratio, exp_budget::lo_factor) << c.name;
            largest_ratio = std::fmax(largest_ratio, m.error_ratio);
        }
        std::printf("exp_extended %s: largest error %.3f of its bound\n", c.name, largest_ratio);
    }
}

}  // namespace
