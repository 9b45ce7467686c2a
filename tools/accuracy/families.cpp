#include "tools/accuracy/families.hpp"

#include "tools/accuracy/profile_tables.hpp"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace invhyp::accuracy {

namespace {

// The C library's double functions take a double argument; their result
// widens exactly.
long double c_asinh(long double x) { return std::asinh(static_cast<double>(x)); }
long double c_acosh(long double x) { return std::acosh(static_cast<double>(x)); }
long double c_atanh(long double x) { return std::atanh(static_cast<double>(x)); }
long double c_asinhl(long double x) { return std::asinh(x); }
long double c_acoshl(long double x) { return std::acosh(x); }
long double c_atanhl(long double x) { return std::atanh(x); }
long double c_sinhl(long double x) { return std::sinh(x); }
long double c_coshl(long double x) { return std::cosh(x); }
long double c_tanhl(long double x) { return std::tanh(x); }

constexpr long double two_to_40 = 2.0L * (1ULL << 39);
constexpr long double two_to_minus_40 = 1 / two_to_40;

std::vector<family> make_families()
{
    const library_functions& ieee = ieee_tables().functions;
    const library_functions& sat = saturating_tables().functions;
    // sinh and cosh of x stay finite in the extended format up to
    // ln(2 LDBL_MAX); expl(x) itself overflows a little earlier, at
    // ln(LDBL_MAX), so the default range stops below that.
    const long double exp_domain = std::log(LDBL_MAX) + std::numbers::ln2_v<long double>;
    constexpr long double exp_default = 11356.0L;
    constexpr long double tanh_default = 8192.0L;
    const range sine_double{DBL_TRUE_MIN, DBL_MAX};
    const range sine_ext{LDBL_TRUE_MIN, LDBL_MAX};
    const range tanh_double{DBL_TRUE_MIN, std::nextafter(1.0, 0.0)};
    const range tanh_ext{LDBL_TRUE_MIN, std::nextafter(1.0L, 0.0L)};

    return {
        {"arcsinh", &double_format, mpfr_asinh, true, sine_double, {two_to_minus_40, two_to_40},
         {{"arcsinh", "ieee", ieee.arcsinh}, {"arcsinh", "saturating", sat.arcsinh}, {"asinh", "C library", c_asinh}}},
        {"arccosh", &double_format, mpfr_acosh, false, {1.0L, DBL_MAX}, {1.0L + DBL_EPSILON, two_to_40},
         {{"arccosh", "ieee", ieee.arccosh}, {"arccosh", "saturating", sat.arccosh}, {"acosh", "C library", c_acosh}}},
        {"arctanh", &double_format, mpfr_atanh, true, tanh_double, {two_to_minus_40, tanh_double.hi},
         {{"arctanh", "ieee", ieee.arctanh}, {"arctanh", "saturating", sat.arctanh}, {"atanh", "C library", c_atanh}}},
        {"arcsinhl", &extended_format, mpfr_asinh, true, sine_ext, {two_to_minus_40, two_to_40},
         {{"arcsinhl", "library", ieee.arcsinhl}, {"asinhl", "C library", c_asinhl}}},
        {"arccoshl", &extended_format, mpfr_acosh, false, {1.0L, LDBL_MAX}, {1.0L + LDBL_EPSILON, two_to_40},
         {{"arccoshl", "library", ieee.arccoshl}, {"acoshl", "C library", c_acoshl}}},
        {"arctanhl", &extended_format, mpfr_atanh, true, tanh_ext, {two_to_minus_40, tanh_ext.hi},
         {{"arctanhl", "library", ieee.arctanhl}, {"atanhl", "C library", c_atanhl}}},
        {"sinhl_exp", &extended_format, mpfr_sinh, true, {LDBL_TRUE_MIN, exp_domain}, {two_to_minus_40, exp_default},
         {{"sinhl_exp", "library", ieee.sinhl_exp}, {"sinhl", "C library", c_sinhl}}},
        {"coshl_exp", &extended_format, mpfr_cosh, true, {LDBL_TRUE_MIN, exp_domain}, {two_to_minus_40, exp_default},
         {{"coshl_exp", "library", ieee.coshl_exp}, {"coshl", "C library", c_coshl}}},
        {"tanhl_exp", &extended_format, mpfr_tanh, true, sine_ext, {two_to_minus_40, tanh_default},
         {{"tanhl_exp", "library", ieee.tanhl_exp}, {"tanhl", "C library", c_tanhl}}},
    };
}

}  // namespace

std::span<const family> families()
{
    static const std::vector<family> all = make_families();
    return all;
}

const family* find_family(std::string_view name)
{
    for (const family& f : families())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace invhyp::accuracy
