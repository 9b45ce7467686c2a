// The hard cases of every member (hard_cases_float.txt,
// hard_cases_double.txt, hard_cases_extended.txt): arguments whose exact
// value lies extremely close to a rounding boundary, found by the
// project's searches (for float, by the long check of every float).  For each
// (and its negation, for the odd functions): MPFR must find it as close as
// the file says; the fast path, in both variants, must leave it undecided
// in the modes whose boundary is that close; and every way of calling the
// member must return MPFR's correctly rounded result in every mode, with
// the exceptions, errno and environment of the contract.
//
// The double functions' first step alone must leave them undecided too.
//
// Why the fast path cannot decide them: every path's error radius exceeds
// its proven error bound by more than 2^-26 ulp of the result (float: the
// radius is 64 ulps of the double approximation, 2^-23 ulp of the float,
// the largest bound 50.5 of them, 2^-23.34), by more than 2^-21 (double: by
// 2^-62 relative for a first step, 0.35 2^-71 for a second) or
// the case lies within the radius (extended, where the search kept only
// the arguments the fast path could not decide), so a boundary that close
// lies inside the interval the rounding test tests.
//
// The accurate path of the extended functions alone is also checked on
// random arguments in every mode, since the fast path leaves it so few.
#include "tests/cr/harness.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/arguments_single.hpp"
#include "tools/cr_check/reference_extended.hpp"
#include "tools/cr_check/reference_single.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using invhyp::cr::function;
namespace check = invhyp::cr_check;
namespace detail = invhyp::cr::detail;
using namespace invhyp::testkit;

template <class T>
struct hard_case {
    T x;
    bool midpoint;  // the boundary is a midpoint (that of rounding to nearest), else a number of the format
    double log2_distance;
    std::string line;
};

// The file of a format's hard cases, and how close to a boundary every
// case in it lies, at most, in ulps.
template <class T>
const char* hard_case_file()
{
    return std::is_same_v<T, float> ? INVHYP_CRF_HARD_CASES : std::is_same_v<T, double> ? INVHYP_CR_HARD_CASES : INVHYP_CRL_HARD_CASES;
}
template <class T>
constexpr double closest_bound = std::is_same_v<T, float> ? 0x1p-26 : std::is_same_v<T, double> ? 0x1p-24 : 0x1p-23;

// The lines of the member's file that name it, with the negated arguments
// of the odd functions.
template <class T>
std::vector<hard_case<T>> read_hard_cases(const invhyp::cr::member<T>& m)
{
    std::ifstream file(hard_case_file<T>());
    std::vector<hard_case<T>> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, argument, boundary;
        double log2_distance = 0;
        fields >> name >> argument >> boundary >> log2_distance;
        if (name != m.name) continue;
        T x;
        if constexpr (std::is_same_v<T, float>)
            x = std::strtof(argument.c_str(), nullptr);
        else if constexpr (std::is_same_v<T, double>)
            x = std::strtod(argument.c_str(), nullptr);
        else
            x = std::strtold(argument.c_str(), nullptr);
        cases.push_back({x, boundary == "midpoint", log2_distance, line});
        if (m.function != function::acosh) cases.push_back({-x, boundary == "midpoint", log2_distance, line + " (negated)"});
    }
    return cases;
}

class HardCases : public testing::TestWithParam<std::string> {};

TEST_P(HardCases, AreAsCloseAsTheFileSays)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        const std::vector<hard_case<T>> cases = read_hard_cases(m);
        // Every member has at least 16 (atanhf, the fewest: 8 arguments and
        // their negations), so that a file lost or misread fails.
        EXPECT_GE(cases.size(), 16u) << "too few cases of " << m.name << " in " << hard_case_file<T>();
        for (const hard_case<T>& c : cases) {
            SCOPED_TRACE(c.line);
            const check::closeness d = check::boundary_distance(m.function, c.x);
            const double measured = c.midpoint ? d.to_midpoint : d.to_double;
            EXPECT_LT(measured, closest_bound<T>);
            EXPECT_NEAR(std::log2(measured), c.log2_distance, 0.06);
        }
    });
}

// A double member's fast path has two steps; its first step alone, in the
// variant with FMA or without.
detail::fast_result (*first_step(function f, bool fma))(double)
{
    switch (f) {
    case function::asinh: return fma ? detail::asinh_first_fma : detail::asinh_first_no_fma;
    case function::acosh: return fma ? detail::acosh_first_fma : detail::acosh_first_no_fma;
    case function::atanh: return fma ? detail::atanh_first_fma : detail::atanh_first_no_fma;
    case function::sinh: return fma ? detail::sinh_first_fma : detail::sinh_first_no_fma;
    case function::cosh: return fma ? detail::cosh_first_fma : detail::cosh_first_no_fma;
    case function::tanh: return fma ? detail::tanh_first_fma : detail::tanh_first_no_fma;
    }
    return nullptr;
}

TEST_P(HardCases, DefeatTheFastPathAndRoundCorrectlyInEveryMode)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        for (const hard_case<T>& c : read_hard_cases(m)) {
            SCOPED_TRACE(c.line);
            const check::rounded<T> want = check::correctly_rounded(m.function, c.x);
            check_every_mode(m, c.x, [&](int k) {
                return expected_of(want, k);
            });
            for (int k = 0; k < 4; ++k) {
                // The boundary of rounding to nearest is the midpoint; that
                // of the directed modes a number of the format.
                if (c.midpoint != (fe_modes[k] == FE_TONEAREST)) continue;
                for (const auto& v : m.variants) {
                    if (v.needs_fma && !detail::fma_supported()) continue;
                    const auto fast = call(v.fast, c.x, setup{fe_modes[k]});
                    EXPECT_FALSE(fast.value.decided)
                        << m.name << "_" << v.name << " " << mode_names[k] << ": the fast path decided " << hex(fast.value.value);
                    if constexpr (std::is_same_v<T, double>) {
                        const auto first = call(first_step(m.function, v.needs_fma), c.x, setup{fe_modes[k]});
                        EXPECT_FALSE(first.value.decided) << m.name << "_" << v.name << " " << mode_names[k]
                                                          << ": the first step decided " << hex(first.value.value);
                    }
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cr, HardCases, testing::ValuesIn(member_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The extended accurate path alone, as each function enters it.
template <function f>
long double accurate_alone(long double x)
{
    return detail::accurate_extended_entry(f, x);
}

TEST(ExtendedAccuratePath, MatchesMpfrOnRandomArgumentsInEveryMode)
{
    for (const auto& m : invhyp::cr::extended_members) {
        long double (*accurate)(long double) = nullptr;
        switch (m.function) {
        case function::asinh: accurate = accurate_alone<function::asinh>; break;
        case function::acosh: accurate = accurate_alone<function::acosh>; break;
        case function::atanh: accurate = accurate_alone<function::atanh>; break;
        case function::sinh: accurate = accurate_alone<function::sinh>; break;
        case function::cosh: accurate = accurate_alone<function::cosh>; break;
        case function::tanh: accurate = accurate_alone<function::tanh>; break;
        }
        check::argument_source<long double> arguments(m.function, 77 + static_cast<int>(m.function));
        int checked = 0;
        while (checked < INVHYP_CRL_ACCURATE_SAMPLES) {
            const long double x = arguments.next();
            const long double a = __builtin_fabsl(x);
            // The accurate path's domain: 2^-32 <= |x|, inside f's domain
            // and away from its exact cases; sinh and cosh below 2^15 (the
            // results beyond the format overflow there by the mode).
            if (a < 0x1p-32L || (m.function == function::acosh && x <= 1.0L) || (m.function == function::atanh && a >= 1.0L) ||
                ((m.function == function::sinh || m.function == function::cosh) && a >= 0x1p15L))
                continue;
            const check::rounded<long double> want = check::correctly_rounded(m.function, x);
            for (int k = 0; k < 4; ++k) {
                const std::string differs = what_differs(call(accurate, x, setup{fe_modes[k]}),
                                                  expected_of(want, k), x);
                EXPECT_TRUE(differs.empty()) << m.name << " accurate path (" << hex(x) << ") " << mode_names[k] << ": " << differs;
            }
            ++checked;
        }
    }
}

}  // namespace
