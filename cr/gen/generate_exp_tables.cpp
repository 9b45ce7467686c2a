// invhyp_cr_generate_exp_tables: the table and constants of the exponential
// core (cr/exp_core.hpp), computed with MPFR, printed as C++ source.
//
//   invhyp_cr_generate_exp_tables exp > cr/exp_table.cpp
//   invhyp_cr_generate_exp_tables hyperbolic > cr/hyperbolic_table.cpp
//
// (the second: cosh and sinh at the centres of sinh's and cosh's first
// step intervals, hyperbolic_pieces.hpp).
//
// Besides the values, it checks the properties that the error bounds in
// exp_core.hpp rest on, and fails (exit status 1, nothing printed) if one
// does not hold.  tests/cr runs it and compares its output with the
// committed file.
#include "cr/gen/checks.hpp"
#include "cr/exp_core.hpp"
#include "cr/hyperbolic_table.hpp"
#include "tools/mpfr_value.hpp"

#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using invhyp::mpfr_value;

constexpr mpfr_prec_t wide = 512;  // every difference of a double and a value here is exact at it

using invhyp::cr::gen::hex;

// The checks of the properties the tables must have (checks.hpp).
invhyp::cr::gen::checks checks("invhyp_cr_generate_exp_tables", "i");

// |a - b| <= bound, a and b at any precision.
bool within(mpfr_srcptr a, mpfr_srcptr b, double bound)
{
    mpfr_value d(wide);
    mpfr_sub(d, a, b, MPFR_RNDN);  // exact at this precision for the values here
    mpfr_abs(d, d, MPFR_RNDN);
    return mpfr_cmp_d(d, bound) <= 0;
}

// v rounded to nearest.
double nearest(mpfr_srcptr v) { return mpfr_get_d(v, MPFR_RNDN); }

// 1/n! rounded to nearest.
double inverse_factorial(unsigned n, mpfr_ptr exact)
{
    mpfr_fac_ui(exact, n, MPFR_RNDN);  // exact for n <= 20 at this precision
    mpfr_ui_div(exact, 1, exact, MPFR_RNDN);
    return nearest(exact);
}

int print_exp_table()
{
    using namespace invhyp::cr::detail;
    constexpr int entries = 1 << exp_index_bits;

    // L = log(2)/256 = step_hi + step_lo + d_L.
    mpfr_value step(wide), rest(wide), scaled(wide);
    mpfr_const_log2(step, MPFR_RNDN);
    mpfr_div_2si(step, step, exp_index_bits, MPFR_RNDN);  // exact
    mpfr_mul_2si(scaled, step, 42, MPFR_RNDN);
    mpfr_rint(scaled, scaled, MPFR_RNDN);
    checks.require(mpfr_cmp_d(scaled, 0x1p34) < 0, "step_hi has at most 34 significant bits", -1);
    mpfr_div_2si(scaled, scaled, 42, MPFR_RNDN);
    const double step_hi = nearest(scaled);  // exact
    mpfr_sub_d(rest, step, step_hi, MPFR_RNDN);
    const double step_lo = nearest(rest);
    checks.require(std::fabs(step_lo) <= 0x1p-43, "|step_lo| <= 2^-43", -1);
    mpfr_sub_d(rest, rest, step_lo, MPFR_RNDN);
    mpfr_abs(rest, rest, MPFR_RNDN);
    checks.require(mpfr_cmp_d(rest, 0x1p-97) <= 0, "|L - step_hi - step_lo| <= 2^-97", -1);

    // The second step's split: step_hi + step_mid + step_tail, step_mid of
    // at most 34 significant bits.
    mpfr_value mid(34);
    mpfr_sub_d(rest, step, step_hi, MPFR_RNDN);
    mpfr_set(mid, rest, MPFR_RNDN);
    const double step_mid = nearest(mid);  // exact
    mpfr_sub_d(rest, rest, step_mid, MPFR_RNDN);
    const double step_tail = nearest(rest);
    checks.require(std::fabs(step_mid) <= 0x1p-43, "|step_mid| <= 2^-43", -1);
    checks.require(std::fabs(step_tail) <= 0x1p-77, "|step_tail| <= 2^-77", -1);
    mpfr_sub_d(rest, rest, step_tail, MPFR_RNDN);
    mpfr_abs(rest, rest, MPFR_RNDN);
    checks.require(mpfr_cmp_d(rest, 0x1p-130) <= 0, "|L - step_hi - step_mid - step_tail| <= 2^-130", -1);

    // 256/log(2) rounded, and the reduction's bounds with it: |kd| < 2^19
    // and 19 bits; |r| <= L (1/2 + eps) <= tau, eps the rounding of t, the
    // constant's error times x_max and |xl| 256/log(2).
    mpfr_value inverse(wide), error(wide), bound(wide);
    mpfr_ui_div(inverse, 1, step, MPFR_RNDN);
    const double inv_step = nearest(inverse);
    mpfr_sub_d(error, inverse, inv_step, MPFR_RNDN);
    mpfr_abs(error, error, MPFR_RNDU);
    mpfr_mul_d(error, error, exp_core_max, MPFR_RNDU);                  // x_max |256/log 2 - constant|
    const double t_max = exp_core_max * inv_step * (1 + 0x1p-52);          // above |t| (rounded up once more)
    mpfr_add_d(error, error, 0x1p-53 * t_max, MPFR_RNDU);                 // t's rounding
    mpfr_set_d(bound, exp_core_max * 0x1p-52, MPFR_RNDU);                 // |xl| (exact)
    mpfr_mul(bound, bound, inverse, MPFR_RNDU);
    mpfr_add(error, error, bound, MPFR_RNDU);
    checks.require(mpfr_cmp_d(error, std::exp2(-32.9)) <= 0, "|x/L - kd| <= 1/2 + 2^-32.9", -1);
    mpfr_add_d(bound, error, 0.5, MPFR_RNDU);
    mpfr_mul(bound, bound, step, MPFR_RNDU);
    checks.require(mpfr_cmp_d(bound, exp_tau) <= 0, "|r| <= tau", -1);
    checks.require(exp_tau < std::exp2(-9.5287), "tau < 2^-9.5287", -1);
    checks.require(std::floor(t_max + 0.5) + 1 < 0x1p19 && std::log2(t_max + 1.5) < 18.072, "|kd| < 2^18.072", -1);

    // The coefficients 1/n! rounded to nearest, each within the bound the
    // Method uses, and for n = 3 and 4 their rests, likewise.
    mpfr_value exact(wide), rounded(wide);
    double c[9] = {};
    double c_lo[5] = {};
    const double coefficient_error[9] = {0, 0, 0, 0x1p-56, 0x1p-58, 0x1p-60, 0x1p-63, 0x1p-66, 0x1p-69};
    for (unsigned n = 3; n <= 8; ++n) {
        c[n] = inverse_factorial(n, exact);
        mpfr_set_d(rounded, c[n], MPFR_RNDN);
        checks.require(within(rounded, exact, coefficient_error[n]), "|c_n - 1/n!| within its bound", static_cast<int>(n));
        if (n <= 4) {
            mpfr_sub_d(rest, exact, c[n], MPFR_RNDN);
            c_lo[n] = nearest(rest);
            mpfr_add_d(rounded, rounded, c_lo[n], MPFR_RNDN);  // exact
            checks.require(within(rounded, exact, coefficient_error[n] * 0x1p-53), "|c_n + c_n_lo - 1/n!| within its bound",
                    static_cast<int>(n));
        }
    }

    // 2^(i/256) = hi + lo.
    std::vector<dd> table;
    for (int i = 0; i < entries; ++i) {
        mpfr_value t(wide), sum(wide);
        mpfr_set_si(t, i, MPFR_RNDN);
        mpfr_div_2si(t, t, exp_index_bits, MPFR_RNDN);
        mpfr_exp2(t, t, MPFR_RNDN);
        const double hi = nearest(t);
        mpfr_sub_d(rest, t, hi, MPFR_RNDN);
        const double lo = nearest(rest) + 0.0;  // +0, not -0, for i = 0
        checks.require(hi >= 1.0 && hi < 2.0, "1 <= T_hi < 2", i);
        checks.require(std::fabs(lo) <= 0x1p-53, "|T_lo| <= 2^-53", i);
        mpfr_set_d(sum, hi, MPFR_RNDN);
        mpfr_add_d(sum, sum, lo, MPFR_RNDN);  // exact
        checks.require(within(sum, t, 0x1p-106), "|T_hi + T_lo - 2^(i/256)| <= 2^-106", i);
        table.push_back({hi, lo});
    }
    if (checks.failed()) return 1;

    std::printf("// Generated by invhyp_cr_generate_exp_tables (cr/gen/generate_exp_tables.cpp);\n");
    std::printf("// do not edit.  To regenerate:\n");
    std::printf("//\n");
    std::printf("//   build/bin/invhyp_cr_generate_exp_tables exp > cr/exp_table.cpp\n");
    std::printf("//\n");
    std::printf("// The table and constants of the exponential core (exp_core.hpp): for each\n");
    std::printf("// index i, 2^(i/256) = hi + lo, hi rounded to nearest and lo the rest\n");
    std::printf("// rounded to nearest; log(2)/256 = exp_step_hi + exp_step_lo, exp_step_hi\n");
    std::printf("// rounded to a multiple of 2^-42, exp_step_lo the rest rounded to nearest,\n");
    std::printf("// and for the second step exp_step_mid the rest rounded to 34 significant\n");
    std::printf("// bits, exp_step_tail what remains rounded to nearest; 256/log(2) and the\n");
    std::printf("// Taylor coefficients 1/n! rounded to nearest (exp_cn), for n = 3 and 4\n");
    std::printf("// with their rests rounded to nearest (exp_cn_lo).  The generator has\n");
    std::printf("// checked that 1 <= hi < 2, |lo| <= 2^-53 and hi + lo is within 2^-106 of\n");
    std::printf("// 2^(i/256); that exp_step_hi has at most 34 significant bits,\n");
    std::printf("// |exp_step_lo| and |exp_step_mid| <= 2^-43, |exp_step_tail| <= 2^-77,\n");
    std::printf("// and the splits within 2^-97 and 2^-130 of log(2)/256; that for |xh| <=\n");
    std::printf("// exp_core_max and |xl| <= 2^-52 |xh| the reduction gives |kd| <\n");
    std::printf("// 2^18.072 and |r| <= exp_tau; and that each coefficient (and the sum of\n");
    std::printf("// the two parts) is within the bound exp_core.hpp's Method uses.\n");
    std::printf("#include \"exp_core.hpp\"\n\n");
    std::printf("namespace invhyp::cr::detail {\n\n");
    std::printf("const double exp_inv_step = %s;\n", hex(inv_step).c_str());
    std::printf("const double exp_step_hi = %s;\n", hex(step_hi).c_str());
    std::printf("const double exp_step_lo = %s;\n", hex(step_lo).c_str());
    std::printf("const double exp_step_mid = %s;\n", hex(step_mid).c_str());
    std::printf("const double exp_step_tail = %s;\n", hex(step_tail).c_str());
    for (unsigned n = 3; n <= 8; ++n) std::printf("const double exp_c%u = %s;\n", n, hex(c[n]).c_str());
    for (unsigned n = 3; n <= 4; ++n) std::printf("const double exp_c%u_lo = %s;\n", n, hex(c_lo[n]).c_str());
    std::printf("\n");
    std::printf("const dd exp_table[%d] = {\n", entries);
    for (const dd& e : table) std::printf("    {%s, %s},\n", hex(e.hi).c_str(), hex(e.lo).c_str());
    std::printf("};\n\n}  // namespace invhyp::cr::detail\n");
    return 0;
}

// cosh(c) and sinh(c) for c = i/16, i = 0 ... hyperbolic_pieces, and
// tanh(c) for c = i/8, i = 0 ... tanh_pieces, each as hi + lo (hi rounded to
// nearest, lo the rest rounded to nearest), the Taylor coefficients 1/n!
// for n = 3 ... 10 and those of tanh to d^13, rounded to nearest: the
// constants of hyperbolic_pieces.hpp, with the properties its Method uses.
int print_hyperbolic_table()
{
    using namespace invhyp::cr::detail;
    struct entry {
        double c_hi, c_lo, s_hi, s_lo;
    };
    std::vector<entry> table;
    mpfr_value centre(wide), y(wide), rest(wide), sum(wide), bound(wide);
    const auto split = [&](mpfr_srcptr v, double& hi, double& lo, int i) {
        hi = nearest(v);
        mpfr_sub_d(rest, v, hi, MPFR_RNDN);  // exact
        lo = nearest(rest) + 0.0;            // +0, not -0, for sinh(0)
        checks.require(std::fabs(lo) <= 0x1p-53 * std::fabs(hi), "|lo| <= 2^-53 |hi|", i);
        mpfr_set_d(sum, hi, MPFR_RNDN);
        mpfr_add_d(sum, sum, lo, MPFR_RNDN);  // exact
        mpfr_sub(sum, sum, v, MPFR_RNDN);
        mpfr_abs(sum, sum, MPFR_RNDU);
        mpfr_abs(bound, v, MPFR_RNDN);
        mpfr_mul_2si(bound, bound, -106, MPFR_RNDN);
        checks.require(mpfr_cmp(sum, bound) <= 0, "|hi + lo - f(c)| <= 2^-106 f(c)", i);
    };
    for (int i = 0; i <= hyperbolic_pieces; ++i) {
        mpfr_set_si(centre, i, MPFR_RNDN);
        mpfr_div_2si(centre, centre, hyperbolic_piece_bits, MPFR_RNDN);  // exact
        entry e{};
        mpfr_cosh(y, centre, MPFR_RNDN);
        split(y, e.c_hi, e.c_lo, i);
        mpfr_sinh(y, centre, MPFR_RNDN);
        split(y, e.s_hi, e.s_lo, i);
        // Fast2Sum's condition in the evaluation: |P_hi| >= |Q_hi| |d| for
        // |d| <= 1/32 from i = 1 on (sinh(c) >= cosh(c)/32 there).
        if (i >= 1) checks.require(e.s_hi >= e.c_hi / 32, "sinh(c) >= cosh(c)/32", i);
        table.push_back(e);
    }
    mpfr_value exact(wide), rounded(wide);
    double c[11] = {};
    for (unsigned n = 3; n <= 10; ++n) {
        c[n] = inverse_factorial(n, exact);
        mpfr_set_d(rounded, c[n], MPFR_RNDN);
        mpfr_sub(rounded, rounded, exact, MPFR_RNDN);
        mpfr_abs(rounded, rounded, MPFR_RNDU);
        mpfr_mul_2si(exact, exact, -53, MPFR_RNDN);
        checks.require(mpfr_cmp(rounded, exact) <= 0, "|c_n - 1/n!| <= 2^-53 / n!", static_cast<int>(n));
    }
    // tanh(i/8) = hi + lo likewise, and tanh(c) >= 1/16 from i = 1 on (the
    // evaluation's Fast2Sum of T_hi and d).
    std::vector<double> tanh_hi, tanh_lo;
    for (int i = 0; i <= tanh_pieces; ++i) {
        mpfr_set_si(centre, i, MPFR_RNDN);
        mpfr_div_2si(centre, centre, tanh_piece_bits, MPFR_RNDN);  // exact
        mpfr_tanh(y, centre, MPFR_RNDN);
        double hi = 0, lo = 0;
        split(y, hi, lo, i);
        if (i >= 1) checks.require(hi >= 1.0 / 16, "tanh(c) >= 1/16", i);
        tanh_hi.push_back(hi);
        tanh_lo.push_back(lo);
    }
    // tanh's Taylor coefficients, exactly: 2^2n (2^2n - 1) B_2n / (2n)! for
    // d^(2n-1), the Bernoulli numbers from their recurrence B_m = -1/(m + 1)
    // sum over k < m of C(m + 1, k) B_k, then rounded to nearest.
    constexpr int highest = 14;  // B_14, for d^13
    mpq_t bernoulli[highest + 1];
    for (mpq_t& b : bernoulli) mpq_init(b);
    mpq_set_ui(bernoulli[0], 1, 1);
    mpz_t binomial, factorial;
    mpz_inits(binomial, factorial, nullptr);
    mpq_t term, coefficient;
    mpq_inits(term, coefficient, nullptr);
    for (int m = 1; m <= highest; ++m) {
        mpq_set_ui(bernoulli[static_cast<std::size_t>(m)], 0, 1);
        for (int k = 0; k < m; ++k) {
            mpz_bin_uiui(binomial, static_cast<unsigned long>(m + 1), static_cast<unsigned long>(k));
            mpq_set_z(term, binomial);
            mpq_mul(term, term, bernoulli[static_cast<std::size_t>(k)]);
            mpq_add(bernoulli[static_cast<std::size_t>(m)], bernoulli[static_cast<std::size_t>(m)], term);
        }
        mpq_set_si(term, -1, static_cast<unsigned long>(m + 1));
        mpq_mul(bernoulli[static_cast<std::size_t>(m)], bernoulli[static_cast<std::size_t>(m)], term);
    }
    double tanh_c[highest] = {};
    mpfr_value exact_c(wide), nearest_c(53);
    for (int n = 2; 2 * n <= highest; ++n) {
        mpz_ui_pow_ui(binomial, 4, static_cast<unsigned long>(n));  // 2^2n
        mpz_sub_ui(factorial, binomial, 1);
        mpz_mul(binomial, binomial, factorial);  // 2^2n (2^2n - 1)
        mpq_set_z(coefficient, binomial);
        mpq_mul(coefficient, coefficient, bernoulli[static_cast<std::size_t>(2 * n)]);
        mpz_fac_ui(factorial, static_cast<unsigned long>(2 * n));
        mpq_set_z(term, factorial);
        mpq_div(coefficient, coefficient, term);
        mpfr_set_q(nearest_c, coefficient, MPFR_RNDN);  // rounded once, to nearest
        tanh_c[2 * n - 1] = mpfr_get_d(nearest_c, MPFR_RNDN);  // exact
        mpfr_set_q(exact_c, coefficient, MPFR_RNDN);
        checks.require(mpfr_cmp_d(exact_c, 0.0) != 0, "a nonzero coefficient", 2 * n - 1);
    }
    checks.require(tanh_c[3] == -0x1.5555555555555p-2, "the coefficient of d^3 is -1/3 rounded", 3);
    mpq_clears(term, coefficient, nullptr);
    mpz_clears(binomial, factorial, nullptr);
    for (mpq_t& b : bernoulli) mpq_clear(b);
    if (checks.failed()) return 1;

    std::printf("// Generated by invhyp_cr_generate_exp_tables (cr/gen/generate_exp_tables.cpp);\n");
    std::printf("// do not edit.  To regenerate:\n");
    std::printf("//\n");
    std::printf("//   build/bin/invhyp_cr_generate_exp_tables hyperbolic > cr/hyperbolic_table.cpp\n");
    std::printf("//\n");
    std::printf("// cosh(c) and sinh(c) at c = i/16 and tanh(c) at c = i/8, each as hi + lo\n");
    std::printf("// (hi rounded to nearest, lo the rest rounded to nearest), the Taylor\n");
    std::printf("// coefficients 1/n! and those of tanh (from the Bernoulli numbers, exactly)\n");
    std::printf("// rounded to nearest, for hyperbolic_pieces.hpp.  The generator has checked\n");
    std::printf("// that |lo| <= 2^-53 |hi|, that hi + lo is within 2^-106 of the value\n");
    std::printf("// relatively, that sinh(c) >= cosh(c)/32 and tanh(c) >= 1/16 from i = 1 on,\n");
    std::printf("// and that each 1/n! is within 2^-53 / n! of its value.\n");
    std::printf("#include \"hyperbolic_table.hpp\"\n\n");
    std::printf("namespace invhyp::cr::detail {\n\n");
    for (unsigned n = 3; n <= 10; ++n) std::printf("const double hyperbolic_c%u = %s;\n", n, hex(c[n]).c_str());
    std::printf("\n");
    std::printf("const hyperbolic_entry hyperbolic_table[%d] = {\n", hyperbolic_pieces + 1);
    for (const entry& e : table)
        std::printf("    {%s, %s, %s, %s},\n", hex(e.c_hi).c_str(), hex(e.c_lo).c_str(), hex(e.s_hi).c_str(),
                    hex(e.s_lo).c_str());
    std::printf("};\n\n");
    for (int n = 3; n <= 13; n += 2) std::printf("const double tanh_c%d = %s;\n", n, hex(tanh_c[n]).c_str());
    std::printf("\nconst tanh_entry tanh_table[%d] = {\n", tanh_pieces + 1);
    for (std::size_t i = 0; i < tanh_hi.size(); ++i)
        std::printf("    {%s, %s},\n", hex(tanh_hi[i]).c_str(), hex(tanh_lo[i]).c_str());
    std::printf("};\n\n}  // namespace invhyp::cr::detail\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "exp") == 0) return print_exp_table();
    if (argc == 2 && std::strcmp(argv[1], "hyperbolic") == 0) return print_hyperbolic_table();
    std::fprintf(stderr, "usage: invhyp_cr_generate_exp_tables exp|hyperbolic\n");
    return 2;
}
