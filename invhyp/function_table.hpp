// The library's nine recipe functions in one table, as invhyp_accuracy,
// the benchmarks and the tests see them: name, format, domain, the default
// range measured, the benchmark's arguments and the C library's
// counterpart (named as the correctly rounded family's member of the same
// value, cr/registry.hpp).  Not installed.  The profile's own
// functions, in the same order, are in profile_functions.hpp.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace invhyp::functions {

enum class id { arcsinh, arccosh, arctanh, arcsinhl, arccoshl, arctanhl, sinhl_exp, coshl_exp, tanhl_exp };
inline constexpr std::size_t count = 9;

// The format of a function's argument and result.
enum class format { double_, extended };

// Magnitudes of arguments: lo <= |x| <= hi, both above 0.
struct magnitudes {
    long double lo;
    long double hi;
};

// Every function is called through this one signature; a double
// function's argument is always a double value, so narrowing it loses
// nothing, and its result widens exactly.
using real_function = long double (*)(long double);

struct facts {
    id function;
    const char* name;
    functions::format format;
    bool both_signs;       // the domain holds -x with x
    magnitudes domain;     // the widest range of |x| measured
    magnitudes defaults;   // invhyp_accuracy's default range
    magnitudes bench;      // the benchmarks' 512 arguments spread over this
    const char* c_name;    // the C library's counterpart
    real_function c_function;
};

// The default ranges span 2^-40 to 2^40: wide enough to show the recipes'
// loss near zero growing binade by binade, and their accuracy away from it.
inline constexpr long double two_to_minus_40 = 0x1p-40L;
inline constexpr long double two_to_40 = 0x1p40L;
// The arguments next to 1 of each format, inside arccosh's and arctanh's
// domains.
inline constexpr long double above_one_double = 1 + 0x1p-52L;
inline constexpr long double below_one_double = 1 - 0x1p-53L;
inline constexpr long double above_one_extended = 1 + 0x1p-63L;
inline constexpr long double below_one_extended = 1 - 0x1p-64L;
// sinh(x) and cosh(x) round to a finite extended value up to this argument,
// ln(2 LDBL_MAX) = 11357.2166 rounded down, and to infinity from the next
// one on: the default range reaches it, where the C library's largest sinhl
// and coshl errors are.  (expl(x) itself overflows past ln(LDBL_MAX) =
// 11356.52, so the recipes' results are infinite over the last 0.7.)
inline constexpr long double exp_finite_max = 0xb.174ddc031aec0e9p+10L;
// The domain measured goes on past that threshold, where infinity is the
// correctly rounded result.
inline constexpr long double exp_domain_max = 0x1p14L;
// expl overflows past ln(LDBL_MAX) = 11356.52: the benchmarks and tanhl_exp
// stay below it.
inline constexpr long double expl_default_max = 11356.0L;
// tanh(x) rounds to 1 in the extended format from about 22.9 on; 2^13 keeps
// the default range below expl's overflow, past which the recipe's
// inf / inf gives NaN.
inline constexpr long double tanh_default_max = 0x1p13L;

// clang-format off
inline constexpr std::array<facts, count> table{{
    {id::arcsinh, "arcsinh", format::double_, true, {DBL_TRUE_MIN, DBL_MAX}, {two_to_minus_40, two_to_40},
     {two_to_minus_40, two_to_40}, "asinh", [](long double x) -> long double { return std::asinh(static_cast<double>(x)); }},
    {id::arccosh, "arccosh", format::double_, false, {1.0L, DBL_MAX}, {above_one_double, two_to_40},
     {above_one_double, two_to_40}, "acosh", [](long double x) -> long double { return std::acosh(static_cast<double>(x)); }},
    {id::arctanh, "arctanh", format::double_, true, {DBL_TRUE_MIN, below_one_double}, {two_to_minus_40, below_one_double},
     {two_to_minus_40, below_one_double}, "atanh", [](long double x) -> long double { return std::atanh(static_cast<double>(x)); }},
    {id::arcsinhl, "arcsinhl", format::extended, true, {LDBL_TRUE_MIN, LDBL_MAX}, {two_to_minus_40, two_to_40},
     {two_to_minus_40, two_to_40}, "asinhl", [](long double x) { return std::asinh(x); }},
    {id::arccoshl, "arccoshl", format::extended, false, {1.0L, LDBL_MAX}, {above_one_extended, two_to_40},
     {above_one_extended, two_to_40}, "acoshl", [](long double x) { return std::acosh(x); }},
    {id::arctanhl, "arctanhl", format::extended, true, {LDBL_TRUE_MIN, below_one_extended}, {two_to_minus_40, below_one_extended},
     {two_to_minus_40, below_one_extended}, "atanhl", [](long double x) { return std::atanh(x); }},
    {id::sinhl_exp, "sinhl_exp", format::extended, true, {LDBL_TRUE_MIN, exp_domain_max}, {two_to_minus_40, exp_finite_max},
     {two_to_minus_40, expl_default_max}, "sinhl", [](long double x) { return std::sinh(x); }},
    {id::coshl_exp, "coshl_exp", format::extended, true, {LDBL_TRUE_MIN, exp_domain_max}, {two_to_minus_40, exp_finite_max},
     {two_to_minus_40, expl_default_max}, "coshl", [](long double x) { return std::cosh(x); }},
    {id::tanhl_exp, "tanhl_exp", format::extended, true, {LDBL_TRUE_MIN, LDBL_MAX}, {two_to_minus_40, tanh_default_max},
     {two_to_minus_40, expl_default_max}, "tanhl", [](long double x) { return std::tanh(x); }},
}};
// clang-format on

static_assert([] {
    for (std::size_t k = 0; k < count; ++k)
        if (static_cast<std::size_t>(table[k].function) != k) return false;
    return true;
}(), "the table is in the order of the ids");

constexpr const facts& of(id f) { return table[static_cast<std::size_t>(f)]; }

}  // namespace invhyp::functions
