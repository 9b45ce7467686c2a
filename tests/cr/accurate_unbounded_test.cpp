// The accurate path's steps beyond its table's 1024 bits (cr/accurate.cpp):
// the constants it sums at run time, against the generated table at 1024
// bits and against MPFR at 2048 and 4096, within the error count it
// states; and the engine started at 2048 and 4096 bits, so that those
// steps and their constants make the result, against MPFR's correctly
// rounded asinh, acosh and atanh at 53 and 64 bits in each direction, on
// weighted random arguments, and against every function's on the hard
// cases of both formats (sinh, cosh and tanh: the extended ones).
#include "cr/accurate.hpp"
#include "tests/cr/accurate_reference.hpp"
#include "tools/cr_check/arguments_extended.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace invhyp::cr::detail;
using invhyp::cr_check::function;

// The steps' limb counts: F = 64 (limbs - 1) fraction bits.
constexpr int limbs_1024 = 17;
constexpr int limbs_2048 = 33;
constexpr int limbs_4096 = 65;

// An integer of the given limbs (least significant first) as an mpz.
void set_limbs(mpz_t z, const std::vector<std::uint64_t>& limbs)
{
    mpz_import(z, limbs.size(), -1, sizeof(std::uint64_t), 0, 0, limbs.data());
}

// floor(v 2^F) from MPFR, for v = log(2) (j = 0) or -log(1 - 2^-j): v
// evaluated rounded down and up at F + 64 bits; the two floors must agree
// (they do unless v 2^F lies within 2^-60 of an integer).
void mpfr_floor_of_constant(mpz_t out, int j, int f_bits)
{
    mpz_t other;
    mpz_init(other);
    for (const mpfr_rnd_t rnd : {MPFR_RNDD, MPFR_RNDU}) {
        mpfr_t v, y;
        mpfr_inits2(f_bits + 64, v, y, static_cast<mpfr_ptr>(nullptr));
        if (j == 0) {
            mpfr_const_log2(v, rnd);
        } else {
            mpfr_set_si_2exp(y, -1, -j, MPFR_RNDN);                 // -2^-j, exact
            mpfr_log1p(v, y, rnd == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD);  // log(1 - 2^-j) < 0
            mpfr_neg(v, v, MPFR_RNDN);
        }
        mpfr_mul_2si(v, v, f_bits, MPFR_RNDN);  // exact
        mpfr_get_z(rnd == MPFR_RNDD ? out : other, v, MPFR_RNDD);
        mpfr_clears(v, y, static_cast<mpfr_ptr>(nullptr));
    }
    EXPECT_EQ(mpz_cmp(out, other), 0) << "MPFR's bounds do not fix floor(v 2^" << f_bits << ") for j = " << j;
    mpz_clear(other);
}

// The summed constant as an integer count of ulps, and its error count.
struct summed {
    std::vector<std::uint64_t> limbs;
    std::uint64_t error;
};

summed sum_constant(int j, int limbs)
{
    summed s{std::vector<std::uint64_t>(static_cast<std::size_t>(limbs)), 0};
    s.error = accurate_summed_constant(j, limbs, s.limbs.data());
    return s;
}

// The sum S lies below the constant v by less than c ulps, so
// T = floor(v 2^F) satisfies 0 <= T - S < c.
void expect_within_count(const summed& s, const mpz_t floor_value, int j, const char* against)
{
    ASSERT_NE(s.error, 0u) << "no storage";
    mpz_t sum, difference;
    mpz_inits(sum, difference, static_cast<mpz_ptr>(nullptr));
    set_limbs(sum, s.limbs);
    mpz_sub(difference, floor_value, sum);
    EXPECT_GE(mpz_sgn(difference), 0) << "j = " << j << ": the sum exceeds " << against;
    EXPECT_LT(mpz_cmp_ui(difference, s.error), 0)
        << "j = " << j << ": the sum lies " << mpz_get_si(difference) << " ulps below " << against
        << ", beyond its count " << s.error;
    mpz_clears(sum, difference, static_cast<mpz_ptr>(nullptr));
}

TEST(AccurateConstants, SummedAt1024BitsMatchTheGeneratedTable)
{
    for (int j = 0; j <= log_factor_count; ++j) {
        const summed s = sum_constant(j, limbs_1024);
        const std::uint64_t* row = j == 0 ? ln2_fixed : log_factor_fixed[j - 1];
        mpz_t table;
        mpz_init(table);
        set_limbs(table, std::vector<std::uint64_t>(row, row + fixed_table_limbs));
        expect_within_count(s, table, j, "the table");
        mpz_clear(table);
    }
}

TEST(AccurateConstants, SummedBeyondTheTableMatchMpfr)
{
    for (const int limbs : {limbs_2048, limbs_4096}) {
        for (int j = 0; j <= log_factor_count; ++j) {
            const summed s = sum_constant(j, limbs);
            mpz_t reference;
            mpz_init(reference);
            mpfr_floor_of_constant(reference, j, 64 * (limbs - 1));
            expect_within_count(s, reference, j, limbs == limbs_2048 ? "MPFR at 2048 bits" : "MPFR at 4096 bits");
            mpz_clear(reference);
        }
    }
}

// The engine started at `limbs` limbs against MPFR, at each precision in
// `precisions`, in each direction.
void expect_correctly_rounded(function f, binary_value x, std::initializer_list<int> precisions, int limbs,
                              const std::string& what)
{
    for (const int precision : precisions) {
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
    int samples;  // random arguments per function
};

// Weighted random arguments (tiny, near 1, huge) inside the engine's
// domain: 2^-64 <= x, x > 1 for acosh, x < 1 for atanh.
TEST(AccurateBeyondTable, RandomArgumentsMatchMpfr)
{
    constexpr start starts[] = {{limbs_2048, INVHYP_ACCURATE_SAMPLES}, {limbs_4096, INVHYP_ACCURATE_SAMPLES / 4}};
    constexpr function functions[] = {function::asinh, function::acosh, function::atanh};
    for (const start& s : starts) {
        for (const function f : functions) {
            invhyp::cr_check::argument_source<long double> arguments(f, 2024 + static_cast<int>(f));
            for (int checked = 0; checked < s.samples;) {
                const long double x = arguments.next();
                const long double a = std::fabs(x);
                if (!std::isfinite(a) || a < 0x1p-64L || (f == function::acosh && a <= 1.0L) ||
                    (f == function::atanh && a >= 1.0L))
                    continue;
                expect_correctly_rounded(f, binary_of(a), {53, 64}, s.limbs, "random");
                ++checked;
            }
        }
    }
}

struct hard_case {
    function f;
    binary_value x;
};

// The arguments of a hard-case file (function name first, argument in
// hexadecimal second; an "l" suffix names the extended functions).
std::vector<hard_case> read_hard_cases(const char* path)
{
    std::ifstream file(path);
    std::vector<hard_case> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string f, argument;
        fields >> f >> argument;
        if (!f.empty() && f.back() == 'l') f.pop_back();
        bool named = false;
        for (const function g : {function::asinh, function::acosh, function::atanh, function::sinh, function::cosh,
                                 function::tanh}) {
            if (f != name(g)) continue;
            cases.push_back({g, binary_of(std::strtold(argument.c_str(), nullptr))});
            named = true;
        }
        EXPECT_TRUE(named) << path << ": no function named " << f;
    }
    return cases;
}

// Each file's cases at the precision whose boundaries they come close to,
// from both starting precisions (every `stride`-th case from 4096 bits).
TEST(AccurateBeyondTable, HardCasesMatchMpfr)
{
    const struct {
        const char* path;
        int precision;
        std::size_t least_count;
    } files[] = {{INVHYP_CR_HARD_CASES, 53, 100}, {INVHYP_CRL_HARD_CASES, 64, 40}};
    for (const auto& file : files) {
        const std::vector<hard_case> cases = read_hard_cases(file.path);
        ASSERT_GE(cases.size(), file.least_count) << "could not read " << file.path;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            expect_correctly_rounded(cases[i].f, cases[i].x, {file.precision}, limbs_2048, "hard case");
            if (i % INVHYP_ACCURATE_HARD_STRIDE == 0)
                expect_correctly_rounded(cases[i].f, cases[i].x, {file.precision}, limbs_4096, "hard case");
        }
    }
}

}  // namespace
