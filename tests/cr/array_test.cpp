// The array entries of the double functions (cr/array.cpp), through the
// harness (tests/cr/harness.hpp): every loop the processor has (AVX-512F,
// AVX2, the scalar loop) and the entries themselves, in the caller's mode
// and in each fixed mode, with the caller in each of the four modes.
//
// - Arrays of weighted random arguments (tools/cr_check's source: tiny,
//   subnormal, huge, near 1 and the methods' edges), the hard cases (which
//   the vector steps cannot decide) and the special values, scattered at
//   random positions and of a length that no vector width divides: every
//   element must be MPFR's correct rounding (Annex F's value for the
//   special ones) and the scalar public function's result, bit for bit;
//   the call must raise exactly the exceptions some element's result
//   raises, set errno as the last element with a domain or pole error
//   does (or leave it alone), and leave MXCSR and the x87 control word as
//   found.
// - Every length up to 70 at every offset from a 64-byte boundary, and in
//   place: the results the scalar function's, nothing written outside the
//   array.
// - The vector steps' approximations alone (before their rounding test)
//   against MPFR, on arguments aimed at their bounds' worst: the error
//   within the bound their Method proves, and the low part within the
//   2^-9.99 of the result that the radius assumes.
#include "cr/array.hpp"
#include "cr/arrays.hpp"
#include "tests/cr/harness.hpp"
#include "tools/cr_check/arguments.hpp"
#include "tools/cr_check/reference.hpp"
#include "tools/mpfr_value.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace cr = invhyp::cr;
namespace check = invhyp::cr_check;
namespace detail = invhyp::cr::detail;
using cr::function;
using namespace invhyp::testkit;

constexpr int contract_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

const cr::member<double>& member_of(function f)
{
    for (const cr::member<double>& m : cr::double_members)
        if (m.function == f) return m;
    return cr::double_members[0];
}

// One way of running an array entry: y = f(x) in the caller's mode, or in
// the fixed mode m.
struct loop {
    std::string name;
    std::function<void(std::size_t, const double*, double*, bool, cr::rounding)> run;
};

std::vector<loop> loops_of(const cr::array_entries& a)
{
    std::vector<loop> all{{"entry", [&a](std::size_t n, const double* x, double* y, bool fixed, cr::rounding m) {
                               if (fixed)
                                   a.entry_in(n, x, y, m);
                               else
                                   a.entry(n, x, y);
                           }}};
    const std::pair<detail::array_lanes, const char*> lanes[] = {
        {detail::array_lanes::avx512, "avx512"}, {detail::array_lanes::avx2, "avx2"}, {detail::array_lanes::none, "scalar"}};
    for (const auto& named : lanes) {
        const detail::array_lanes l = named.first;
        if (!detail::array_lanes_supported(l)) continue;
        all.push_back({named.second, [&a, l](std::size_t n, const double* x, double* y, bool fixed, cr::rounding m) {
                           a.entry_on(l, n, x, y, fixed, m);
                       }});
    }
    return all;
}

// What Annex F says of x outside f's domain, at a pole, or not finite;
// false for the arguments whose value MPFR gives.
bool special_expectation(function f, double x, expectation<double>& e)
{
    const auto nan = [&](int flags, int errno_value) {
        e = {value_kind::quiet_nan, 0.0, flags, errno_value};
        return true;
    };
    if (std::isnan(x)) return nan(check::is_quiet_nan(x) ? 0 : FE_INVALID, errno_sentinel);
    switch (f) {
    case function::asinh:
        if (std::isinf(x)) return e = {value_kind::bits, x, 0}, true;
        return false;
    case function::acosh:
        if (x < 1) return nan(FE_INVALID, EDOM);
        if (std::isinf(x)) return e = {value_kind::bits, x, 0}, true;
        return false;
    case function::atanh:
        if (std::fabs(x) > 1) return nan(FE_INVALID, EDOM);
        if (std::fabs(x) == 1)
            return e = {value_kind::bits, std::copysign(std::numeric_limits<double>::infinity(), x), FE_DIVBYZERO, ERANGE}, true;
        return false;
    case function::sinh:
        if (std::isinf(x)) return e = {value_kind::bits, x, 0}, true;
        return false;
    case function::cosh:
        if (std::isinf(x)) return e = {value_kind::bits, std::numeric_limits<double>::infinity(), 0}, true;
        return false;
    case function::tanh:
        if (std::isinf(x)) return e = {value_kind::bits, std::copysign(1.0, x), 0}, true;
        return false;
    }
    return false;
}

// The expectation of f(x) in each mode.
std::array<expectation<double>, 4> expected_of(function f, double x)
{
    std::array<expectation<double>, 4> e{};
    expectation<double> special{};
    if (special_expectation(f, x, special)) {
        e.fill(special);
        return e;
    }
    const check::rounded<double> want = check::correctly_rounded(f, x);
    for (int k = 0; k < 4; ++k) e[k] = expected_of(want, k);
    return e;
}

bool value_matches(double got, const expectation<double>& e)
{
    return e.kind == value_kind::quiet_nan ? check::is_quiet_nan(got) : same_bits(got, e.value);
}

// The special values and the domains' edges, both signs.
std::vector<double> specials_of(function f)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double snan = std::numeric_limits<double>::signaling_NaN();
    std::vector<double> xs{0.0, inf, std::numeric_limits<double>::quiet_NaN(), snan, 0x1p-1074, 0x1p-1022, DBL_MAX, 1.0,
                           0x1.0000000000001p+0, 0x1.fffffffffffffp-1, 0.5, 2.0, 0x1p-9, 0x1.fffffffffffffp-10, 0x1p8,
                           0x1.fffffffffffffp+7, 0x1p500, 0x1p-3, 0x1p-960, 0x1.fffffffffffffp-961, 0x1p-26,
                           0x1.fffffffffffffp-27, 0x1p-27, 0x1.fffffffffffffp-28};
    if (f == function::acosh) xs.insert(xs.end(), {1 + 0x1p-52, 1 + 0x1p-50, 1.0625});
    const std::size_t n = xs.size();
    for (std::size_t i = 0; i < n; ++i) xs.push_back(-xs[i]);
    return xs;
}

// The hard cases of f in hard_cases_double.txt, both signs for the odd
// functions.
std::vector<double> hard_cases_of(function f)
{
    std::ifstream file(INVHYP_CR_HARD_CASES);
    std::vector<double> xs;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, argument;
        fields >> name >> argument;
        if (name != cr::name(f)) continue;
        const double x = std::strtod(argument.c_str(), nullptr);
        xs.push_back(x);
        if (f != function::acosh) xs.push_back(-x);
    }
    return xs;
}

class ArrayEntries : public testing::TestWithParam<function> {};

TEST_P(ArrayEntries, EveryElementIsMpfrsAndTheScalarFunctionsWithItsFlagsInEveryModeAndLoop)
{
    const function f = GetParam();
    const cr::member<double>& m = member_of(f);
    const cr::array_entries* a = cr::arrays_of(m);
    ASSERT_NE(a, nullptr);

    // Random arguments with the hard cases and the special values among
    // them at random positions; 32 k + 13 of them.
    check::argument_source<double> source(f, 20240701 + static_cast<std::uint64_t>(f));
    std::vector<double> xs;
    for (int i = 0; i < INVHYP_CR_ARRAY_SAMPLES; ++i) xs.push_back(source.next());
    std::mt19937_64 random(7);
    for (const std::vector<double>& extra : {hard_cases_of(f), specials_of(f)}) {
        for (const double x : extra) {
            const auto at = static_cast<std::ptrdiff_t>(random() % (xs.size() + 1));
            xs.insert(xs.begin() + at, x);
        }
    }
    while (xs.size() % 32 != 13) xs.push_back(source.next());
    const std::size_t n = xs.size();
    ASSERT_GT(hard_cases_of(f).size(), 20u);

    std::vector<std::array<expectation<double>, 4>> expected;
    for (const double x : xs) expected.push_back(expected_of(f, x));
    // The scalar functions' results: in each caller's mode, and in each
    // fixed mode (with the caller to nearest).
    std::array<std::vector<double>, 4> scalar_in_callers{};
    std::array<std::vector<double>, 4> scalar_fixed{};
    for (int k = 0; k < 4; ++k) {
        for (const double x : xs) {
            scalar_in_callers[k].push_back(call(m.entry, x, setup{fe_modes[k]}).value);
            scalar_fixed[k].push_back(call(m.entries_in[k], x, setup{}).value);
        }
    }

    int failures = 0;
    for (const loop& l : loops_of(*a)) {
        for (int form = -1; form < 4; ++form) {  // -1: the caller's mode; else the fixed mode
            const bool fixed = form >= 0;
            for (int k = 0; k < 4 && failures < 10; ++k) {
                const int mode = fixed ? form : k;
                const std::string what = l.name + (fixed ? std::string(" ") + fixed_suffixes[form] : std::string(" plain")) +
                                         " with the caller " + check::mode_names[k];
                std::vector<double> y(n, 7.0);
                const cr::rounding fixed_mode = fixed ? fixed_modes[form] : cr::rounding::to_nearest;
                const outcome<int> o = call(
                    [&](const double* x) {
                        l.run(n, x, y.data(), fixed, fixed_mode);
                        return 0;
                    },
                    xs.data(), setup{fe_modes[k]});
                int flags = 0;
                int errno_value = errno_sentinel;
                for (std::size_t i = 0; i < n; ++i) {
                    const expectation<double>& e = expected[i][mode];
                    flags |= e.flags;
                    if (e.errno_value != errno_sentinel) errno_value = e.errno_value;
                    const double scalar = fixed ? scalar_fixed[form][i] : scalar_in_callers[k][i];
                    if (!value_matches(y[i], e) || !same_bits(y[i], scalar)) {
                        ++failures;
                        ADD_FAILURE() << what << ": element " << i << ", x = " << hex(xs[i]) << ": got " << hex(y[i])
                                      << ", want " << (e.kind == value_kind::quiet_nan ? "a quiet NaN" : hex(e.value))
                                      << ", the scalar function " << hex(scalar);
                        if (failures >= 10) break;
                    }
                }
                EXPECT_FALSE(o.trapped) << what;
                EXPECT_EQ(o.flags & contract_flags, flags) << what << ": exceptions " << flag_names(o.flags & contract_flags)
                                                           << ", want " << flag_names(flags);
                EXPECT_EQ(o.errno_after, errno_value) << what;
                EXPECT_EQ(environment_changes(o.before, o.after), "") << what;
            }
        }
    }
}

// The exceptions of a whole array are those of its elements together,
// which the test above checks; here each argument fills an array alone
// (37 copies, in every lane of the vector steps), so that an exception the
// vector steps raised for it spuriously, hidden there by another element
// raising the same, shows.
TEST_P(ArrayEntries, AnArrayOfOneArgumentRaisesOnlyItsExceptions)
{
    const function f = GetParam();
    const cr::array_entries& a = *cr::arrays_of(member_of(f));
    check::argument_source<double> source(f, 31 + static_cast<std::uint64_t>(f));
    std::vector<double> xs = specials_of(f);
    for (const double x : hard_cases_of(f)) xs.push_back(x);
    for (int i = 0; i < INVHYP_CR_ARRAY_SAMPLES / 8; ++i) xs.push_back(source.next());
    constexpr std::size_t n = 37;
    int failures = 0;
    for (const double x : xs) {
        const std::array<expectation<double>, 4> e = expected_of(f, x);
        const std::vector<double> in(n, x);
        std::vector<double> y(n);
        for (const loop& l : loops_of(a)) {
            for (int form = -1; form < 4 && failures < 10; ++form) {
                const bool fixed = form >= 0;
                const cr::rounding fixed_mode = fixed ? fixed_modes[form] : cr::rounding::to_nearest;
                for (int k = 0; k < 4; ++k) {
                    const expectation<double>& want = e[fixed ? form : k];
                    const outcome<int> o = call(
                        [&](const double* p) {
                            l.run(n, p, y.data(), fixed, fixed_mode);
                            return 0;
                        },
                        in.data(), setup{fe_modes[k]});
                    if ((o.flags & contract_flags) != want.flags || o.errno_after != want.errno_value || !value_matches(y[n - 1], want))
                        ++failures, ADD_FAILURE() << l.name << (fixed ? std::string(" ") + fixed_suffixes[form] : " plain")
                                                  << " with the caller " << check::mode_names[k] << ", x = " << hex(x)
                                                  << ": exceptions " << flag_names(o.flags & contract_flags) << ", want "
                                                  << flag_names(want.flags) << "; errno " << errno_text(o.errno_after)
                                                  << ", want " << errno_text(want.errno_value) << "; value " << hex(y[n - 1]);
                }
            }
        }
    }
}

// Every short length at every offset from a 64-byte boundary, apart and
// in place; guards around the output catch a write beyond it.
TEST_P(ArrayEntries, ShortArraysAtEveryOffsetAndInPlaceWriteTheirElementsOnly)
{
    const function f = GetParam();
    const cr::member<double>& m = member_of(f);
    const cr::array_entries& a = *cr::arrays_of(m);
    check::argument_source<double> source(f, 99);
    constexpr double guard = -1234.5;
    alignas(64) double in[96];
    alignas(64) double out[96];
    int failures = 0;
    for (const loop& l : loops_of(a)) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            for (std::size_t n = 0; n <= 70 && failures < 10; ++n) {
                for (double& x : in) x = source.next();
                std::fill(std::begin(out), std::end(out), guard);
                for (const bool in_place : {false, true}) {
                    double* x = in + offset;
                    double* y = in_place ? x : out + offset;
                    std::vector<double> want;
                    for (std::size_t i = 0; i < n; ++i) want.push_back(m.entry(x[i]));
                    std::vector<double> around(in, in + 96);
                    l.run(n, x, y, false, cr::rounding::to_nearest);
                    for (std::size_t i = 0; i < n; ++i)
                        if (!same_bits(y[i], want[i]))
                            ++failures, ADD_FAILURE() << l.name << " n = " << n << " offset " << offset
                                                      << (in_place ? " in place" : "") << ": element " << i << " is "
                                                      << hex(y[i]) << ", the scalar function gives " << hex(want[i]);
                    double* buffer = in_place ? in : out;
                    for (std::size_t i = 0; i < 96; ++i) {
                        const bool inside = i >= offset && i < offset + n;
                        const double before = in_place ? around[i] : guard;
                        if (!inside && !same_bits(buffer[i], before))
                            ++failures, ADD_FAILURE() << l.name << " n = " << n << " offset " << offset
                                                      << (in_place ? " in place" : "") << ": wrote outside, at " << i;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cr, ArrayEntries, testing::Values(function::asinh, function::acosh, function::atanh),
                         [](const testing::TestParamInfo<function>& info) { return std::string(cr::name(info.param)); });

// The vector steps' approximations against their bounds.
struct step_case {
    const char* name;
    function f;
    detail::array_lanes lanes;
    void (*estimates)(std::size_t, const double*, detail::array_estimate*);
};

// x from the logarithm's argument z (or q), as in step_bounds_test: the
// inverse of z = a + sqrt(a^2 + 1), z = x + sqrt(x^2 - 1), q = (1 +
// a)/(1 - a).
double argument_for(function f, long double z)
{
    switch (f) {
    case function::asinh: return static_cast<double>((z - 1 / z) / 2);
    case function::acosh: return static_cast<double>((z + 1 / z) / 2);
    case function::atanh: return static_cast<double>((z - 1) / (z + 1));
    case function::sinh:
    case function::cosh:
    case function::tanh: break;
    }
    ADD_FAILURE() << name(f) << " has no logarithm's argument: the arrays serve the inverse functions";
    return 0;
}

// Arguments aimed at the bounds' worst: the logarithm's reduced argument
// at both ends of every table interval for every exponent its argument
// reaches (and, for the large arguments, of x itself), the ends of the
// ranges and their neighbours, the doubles next to 1, and random
// arguments log-uniform over the ranges; all in the step's ranges.
std::vector<double> aimed_arguments(function f)
{
    const double lowest = f == function::acosh ? 1 + 0x1p-52 : f == function::asinh ? 0x1p-26 : 0x1p-27;
    const double highest = f == function::atanh ? 1 - 0x1p-53 : DBL_MAX;
    std::vector<double> xs;
    const auto add = [&](double x) {
        if (x >= lowest && x <= highest) xs.push_back(x);
    };
    const int top_exponent = f == function::atanh ? 54 : 9;
    for (int j = 0; j < 256; ++j) {
        for (const int side : {-1, 1}) {
            const long double m = 1 + (j + side * 0.5L) / 256 - side * 0x1p-40L;
            for (int e = 0; e <= top_exponent; ++e) add(argument_for(f, std::ldexp(m, e)));
            if (f == function::atanh) continue;
            for (const int e : {8, 9, 10, 100, 499, 500, 501, 1000, 1023})  // x itself, from 2^8 on
                add(static_cast<double>(std::ldexp(m, e)));
        }
    }
    const double edges[] = {0x1p-27, 0x1p-26, 0x1p-9, 0x1p-3, 0.34, 0.75, 1.0, 1.0625, 1.25, 0x1p8, 0x1p500, DBL_MAX};
    for (const double edge : edges)
        for (int k = -64; k <= 64; ++k) add(edge + k * std::ldexp(1.0, std::ilogb(edge) - 52));
    if (f == function::acosh)
        for (int k = 1; k < 4096; k += 7) add(1 + k * 0x1p-52);
    if (f == function::atanh)
        for (int k = 1; k < 4096; k += 7) add(1 - k * 0x1p-53);
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double lo2 = std::log2(lowest), hi2 = std::log2(highest);
    for (int k = 0; k < 4000; ++k) add(std::exp2(lo2 + (hi2 - lo2) * unit(random)));
    if (f != function::asinh)  // log-uniform in the distance to 1
        for (int k = 0; k < 4000; ++k)
            add(f == function::acosh ? 1 + std::exp2(-52 + 60 * unit(random)) : 1 - std::exp2(-53 + 52 * unit(random)));
    for (std::size_t i = 0, n = xs.size(); i < n; ++i)
        if (f != function::acosh) xs.push_back(-xs[i]);
    while (xs.size() % 32 != 0) xs.push_back(xs.back());
    return xs;
}

void PrintTo(const step_case& c, std::ostream* os) { *os << c.name; }

class VectorStep : public testing::TestWithParam<step_case> {};

TEST_P(VectorStep, ErrorWithinTheProvenBoundAndLowPartWithinTheRadiusAssumption)
{
    const step_case& c = GetParam();
    if (!detail::array_lanes_supported(c.lanes)) GTEST_SKIP() << "the processor lacks the instruction set";
    const std::vector<double> xs = aimed_arguments(c.f);
    std::vector<detail::array_estimate> e(xs.size());
    c.estimates(xs.size(), xs.data(), e.data());
    constexpr double low_part = 0x1.02p-10;  // 2^-9.99 (log_first_low)
    double worst = 0;
    double worst_x = 0;
    int failures = 0;
    invhyp::mpfr_value y(320), sum(320);
    for (std::size_t i = 0; i < xs.size() && failures < 10; ++i) {
        if (e[i].bound == 0) {
            ++failures, ADD_FAILURE() << c.name << ": x = " << hex(xs[i]) << " is in the step's range, but left to the scalar function";
            continue;
        }
        mpfr_set_d(y, std::fabs(xs[i]), MPFR_RNDN);
        check::evaluate(c.f, y, y, MPFR_RNDN);
        mpfr_set_d(sum, e[i].hi, MPFR_RNDN);
        mpfr_add_d(sum, sum, e[i].lo, MPFR_RNDN);  // exact at 320 bits
        mpfr_sub(sum, sum, y, MPFR_RNDN);
        mpfr_div(sum, sum, y, MPFR_RNDN);
        const double error = std::fabs(mpfr_get_d(sum, MPFR_RNDU));
        if (error / e[i].bound > worst) worst = error / e[i].bound, worst_x = xs[i];
        if (std::fabs(e[i].lo) > low_part * std::fabs(mpfr_get_d(y, MPFR_RNDN)))
            ++failures, ADD_FAILURE() << c.name << ": x = " << hex(xs[i]) << ": low part " << hex(e[i].lo) << " of " << hex(e[i].hi);
    }
    std::printf("%s: %zu arguments, largest error %.3f of the bound (x = %a)\n", c.name, xs.size(), worst, worst_x);
    EXPECT_LE(worst, 1.0) << c.name << " at x = " << hex(worst_x);
}

const step_case step_cases[] = {
    {"asinh_avx512", function::asinh, detail::array_lanes::avx512, detail::asinh_estimates_avx512},
    {"acosh_avx512", function::acosh, detail::array_lanes::avx512, detail::acosh_estimates_avx512},
    {"atanh_avx512", function::atanh, detail::array_lanes::avx512, detail::atanh_estimates_avx512},
    {"asinh_avx2", function::asinh, detail::array_lanes::avx2, detail::asinh_estimates_avx2},
    {"acosh_avx2", function::acosh, detail::array_lanes::avx2, detail::acosh_estimates_avx2},
    {"atanh_avx2", function::atanh, detail::array_lanes::avx2, detail::atanh_estimates_avx2},
};

INSTANTIATE_TEST_SUITE_P(Cr, VectorStep, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<step_case>& info) { return std::string(info.param.name); });

}  // namespace
