// Every evaluated path of the double sinh, cosh and tanh, both steps, both
// variants of the arithmetic, measured against MPFR: the error of the
// approximation hi + mid + low relative to the exact result must stay
// within the bound its Method proves (returned with it by *_step_fma and
// *_step_no_fma).  The arguments are aimed at each bound's worst: the
// exponential's reduced argument at the ends of its interval (|r| near
// log(2)/512, where the truncation peaks) for every table index, the
// bottom of each range (the largest coth for sinh, the smallest result
// against tanh's absolute bound), the top of the series' and polynomials'
// ranges (their truncation and cubic terms at their largest), the
// switches between the paths, next to the overflow, and random arguments
// log-uniform over each range.  A dropped term, a wrong coefficient or a
// bound derived for one variant only shows up above its bound.
#include "cr/detail.hpp"
#include "cr/function.hpp"
#include "tests/cr/worst_by_path.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

namespace detail = invhyp::cr::detail;
using detail::step_approximation;
using invhyp::cr::function;

struct path_case {
    const char* name;
    function f;
    int step;
    bool fma;
    step_approximation (*approximate)(double, int);
};

struct range {
    double lo;
    double hi;
};

constexpr double x_max = 0x1.633ce8fb9f87dp+9;  // sinh's and cosh's last finite argument

std::vector<range> ranges_of(function f)
{
    if (f == function::tanh) return {{0x1p-27, 0x1p-9}, {0x1p-9, 0x1p-3}, {0x1p-3, 1.0}, {1.0, 19.0625}};
    return {{0x1p-26, 0x1p-9}, {0x1p-9, 0x1p-3}, {0x1p-3, 1.0}, {1.0, 32.0}, {32.0, x_max}};
}

std::vector<double> arguments_for(function f)
{
    const double lowest = f == function::tanh ? 0x1p-27 : 0x1p-26;
    const double highest = f == function::tanh ? 19.0625 : x_max;
    std::vector<double> xs;
    const auto add = [&](double x) {
        if (x >= lowest && x < highest) xs.push_back(x);
        if (x == x_max && f != function::tanh) xs.push_back(x);
    };
    // The exponential's argument t (a, or 2a for tanh) at the ends of its
    // reduction's intervals: t = (k + 1/2 -/+ 2^-30) log(2)/256, for k
    // from 1 to the last one in range (every table index many times).
    const long double step = 0.693147180559945309417232121458176568L / 256;
    const long double of_t = f == function::tanh ? 0.5L : 1.0L;
    for (long k = 1; k * step * of_t < highest; k += (k < 2048 ? 1 : 7))
        for (const int side : {-1, 1}) add(static_cast<double>((k + side * (0.5L - 0x1p-30L)) * step * of_t));
    // The addition formulas' reduction at the ends of every centre's
    // interval, where |d| is largest: a = (i +/- (1/2 - 2^-30)) 2^-b,
    // centres i/16 for sinh and cosh, i/8 for tanh.
    const double grid = f == function::tanh ? 0.125 : 0.0625;
    for (int i = 2; i * grid <= 32.0; ++i)
        for (const int side : {-1, 1}) add((i + side * (0.5 - 0x1p-30)) * grid);
    // The bottom and top of every range, and their neighbours.
    for (const range& r : ranges_of(f)) {
        for (int k = 0; k < 64; ++k) {
            add(r.lo + k * std::ldexp(1.0, std::ilogb(r.lo) - 52));
            add(r.hi - (k + 1) * std::ldexp(1.0, std::ilogb(r.hi) - 53));
        }
    }
    // Random arguments, log-uniform over each range.
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const range& r : ranges_of(f)) {
        const double lo2 = std::log2(r.lo), hi2 = std::log2(r.hi);
        for (int k = 0; k < INVHYP_CR_SAMPLES / 10; ++k) add(std::exp2(lo2 + (hi2 - lo2) * unit(random)));
    }
    return xs;
}

// |hi + mid + low - y| / |y|, y = f(|x|).
double relative_error(function f, double x, const step_approximation& v)
{
    invhyp::mpfr_value y(320);
    mpfr_set_d(y, std::fabs(x), MPFR_RNDN);
    if (f == function::sinh) mpfr_sinh(y, y, MPFR_RNDN);
    if (f == function::cosh) mpfr_cosh(y, y, MPFR_RNDN);
    if (f == function::tanh) mpfr_tanh(y, y, MPFR_RNDN);
    return invhyp::testkit::relative_error_of(y, v.hi, v.mid, v.low);
}

void PrintTo(const path_case& c, std::ostream* os) { *os << c.name; }

class ForwardBounds : public testing::TestWithParam<path_case> {};

TEST_P(ForwardBounds, ErrorWithinTheProvenBound)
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
    // Every path of the step was reached.
    const std::size_t paths = c.step == 1 ? (c.f == function::tanh ? 3u : 4u) : 2u;
    EXPECT_EQ(worst.paths(), paths);
}

const path_case cases[] = {
    {"sinh step 1 with FMA", function::sinh, 1, true, detail::sinh_step_fma},
    {"sinh step 1 without FMA", function::sinh, 1, false, detail::sinh_step_no_fma},
    {"sinh step 2 with FMA", function::sinh, 2, true, detail::sinh_step_fma},
    {"sinh step 2 without FMA", function::sinh, 2, false, detail::sinh_step_no_fma},
    {"cosh step 1 with FMA", function::cosh, 1, true, detail::cosh_step_fma},
    {"cosh step 1 without FMA", function::cosh, 1, false, detail::cosh_step_no_fma},
    {"cosh step 2 with FMA", function::cosh, 2, true, detail::cosh_step_fma},
    {"cosh step 2 without FMA", function::cosh, 2, false, detail::cosh_step_no_fma},
    {"tanh step 1 with FMA", function::tanh, 1, true, detail::tanh_step_fma},
    {"tanh step 1 without FMA", function::tanh, 1, false, detail::tanh_step_no_fma},
    {"tanh step 2 with FMA", function::tanh, 2, true, detail::tanh_step_fma},
    {"tanh step 2 without FMA", function::tanh, 2, false, detail::tanh_step_no_fma},
};

INSTANTIATE_TEST_SUITE_P(Cr, ForwardBounds, testing::ValuesIn(cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

}  // namespace
