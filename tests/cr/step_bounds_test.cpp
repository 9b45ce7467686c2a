// Every evaluated path of the double functions' two steps, in both
// variants of the arithmetic, measured against MPFR: the error of its
// approximation hi + mid + low relative to the exact result must stay
// within the bound its Method proves (returned with it by *_step_fma and
// *_step_no_fma).  The arguments are aimed at each bound's worst: the
// logarithm's reduced argument at the ends of its interval (|th| near
// 2^-9, where the series' neglected terms and the rounding of th^2 peak),
// for every table index and every exponent a range reaches; the bottom of
// each range, where the result is smallest against the absolute errors;
// the top of the series' and polynomials' ranges, where their truncation
// and the size of their cubic terms peak; and random
// arguments log-uniform over each range.  The bounds are proven; this
// shows the code is the code the proofs describe (a dropped term, a wrong
// coefficient, a bound derived for one variant but not the other shows
// up above its bound).
#include "cr/detail.hpp"
#include "tests/cr/worst_by_path.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace detail = invhyp::cr::detail;
using detail::step_approximation;

enum class member { asinh, acosh, atanh };

struct path_case {
    const char* name;
    member f;
    int step;
    bool fma;
    step_approximation (*approximate)(double, int);
};

// x from the logarithm's argument z (or q) it leads to: the inverse of
// z = a + sqrt(a^2 + 1), z = x + sqrt(x^2 - 1), q = (1 + a)/(1 - a), or
// for the large arguments, z = 2x (whose own reduction is that of x).
double argument_for(member f, long double z, bool large)
{
    if (large) return static_cast<double>(z / 2);
    switch (f) {
    case member::asinh: return static_cast<double>((z - 1 / z) / 2);
    case member::acosh: return static_cast<double>((z + 1 / z) / 2);
    case member::atanh: return static_cast<double>((z - 1) / (z + 1));
    }
    return 0;
}

struct range {
    double lo;
    double hi;
};

// The ranges of |x| (of x for acosh) that the steps evaluate: the
// series', the odd polynomials', the logarithm's, the large arguments'.
std::vector<range> ranges_of(member f)
{
    switch (f) {
    case member::asinh:
        return {{0x1p-26, 0x1p-9}, {0x1p-9, 0x1p-3}, {0x1p-3, 0x1p4}, {0x1p4, 0x1p8}, {0x1p8, 0x1p10}, {0x1p10, 0x1p1023}};
    case member::acosh: return {{1 + 0x1p-52, 1.0625}, {1.0625, 1.25}, {1.25, 0x1p8}, {0x1p8, 0x1p10}, {0x1p10, 0x1p1023}};
    case member::atanh: return {{0x1p-27, 0x1p-9}, {0x1p-9, 0x1p-3}, {0x1p-3, 0.34}, {0.34, 1 - 0x1p-53}};
    }
    return {};
}

std::vector<double> arguments_for(member f)
{
    std::vector<double> xs;
    const auto add = [&](double x) {
        const double lowest = f == member::acosh ? 1 + 0x1p-52 : f == member::asinh ? 0x1p-26 : 0x1p-27;
        const double highest = f == member::atanh ? 1 - 0x1p-53 : 0x1p1023;
        if (x >= lowest && x <= highest) xs.push_back(x);
    };
    // The logarithm's interval ends, for every index and exponent: z =
    // 2^E (1 + (j -/+ 1/2)/256) nudged inside.
    for (int e = 0; e <= 60; ++e) {
        for (int j = 0; j < 256; ++j) {
            for (const int side : {-1, 1}) {
                const long double m = 1 + (j + side * 0.5L) / 256 - side * 0x1p-40L;
                const long double z = std::ldexp(m, e);
                add(argument_for(f, z, false));
                if (f != member::atanh && e >= 9) add(argument_for(f, z, true));
            }
        }
    }
    // Far out, the large arguments' interval ends for a few exponents.
    for (const int e : {100, 499, 500, 501, 700, 1000, 1022})
        for (int j = 0; j < 256; j += 5)
            for (const int side : {-1, 1})
                add(std::ldexp(static_cast<double>(1 + (j + side * 0.5L) / 256 - side * 0x1p-40L), e));
    // The ends of every interval of the tables of polynomials (v = 2^e (1 +
    // k 2^-s), |d| largest there), and next to them: v = |x| for asinh and
    // atanh, x - 1 for acosh.
    const auto add_table = [&](int first, int last, int split_bits, double (*x_of)(double)) {
        for (int e = first; e < last; ++e) {
            for (int k = 0; k < (1 << split_bits); ++k) {
                const double v = std::ldexp(1.0 + std::ldexp(k, -split_bits), e);
                for (int i = -3; i <= 3; ++i) add(x_of(v + i * std::ldexp(1.0, e - 52)));
            }
        }
    };
    if (f == member::asinh) add_table(-3, 4, 4, [](double v) { return v; });
    if (f == member::acosh) add_table(-4, 4, 4, [](double v) { return 1 + v; });
    // Likewise for acosh's table next to 1, whose intervals are of 2^-10
    // in w = x - 1 from 0 on.
    if (f == member::acosh)
        for (int j = 0; j <= 64; ++j)
            for (int i = -3; i <= 3; ++i) add(1 + (std::ldexp(j, -10) + i * 0x1p-52));
    if (f == member::atanh) {
        add_table(-3, -1, 4, [](double v) { return v; });
        add_table(-1, 0, 7, [](double v) { return v; });
    }
    // The bottom and top of every range, and their neighbours.
    for (const range& r : ranges_of(f)) {
        for (int k = 0; k < 64; ++k) {
            add(r.lo + k * std::ldexp(1.0, std::ilogb(r.lo) - 52));
            add(r.hi - (k + 1) * std::ldexp(1.0, std::ilogb(r.hi) - 53));
        }
    }
    if (f == member::acosh)  // the doubles just above 1, where E = j = 0
        for (int k = 1; k < 4096; k += 7) add(1 + k * 0x1p-52);
    if (f == member::atanh)  // just below 1, the largest quotients
        for (int k = 1; k < 4096; k += 7) add(1 - k * 0x1p-53);
    // Random arguments, log-uniform over each range.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const range& r : ranges_of(f)) {
        const double lo2 = std::log2(r.lo), hi2 = std::log2(r.hi);
        for (int k = 0; k < INVHYP_CR_SAMPLES / 10; ++k) add(std::exp2(lo2 + (hi2 - lo2) * unit(random)));
        if (f != member::asinh)  // log-uniform in the distance to 1 too
            for (int k = 0; k < INVHYP_CR_SAMPLES / 10; ++k)
                add(f == member::acosh ? 1 + std::exp2(-52 + 48 * unit(random)) : 1 - std::exp2(-53 + 52 * unit(random)));
    }
    return xs;
}

// |hi + mid + low - y| / |y|, y = f(|x|) (f(x) for acosh).
double relative_error(member f, double x, const step_approximation& v)
{
    mpfr_t y;
    mpfr_init2(y, 320);
    mpfr_set_d(y, std::fabs(x), MPFR_RNDN);
    if (f == member::asinh) mpfr_asinh(y, y, MPFR_RNDN);
    if (f == member::acosh) mpfr_acosh(y, y, MPFR_RNDN);
    if (f == member::atanh) mpfr_atanh(y, y, MPFR_RNDN);
    const double error = invhyp::testkit::relative_error_of(y, v.hi, v.mid, v.low);
    mpfr_clear(y);
    return error;
}

void PrintTo(const path_case& c, std::ostream* os) { *os << c.name; }

class StepBounds : public testing::TestWithParam<path_case> {};

TEST_P(StepBounds, ErrorWithinTheProvenBound)
{
    const path_case& c = GetParam();
    if (c.fma && !detail::fma_supported()) GTEST_SKIP() << "no FMA";
    const std::vector<double> xs = arguments_for(c.f);
    invhyp::testkit::worst_by_path worst;
    for (const double x : xs) {
        const step_approximation v = c.approximate(x, c.step);
        worst.add(v.path, x, relative_error(c.f, x, v), v.bound);
    }
    worst.print(c.name);
    EXPECT_LE(worst.worst_ratio(), 1.0) << c.name << " at x = " << std::hexfloat << worst.worst_x();
    EXPECT_GE(xs.size(), 20000u);
}

const path_case cases[] = {
    {"asinh step 1 with FMA", member::asinh, 1, true, detail::asinh_step_fma},
    {"asinh step 1 without FMA", member::asinh, 1, false, detail::asinh_step_no_fma},
    {"asinh step 2 with FMA", member::asinh, 2, true, detail::asinh_step_fma},
    {"asinh step 2 without FMA", member::asinh, 2, false, detail::asinh_step_no_fma},
    {"acosh step 1 with FMA", member::acosh, 1, true, detail::acosh_step_fma},
    {"acosh step 1 without FMA", member::acosh, 1, false, detail::acosh_step_no_fma},
    {"acosh step 2 with FMA", member::acosh, 2, true, detail::acosh_step_fma},
    {"acosh step 2 without FMA", member::acosh, 2, false, detail::acosh_step_no_fma},
    {"atanh step 1 with FMA", member::atanh, 1, true, detail::atanh_step_fma},
    {"atanh step 1 without FMA", member::atanh, 1, false, detail::atanh_step_no_fma},
    {"atanh step 2 with FMA", member::atanh, 2, true, detail::atanh_step_fma},
    {"atanh step 2 without FMA", member::atanh, 2, false, detail::atanh_step_no_fma},
};

INSTANTIATE_TEST_SUITE_P(Cr, StepBounds, testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

}  // namespace
