// The hard cases (hard_cases_double.txt): arguments whose exact value lies
// within 2^-24 ulp of a rounding boundary.  For each (and its negation, for
// the odd functions): MPFR must find it as close as the file says; the
// fast path, in both variants, must leave it undecided in the modes whose
// boundary is that close, and so must its first step alone (every path's
// error radius exceeds its proven error bound by at least 0.35 2^-71
// relative, the first step's by 2^-62, more than 2^-21 ulp, so a boundary
// within 2^-24 ulp of the exact value lies inside the interval it tests);
// and every variant must return MPFR's correctly rounded result in every
// mode.
#include <invhyp/cr.hpp>

#include "cr/detail.hpp"
#include "tests/bits.hpp"
#include "tools/cr_check/reference.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using invhyp::cr_check::function;
namespace check = invhyp::cr_check;
namespace detail = invhyp::cr::detail;

struct hard_case {
    function f;
    double x;
    bool midpoint;
    double log2_distance;
    std::string line;
};

std::vector<hard_case> read_hard_cases()
{
    std::ifstream file(INVHYP_CR_HARD_CASES);
    std::vector<hard_case> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, argument, boundary;
        double log2_distance = 0;
        fields >> name >> argument >> boundary >> log2_distance;
        hard_case c{function::asinh, std::strtod(argument.c_str(), nullptr), boundary == "midpoint", log2_distance, line};
        if (name == "acosh") c.f = function::acosh;
        if (name == "atanh") c.f = function::atanh;
        cases.push_back(c);
        if (c.f != function::acosh) {
            c.x = -c.x;
            cases.push_back(c);
        }
    }
    return cases;
}

const std::vector<hard_case>& hard_cases()
{
    static const std::vector<hard_case> cases = read_hard_cases();
    return cases;
}

struct variant {
    const char* name;
    double (*whole)(double);
    detail::fast_result (*fast)(double);   // both steps
    detail::fast_result (*first)(double);  // the first step alone
    bool needs_fma;
};

std::vector<variant> variants_of(function f)
{
    std::vector<variant> all;
    switch (f) {
    case function::asinh:
        all = {{"asinh_fma", detail::asinh_fma, detail::asinh_fast_fma, detail::asinh_first_fma, true},
               {"asinh_no_fma", detail::asinh_no_fma, detail::asinh_fast_no_fma, detail::asinh_first_no_fma, false}};
        break;
    case function::acosh:
        all = {{"acosh_fma", detail::acosh_fma, detail::acosh_fast_fma, detail::acosh_first_fma, true},
               {"acosh_no_fma", detail::acosh_no_fma, detail::acosh_fast_no_fma, detail::acosh_first_no_fma, false}};
        break;
    case function::atanh:
        all = {{"atanh_fma", detail::atanh_fma, detail::atanh_fast_fma, detail::atanh_first_fma, true},
               {"atanh_no_fma", detail::atanh_no_fma, detail::atanh_fast_no_fma, detail::atanh_first_no_fma, false}};
        break;
    }
    std::vector<variant> usable;
    for (const variant& v : all)
        if (!v.needs_fma || detail::fma_supported()) usable.push_back(v);
    return usable;
}

std::string hex(double x) { return invhyp::testkit::hex(static_cast<long double>(x)); }

TEST(HardCases, FileHasDozensPerFunction)
{
    int count[3] = {0, 0, 0};
    for (const hard_case& c : hard_cases())
        if (c.x > 0) ++count[static_cast<int>(c.f)];
    EXPECT_GE(count[0], 36) << "asinh";
    EXPECT_GE(count[1], 36) << "acosh";
    EXPECT_GE(count[2], 36) << "atanh";
}

TEST(HardCases, AreAsCloseAsTheFileSays)
{
    for (const hard_case& c : hard_cases()) {
        SCOPED_TRACE(c.line);
        const check::closeness d = check::boundary_distance(c.f, c.x);
        const double measured = c.midpoint ? d.to_midpoint : d.to_double;
        EXPECT_LT(measured, 0x1p-24);
        EXPECT_NEAR(std::log2(measured), c.log2_distance, 0.06);
    }
}

TEST(HardCases, TakeTheAccuratePathAndRoundCorrectlyInEveryMode)
{
    for (const hard_case& c : hard_cases()) {
        SCOPED_TRACE(c.line + (c.x < 0 ? " (negated)" : ""));
        const check::rounded want = check::correctly_rounded(c.f, c.x);
        for (const variant& v : variants_of(c.f)) {
            for (int m = 0; m < 4; ++m) {
                // The boundary of rounding to nearest is the midpoint; that
                // of the directed modes a double.
                const bool near_boundary = c.midpoint == (check::fe_modes[m] == FE_TONEAREST);
                std::fesetround(check::fe_modes[m]);
                const detail::fast_result fast = v.fast(c.x);
                const detail::fast_result first = v.first(c.x);
                const double whole = v.whole(c.x);
                std::fesetround(FE_TONEAREST);
                if (near_boundary) {
                    EXPECT_FALSE(fast.decided) << v.name << " " << check::mode_names[m] << ": the fast path decided "
                                               << hex(fast.value);
                    EXPECT_FALSE(first.decided) << v.name << " " << check::mode_names[m]
                                                << ": the first step decided " << hex(first.value);
                }
                EXPECT_TRUE(invhyp::testkit::same_bits(whole, want.value[m]))
                    << v.name << " " << check::mode_names[m] << ": got " << hex(whole) << ", want " << hex(want.value[m]);
            }
        }
    }
}

}  // namespace
