// invhyp_cr_generate_exp_extended_tables: the tables and constants of the
// extended-precision exponential (cr/exp_core_extended.hpp), computed with
// MPFR, printed as C++ source.
//
//   invhyp_cr_generate_exp_extended_tables > cr/exp_table_extended.cpp
//
// 2^(i1/64) and 2^(i2/4096) as pairs of doubles, log(2)/2^12 in three
// parts, 2^12/log(2) and the series' coefficients.  Besides the values, it
// checks the properties that the error bound in exp_core_extended.hpp
// rests on, and fails (exit status 1, nothing printed) if one does not
// hold.  tests/cr runs it and compares its output with the committed file.
#include "cr/gen/checks.hpp"
#include "cr/exp_core_extended.hpp"

#include "tools/mpfr_value.hpp"

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace budget = invhyp::cr::detail::exp_budget;
using invhyp::cr::detail::exp_table_size;
using invhyp::mpfr_value;

constexpr mpfr_prec_t wide = 512;  // sums and products of a few doubles are exact at this precision

using invhyp::cr::gen::hex;

// The checks of the properties the tables must have (checks.hpp).
invhyp::cr::gen::checks checks("invhyp_cr_generate_exp_extended_tables", "i");

// v rounded to nearest with the given number of significant bits.
double rounded(mpfr_srcptr v, mpfr_prec_t bits)
{
    mpfr_value r(bits);
    mpfr_set(r, v, MPFR_RNDN);
    return mpfr_get_d(r, MPFR_RNDN);  // exact
}

struct pair {
    double hi, lo;
};

// v in [1, 2) as hi + lo, each rounded to nearest; checks hi in [1, 2),
// |lo| <= u hi and |v - hi - lo| <= table_error v.
pair split(mpfr_srcptr v, int i)
{
    mpfr_value rest(wide), error(wide), bound(wide);
    const double hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, hi, MPFR_RNDN);  // exact
    const double lo = mpfr_get_d(rest, MPFR_RNDN) + 0.0;  // +0, not -0
    mpfr_sub_d(error, rest, lo, MPFR_RNDN);               // exact
    mpfr_mul_d(bound, v, budget::table_error, MPFR_RNDN);
    checks.require(hi >= 1 && hi < 2, "1 <= hi < 2", i);
    checks.require(std::fabs(lo) <= 0x1p-53 * hi, "|lo| <= u hi", i);
    checks.require(mpfr_cmpabs(error, bound) <= 0, "|v - hi - lo| <= 2^-106 v", i);
    return {hi, lo};
}

// 2^(i / 2^bits).
pair power_of_two(int i, int bits)
{
    mpfr_value v(wide);
    mpfr_set_si(v, i, MPFR_RNDN);
    mpfr_mul_2si(v, v, -bits, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
    return split(v, i);
}

// 1/m! rounded to nearest, checked within u of it, relative.
double reciprocal_factorial(int m)
{
    mpfr_value f(wide), c(wide);
    mpfr_fac_ui(f, static_cast<unsigned long>(m), MPFR_RNDN);  // exact
    mpfr_ui_div(c, 1, f, MPFR_RNDN);
    const double q = mpfr_get_d(c, MPFR_RNDN);
    mpfr_value error(wide), bound(wide);
    mpfr_sub_d(error, c, q, MPFR_RNDN);
    mpfr_mul_d(bound, c, 0x1p-53, MPFR_RNDN);
    checks.require(mpfr_cmpabs(error, bound) <= 0, "|q - 1/m!| <= u/m!", m);
    return q;
}

}  // namespace

int main()
{
    // log(2)/2^12 = L1 + L2 + L3 and 2^12/log(2).
    mpfr_value ln2(wide), rest(wide), error(wide), bound(wide), scale(wide);
    mpfr_const_log2(ln2, MPFR_RNDN);
    mpfr_mul_2si(ln2, ln2, -12, MPFR_RNDN);  // exact
    const double l1 = rounded(ln2, 26);
    mpfr_sub_d(rest, ln2, l1, MPFR_RNDN);  // exact
    checks.require(mpfr_cmp_d(rest, budget::ln2_part1_error) <= 0 && mpfr_cmp_d(rest, -budget::ln2_part1_error) >= 0,
            "|log(2)/2^12 - L1| <= 2^-39", 1);
    const double l2 = rounded(rest, 26);
    mpfr_sub_d(rest, rest, l2, MPFR_RNDN);  // exact
    const double l3 = mpfr_get_d(rest, MPFR_RNDN);
    mpfr_sub_d(error, rest, l3, MPFR_RNDN);  // exact
    checks.require(l1 >= 0x1p-13 && l1 < 0x1p-12, "L1 in [2^-13, 2^-12)", 1);
    checks.require(std::fabs(l2) <= budget::ln2_part2_max, "|L2| <= 2^-39", 2);
    checks.require(std::fabs(l3) <= budget::ln2_part3_max, "|L3| <= ln2_part3_max", 3);
    checks.require(mpfr_cmp_d(error, budget::ln2_parts_error) <= 0 && mpfr_cmp_d(error, -budget::ln2_parts_error) >= 0,
            "|log(2)/2^12 - L1 - L2 - L3| <= ln2_parts_error", 3);
    checks.require(mpfr_cmp_d(ln2, budget::ln2_scaled) <= 0, "log(2)/2^12 <= ln2_scaled", 0);
    mpfr_ui_div(scale, 1, ln2, MPFR_RNDN);
    const double c = mpfr_get_d(scale, MPFR_RNDN);
    checks.require(mpfr_cmp_d(scale, budget::scale) <= 0 && budget::scale <= c * (1 + 0x1p-52), "2^12/log(2) <= scale <= C (1 + 2u)",
            0);

    std::vector<pair> first, second;
    for (int i = 0; i < exp_table_size; ++i) first.push_back(power_of_two(i, 6));
    for (int i = 0; i < exp_table_size; ++i) second.push_back(power_of_two(i, 12));
    // t1_hi t2_hi < 2 for every pair: T_hi < 2.
    mpfr_value product(wide);
    for (int i = 0; i < exp_table_size * exp_table_size; ++i) {
        mpfr_set_d(product, first[static_cast<std::size_t>(i / exp_table_size)].hi, MPFR_RNDN);
        mpfr_mul_d(product, product, second[static_cast<std::size_t>(i % exp_table_size)].hi, MPFR_RNDN);  // exact
        checks.require(mpfr_cmp_ui(product, 2) < 0, "t1_hi t2_hi < 2", i);
    }

    double q[4];
    for (int m = 3; m <= 6; ++m) q[m - 3] = reciprocal_factorial(m);
    if (checks.failed()) return 1;

    std::printf("// Generated by invhyp_cr_generate_exp_extended_tables\n");
    std::printf("// (cr/gen/generate_exp_extended_tables.cpp); do not edit.  To regenerate:\n");
    std::printf("//\n");
    std::printf("//   build/bin/invhyp_cr_generate_exp_extended_tables > cr/exp_table_extended.cpp\n");
    std::printf("//\n");
    std::printf("// The constants of exp_core_extended.hpp: 2^(i1/64) and 2^(i2/4096) for\n");
    std::printf("// i1, i2 = 0 to 63 as hi + lo (hi rounded to nearest, lo the rest rounded\n");
    std::printf("// to nearest); 2^12/log(2) rounded to nearest; log(2)/2^12 = L1 + L2 + L3,\n");
    std::printf("// L1 and L2 rounded to 26 significant bits, L3 to nearest; 1/6, 1/24,\n");
    std::printf("// 1/120 and 1/720 rounded to nearest.  The generator has checked that\n");
    std::printf("// each entry's hi is in [1, 2), |lo| <= 2^-53 hi and hi + lo is within\n");
    std::printf("// 2^-106 of the value, that every t1_hi t2_hi is below 2, that L1 is in\n");
    std::printf("// [2^-13, 2^-12) and within 2^-39 of log(2)/2^12, |L2| <= 2^-39, |L3| <=\n");
    std::printf("// %s and L1 + L2 + L3 is within %s of log(2)/2^12, and\n",
                hex(budget::ln2_part3_max).c_str(), hex(budget::ln2_parts_error).c_str());
    std::printf("// that each coefficient is within 2^-53 of its value, relative.\n");
    std::printf("#include \"exp_core_extended.hpp\"\n\n");
    std::printf("namespace invhyp::cr::detail {\n\n");
    std::printf("const double exp_scale_extended = %s;\n", hex(c).c_str());
    std::printf("const double exp_ln2_part1 = %s;\n", hex(l1).c_str());
    std::printf("const double exp_ln2_part2 = %s;\n", hex(l2).c_str());
    std::printf("const double exp_ln2_part3 = %s;\n", hex(l3).c_str());
    std::printf("const double exp_q3 = %s;\n", hex(q[0]).c_str());
    std::printf("const double exp_q4 = %s;\n", hex(q[1]).c_str());
    std::printf("const double exp_q5 = %s;\n", hex(q[2]).c_str());
    std::printf("const double exp_q6 = %s;\n\n", hex(q[3]).c_str());
    std::printf("const exp_pair exp_first_extended[%d] = {\n", exp_table_size);
    for (const pair& p : first) std::printf("    {%s, %s},\n", hex(p.hi).c_str(), hex(p.lo).c_str());
    std::printf("};\n\n");
    std::printf("const exp_pair exp_second_extended[%d] = {\n", exp_table_size);
    for (const pair& p : second) std::printf("    {%s, %s},\n", hex(p.hi).c_str(), hex(p.lo).c_str());
    std::printf("};\n\n");
    std::printf("}  // namespace invhyp::cr::detail\n");
    return 0;
}
