// The accurate path's sinh, cosh and tanh (cr/accurate.cpp): the engine
// started at 128 bits (its first step), at 1024 (the table's last) and at
// 2048 and 4096 (the constants summed at run time), against MPFR's
// correctly rounded sinh, cosh and tanh at 53 and 64 bits in each
// direction: on weighted random arguments of both formats, and on the
// edges of the method: the tiny arguments (the cancellation of e^x - e^-x
// and e^2x - 1, the series), the switch from the series to the
// exponential at log(2), the overflow thresholds of double and extended,
// and tanh within a few ulps of 1 and beyond, where it is decided without
// evaluation.
#include "cr/accurate.hpp"
#include "tests/cr/accurate_reference.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/reference.hpp"
#include "tools/cr_check/reference_extended.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

using namespace invhyp::cr::detail;
using invhyp::cr_check::function;

// The steps' limb counts: F = 64 (limbs - 1) fraction bits.
constexpr int limbs_128 = 3;
constexpr int limbs_1024 = 17;
constexpr int limbs_2048 = 33;
constexpr int limbs_4096 = 65;

constexpr function forward_functions[] = {function::sinh, function::cosh, function::tanh};

// The engine's domain for the forward functions: 2^-64 <= x, and x < 2^15
// for sinh and cosh.
bool in_domain(function f, long double a)
{
    return std::isfinite(a) && a >= 0x1p-64L && (f == function::tanh || a < 0x1p15L);
}

void expect_correctly_rounded(function f, binary_value x, int limbs, const std::string& what)
{
    for (const int precision : {53, 64}) {
        for (const direction d : {direction::to_nearest, direction::up, direction::down}) {
            const binary_value got = accurate_value_from(f, x, precision, d, limbs);
            const binary_value want = mpfr_rounded(f, x, precision, d);
            EXPECT_TRUE(got.significand == want.significand && got.exponent == want.exponent)
                << name(f) << "(0x" << std::hex << x.significand << std::dec << " 2^" << x.exponent << ") " << what
                << ", " << precision << " bits, direction " << static_cast<int>(d) << ", from " << 64 * (limbs - 1)
                << " bits: got 0x" << std::hex << got.significand << std::dec << " 2^" << got.exponent << ", want 0x"
                << std::hex << want.significand << std::dec << " 2^" << want.exponent;
        }
    }
}

struct start {
    int limbs;
    int samples;  // random arguments per function and format
};

// Weighted random arguments of both formats (tiny, moderate, near
// overflow, tanh near 1 and beyond) within the engine's domain.
TEST(AccurateForward, RandomArgumentsMatchMpfr)
{
    constexpr start starts[] = {{limbs_128, 4 * INVHYP_ACCURATE_SAMPLES},
                                {limbs_1024, INVHYP_ACCURATE_SAMPLES},
                                {limbs_2048, INVHYP_ACCURATE_SAMPLES / 2},
                                {limbs_4096, INVHYP_ACCURATE_SAMPLES / 8}};
    for (const start& s : starts) {
        for (const function f : forward_functions) {
            const auto seed = static_cast<std::uint64_t>(3000 + 10 * s.limbs + static_cast<int>(f));
            invhyp::cr_check::argument_source<double> doubles(f, seed);
            invhyp::cr_check::argument_source<long double> extendeds(f, seed);
            for (int checked = 0; checked < s.samples;) {
                const long double a = std::fabs(static_cast<long double>(doubles.next()));
                if (!in_domain(f, a)) continue;
                expect_correctly_rounded(f, binary_of(a), s.limbs, "random double argument");
                ++checked;
            }
            for (int checked = 0; checked < s.samples;) {
                const long double a = std::fabs(extendeds.next());
                if (!in_domain(f, a)) continue;
                expect_correctly_rounded(f, binary_of(a), s.limbs, "random extended argument");
                ++checked;
            }
        }
    }
}

// The arguments `count` steps of 2^(e - 63) around t (t's exponent e):
// the neighbours of an edge in the 64-bit format.
void expect_around(function f, long double t, int count, int limbs, const std::string& what)
{
    const long double step = std::ldexp(1.0L, std::ilogb(t) - 63);
    for (int k = -count; k <= count; ++k) {
        const long double a = t + static_cast<long double>(k) * step;  // exact
        if (in_domain(f, a)) expect_correctly_rounded(f, binary_of(a), limbs, what);
    }
}

TEST(AccurateForward, EdgesMatchMpfr)
{
    const struct {
        long double t;
        const char* what;
    } edges[] = {
        {0x1p-64L, "the least argument"},
        {0x1.8p-40L, "tiny: the series' first terms"},
        {0x1p-33L, "tiny"},
        {0x1.62e42fefa39ef358p-1L, "log(2): the series against the exponential"},
        {0.5L, "a half"},
        {1.0L, "one"},
        {710.4758600739439L, "double's overflow threshold of sinh and cosh"},
        {709.782712893384L, "double's overflow threshold of exp"},
        {11356.523406294143949L, "extended's overflow threshold of exp"},
        {11357.216553474703895L, "extended's overflow threshold of sinh and cosh"},
        {0x1.fffffffffffffffep14L, "the largest argument of sinh and cosh"},
        {19.06L, "tanh a few ulps of double below 1"},
        {22.5L, "tanh a few ulps of extended below 1"},
        {32.0L, "tanh decided without evaluation"},
        {0x1p100L, "tanh of a huge argument"},
    };
    for (const auto& edge : edges)
        for (const function f : forward_functions)
            for (const int limbs : {limbs_128, limbs_2048}) expect_around(f, edge.t, 3, limbs, edge.what);
}

// tanh(x) near 1 - j 2^-(p + 1), j = 1 to 16, at p = 53 and 64 bits: x =
// atanh of it, so that tanh(x) comes within about 2^-120 of the values
// just below 1 (even j, the directed modes' boundaries) and of the
// midpoints between them (odd j, the boundaries of rounding to nearest).
TEST(AccurateForward, TanhWithinAFewUlpsOfOne)
{
    for (const int bits : {53, 64}) {
        for (int j = 1; j <= 16; ++j) {
            mpfr_t t, x;
            mpfr_inits2(128, t, x, static_cast<mpfr_ptr>(nullptr));
            mpfr_set_ui_2exp(t, static_cast<unsigned long>(j), -(bits + 1), MPFR_RNDN);  // j 2^-(p + 1)
            mpfr_ui_sub(t, 1, t, MPFR_RNDN);                                             // exact
            mpfr_atanh(x, t, MPFR_RNDN);
            const long double a = mpfr_get_ld(x, MPFR_RNDN);
            mpfr_clears(t, x, static_cast<mpfr_ptr>(nullptr));
            for (const int limbs : {limbs_128, limbs_1024})
                expect_around(function::tanh, a, 2, limbs, "tanh near 1 - " + std::to_string(j) + " 2^-" +
                                                                std::to_string(bits + 1));
        }
    }
}

// The double entry (accurate_double) in the four modes, against the
// double reference (tools/cr_check/reference.hpp), on random arguments of
// either sign with 2^-30 <= |x| and, for sinh and cosh, finite results:
// cosh's result is positive whatever x's sign, sinh and tanh take it.
TEST(AccurateForward, DoubleEntryMatchesTheReference)
{
    constexpr invhyp::cr::rounding modes[] = {invhyp::cr::rounding::to_nearest, invhyp::cr::rounding::upward,
                                              invhyp::cr::rounding::downward, invhyp::cr::rounding::toward_zero};
    for (const function f : forward_functions) {
        invhyp::cr_check::argument_source<double> arguments(f, 4000 + static_cast<int>(f));
        for (int checked = 0; checked < INVHYP_ACCURATE_SAMPLES;) {
            const double x = arguments.next();
            if (!std::isfinite(x) || std::fabs(x) < 0x1p-30 || (f != function::tanh && std::fabs(x) >= 0x1.6p9))
                continue;
            const invhyp::cr_check::rounded<double> want = invhyp::cr_check::correctly_rounded(f, x);
            for (int m = 0; m < 4; ++m) {
                const double got = accurate_double(f, x, modes[m]);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want.value[m]))
                    << name(f) << "(" << std::hexfloat << x << ") " << invhyp::cr_check::mode_names[m] << ": got "
                    << got << ", want " << want.value[m] << std::defaultfloat;
            }
            ++checked;
        }
    }
}

// The references' cases that the forward functions add, per mode (to
// nearest, upward, downward, toward zero), from their mathematics: sinh
// and cosh beyond the overflow thresholds (infinity, or the largest finite
// value where the mode rounds toward zero), tanh of large arguments (1, or
// the value below it where the mode rounds toward zero), and, in extended,
// the stand-ins of the arguments below 2^-64: cosh just above 1, sinh just
// beyond x, tanh just inside it.
TEST(AccurateForward, ReferencesOfTheForwardFunctions)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double dmax = std::numeric_limits<double>::max();
    constexpr long double linf = std::numeric_limits<long double>::infinity();
    constexpr long double lmax = std::numeric_limits<long double>::max();
    const struct {
        function f;
        double x;
        double want[4];
    } doubles[] = {
        {function::sinh, 711.0, {inf, inf, dmax, dmax}},
        {function::sinh, -711.0, {-inf, -dmax, -inf, -dmax}},
        {function::cosh, -711.0, {inf, inf, dmax, dmax}},
        {function::tanh, 40.0, {1.0, 1.0, 1.0 - 0x1p-53, 1.0 - 0x1p-53}},
        {function::tanh, -0x1p900, {-1.0, -1.0 + 0x1p-53, -1.0, -1.0 + 0x1p-53}},
    };
    for (const auto& c : doubles) {
        const invhyp::cr_check::rounded<double> got = invhyp::cr_check::correctly_rounded(c.f, c.x);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(got.value[m], c.want[m]) << name(c.f) << "(" << c.x << ") " << invhyp::cr_check::mode_names[m];
    }
    const struct {
        function f;
        long double x;
        long double want[4];
    } extendeds[] = {
        {function::sinh, 11400.0L, {linf, linf, lmax, lmax}},
        {function::cosh, -11357.3L, {linf, linf, lmax, lmax}},
        {function::tanh, 1e6L, {1.0L, 1.0L, 1.0L - 0x1p-64L, 1.0L - 0x1p-64L}},
        {function::cosh, 0x1p-100L, {1.0L, 1.0L + 0x1p-63L, 1.0L, 1.0L}},
        {function::sinh, -0x1p-100L, {-0x1p-100L, -0x1p-100L, -0x1.0000000000000002p-100L, -0x1p-100L}},
        {function::tanh, 0x1p-100L, {0x1p-100L, 0x1p-100L, 0x1.fffffffffffffffep-101L, 0x1.fffffffffffffffep-101L}},
    };
    for (const auto& c : extendeds) {
        const invhyp::cr_check::rounded<long double> got = invhyp::cr_check::correctly_rounded(c.f, c.x);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(got.value[m], c.want[m]) << name(c.f) << "(" << c.x << ") " << invhyp::cr_check::mode_names[m];
    }
}

}  // namespace
