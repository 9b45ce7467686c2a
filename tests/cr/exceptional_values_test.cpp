// The special values of C's Annex F, the invalid encodings of the 80-bit
// format, and the edges of the domains and of the methods' ranges, for
// every member in every rounding mode and every variant, through the
// harness (tests/cr/harness.hpp).
//
// The special values' results, exceptions and errno come from Annex F (a
// NaN result is quiet, of either sign; a quiet NaN argument of the 80-bit
// format comes back unchanged;
// the invalid encodings, pseudo-NaN, pseudo-infinity and unnormals, give a
// quiet NaN and FE_INVALID without errno, as a signalling NaN does); the
// edge arguments' results and underflow flags come from MPFR, and they
// must raise nothing else and leave errno alone.
#include "tests/cr/harness.hpp"
#include "tools/cr_check/reference_extended.hpp"
#include "tools/cr_check/reference_single.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using invhyp::cr::function;
namespace check = invhyp::cr_check;
using namespace invhyp::testkit;

// A special value: for value_kind::bits the exact result in every mode.
template <class T>
struct special_case {
    const char* what;
    function f;
    T x;
    value_kind kind;
    T result;
    int flags;
    int errno_value;
};

// The arguments whose results come from MPFR: the edges, and the 80-bit
// format's pseudo-denormal, which stands for the value of its canonical
// encoding `value`.
template <class T>
struct edge_case {
    function f;
    T x;
    T value;
};

constexpr int untouched = errno_sentinel;

std::vector<special_case<float>> float_specials()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float qnan = std::numeric_limits<float>::quiet_NaN();
    const float snan = std::numeric_limits<float>::signaling_NaN();
    using k = value_kind;
    return {
        {"+0", function::asinh, 0.0f, k::bits, 0.0f, 0, untouched},
        {"-0", function::asinh, -0.0f, k::bits, -0.0f, 0, untouched},
        {"+inf", function::asinh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::asinh, -inf, k::bits, -inf, 0, untouched},
        {"qNaN", function::asinh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::asinh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::asinh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"1", function::acosh, 1.0f, k::bits, 0.0f, 0, untouched},
        {"+inf", function::acosh, inf, k::bits, inf, 0, untouched},
        {"1 - 2^-24", function::acosh, 0x1.fffffep-1f, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"+0", function::acosh, 0.0f, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-0", function::acosh, -0.0f, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-1", function::acosh, -1.0f, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-FLT_MAX", function::acosh, -FLT_MAX, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-inf", function::acosh, -inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"least subnormal", function::acosh, 0x1p-149f, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"qNaN", function::acosh, qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::acosh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"+0", function::atanh, 0.0f, k::bits, 0.0f, 0, untouched},
        {"-0", function::atanh, -0.0f, k::bits, -0.0f, 0, untouched},
        {"+1", function::atanh, 1.0f, k::bits, inf, FE_DIVBYZERO, ERANGE},
        {"-1", function::atanh, -1.0f, k::bits, -inf, FE_DIVBYZERO, ERANGE},
        {"1 + 2^-23", function::atanh, 0x1.000002p+0f, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-FLT_MAX", function::atanh, -FLT_MAX, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"+inf", function::atanh, inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-inf", function::atanh, -inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"qNaN", function::atanh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::atanh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::atanh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
    };
}

std::vector<special_case<double>> double_specials()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
    const double snan = std::numeric_limits<double>::signaling_NaN();
    using k = value_kind;
    return {
        // asinh: no domain or range error.
        {"+0", function::asinh, 0.0, k::bits, 0.0, 0, untouched},
        {"-0", function::asinh, -0.0, k::bits, -0.0, 0, untouched},
        {"+inf", function::asinh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::asinh, -inf, k::bits, -inf, 0, untouched},
        {"qNaN", function::asinh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::asinh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::asinh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        // acosh: 1 is exact; below 1 a domain error.
        {"1", function::acosh, 1.0, k::bits, 0.0, 0, untouched},
        {"+inf", function::acosh, inf, k::bits, inf, 0, untouched},
        {"1 - 2^-53", function::acosh, 0x1.fffffffffffffp-1, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"0.5", function::acosh, 0.5, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"+0", function::acosh, 0.0, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-0", function::acosh, -0.0, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-1", function::acosh, -1.0, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-DBL_MAX", function::acosh, -DBL_MAX, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-inf", function::acosh, -inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"least subnormal", function::acosh, 0x1p-1074, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"qNaN", function::acosh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::acosh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::acosh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        // sinh, cosh and tanh: exact at 0 and the infinities (an overflow
        // beyond, as the edges show).
        {"+0", function::sinh, 0.0, k::bits, 0.0, 0, untouched},
        {"-0", function::sinh, -0.0, k::bits, -0.0, 0, untouched},
        {"+inf", function::sinh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::sinh, -inf, k::bits, -inf, 0, untouched},
        {"qNaN", function::sinh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::sinh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::sinh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"+0", function::cosh, 0.0, k::bits, 1.0, 0, untouched},
        {"-0", function::cosh, -0.0, k::bits, 1.0, 0, untouched},
        {"+inf", function::cosh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::cosh, -inf, k::bits, inf, 0, untouched},
        {"qNaN", function::cosh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::cosh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::cosh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"+0", function::tanh, 0.0, k::bits, 0.0, 0, untouched},
        {"-0", function::tanh, -0.0, k::bits, -0.0, 0, untouched},
        {"+inf", function::tanh, inf, k::bits, 1.0, 0, untouched},
        {"-inf", function::tanh, -inf, k::bits, -1.0, 0, untouched},
        {"qNaN", function::tanh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::tanh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::tanh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
        // atanh: a pole at +-1, a domain error beyond.
        {"+0", function::atanh, 0.0, k::bits, 0.0, 0, untouched},
        {"-0", function::atanh, -0.0, k::bits, -0.0, 0, untouched},
        {"+1", function::atanh, 1.0, k::bits, inf, FE_DIVBYZERO, ERANGE},
        {"-1", function::atanh, -1.0, k::bits, -inf, FE_DIVBYZERO, ERANGE},
        {"1 + 2^-52", function::atanh, 0x1.0000000000001p+0, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-1 - 2^-52", function::atanh, -0x1.0000000000001p+0, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"2", function::atanh, 2.0, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-DBL_MAX", function::atanh, -DBL_MAX, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"+inf", function::atanh, inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-inf", function::atanh, -inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"qNaN", function::atanh, qnan, k::quiet_nan, 0, 0, untouched},
        {"-qNaN", function::atanh, -qnan, k::quiet_nan, 0, 0, untouched},
        {"sNaN", function::atanh, snan, k::quiet_nan, 0, FE_INVALID, untouched},
    };
}

long double encode(std::uint64_t significand, int biased, bool negative = false)
{
    long double x = 0.0L;
    const auto top = static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0));
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &top, 2);
    return x;
}

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

std::vector<special_case<long double>> extended_specials()
{
    constexpr long double inf = __builtin_infl();
    const long double quiet_nan = encode(top_bit | (std::uint64_t{1} << 62) | 0x1234, 0x7fff);
    const long double signalling_nan = encode(top_bit | 0x1234, 0x7fff);
    const long double pseudo_nan = encode(0x1234, 0x7fff);
    const long double pseudo_infinity = encode(0, 0x7fff);
    const long double unnormal = encode(0x4000000000000000, 0x3fff);  // 0.5 without its integer bit
    const long double negative_unnormal = encode(0x4000000000000000, 0x3fff, true);
    using k = value_kind;
    std::vector<special_case<long double>> cases = {
        {"+0", function::asinh, 0.0L, k::bits, 0.0L, 0, untouched},
        {"-0", function::asinh, -0.0L, k::bits, -0.0L, 0, untouched},
        {"+inf", function::asinh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::asinh, -inf, k::bits, -inf, 0, untouched},
        {"qNaN", function::asinh, quiet_nan, k::same_nan, 0, 0, untouched},
        {"sNaN", function::asinh, signalling_nan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"pseudo-NaN", function::asinh, pseudo_nan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"pseudo-infinity", function::asinh, pseudo_infinity, k::quiet_nan, 0, FE_INVALID, untouched},
        {"unnormal", function::asinh, unnormal, k::quiet_nan, 0, FE_INVALID, untouched},
        {"1", function::acosh, 1.0L, k::bits, 0.0L, 0, untouched},
        {"+inf", function::acosh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::acosh, -inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"+0", function::acosh, 0.0L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-0", function::acosh, -0.0L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"1 - 2^-64", function::acosh, 1.0L - 0x1p-64L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-1", function::acosh, -1.0L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-2", function::acosh, -2.0L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"least subnormal", function::acosh, 0x1p-16445L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"qNaN", function::acosh, quiet_nan, k::same_nan, 0, 0, untouched},
        {"sNaN", function::acosh, signalling_nan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"pseudo-NaN", function::acosh, pseudo_nan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"pseudo-infinity", function::acosh, pseudo_infinity, k::quiet_nan, 0, FE_INVALID, untouched},
        {"negative unnormal", function::acosh, negative_unnormal, k::quiet_nan, 0, FE_INVALID, untouched},
        {"+0", function::atanh, 0.0L, k::bits, 0.0L, 0, untouched},
        {"-0", function::atanh, -0.0L, k::bits, -0.0L, 0, untouched},
        {"+1", function::atanh, 1.0L, k::bits, inf, FE_DIVBYZERO, ERANGE},
        {"-1", function::atanh, -1.0L, k::bits, -inf, FE_DIVBYZERO, ERANGE},
        {"1 + 2^-63", function::atanh, 1.0L + 0x1p-63L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-2", function::atanh, -2.0L, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"+inf", function::atanh, inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"-inf", function::atanh, -inf, k::quiet_nan, 0, FE_INVALID, EDOM},
        {"qNaN", function::atanh, quiet_nan, k::same_nan, 0, 0, untouched},
        {"sNaN", function::atanh, signalling_nan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"pseudo-NaN", function::atanh, pseudo_nan, k::quiet_nan, 0, FE_INVALID, untouched},
        {"pseudo-infinity", function::atanh, pseudo_infinity, k::quiet_nan, 0, FE_INVALID, untouched},
        {"unnormal", function::atanh, unnormal, k::quiet_nan, 0, FE_INVALID, untouched},
        // The forward functions: no domain error; cosh is even, tanh's
        // infinities exact.
        {"+0", function::sinh, 0.0L, k::bits, 0.0L, 0, untouched},
        {"-0", function::sinh, -0.0L, k::bits, -0.0L, 0, untouched},
        {"+inf", function::sinh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::sinh, -inf, k::bits, -inf, 0, untouched},
        {"+0", function::cosh, 0.0L, k::bits, 1.0L, 0, untouched},
        {"-0", function::cosh, -0.0L, k::bits, 1.0L, 0, untouched},
        {"+inf", function::cosh, inf, k::bits, inf, 0, untouched},
        {"-inf", function::cosh, -inf, k::bits, inf, 0, untouched},
        {"+0", function::tanh, 0.0L, k::bits, 0.0L, 0, untouched},
        {"-0", function::tanh, -0.0L, k::bits, -0.0L, 0, untouched},
        {"+inf", function::tanh, inf, k::bits, 1.0L, 0, untouched},
        {"-inf", function::tanh, -inf, k::bits, -1.0L, 0, untouched},
    };
    for (const function f : {function::sinh, function::cosh, function::tanh}) {
        cases.push_back({"qNaN", f, quiet_nan, k::same_nan, 0, 0, untouched});
        cases.push_back({"sNaN", f, signalling_nan, k::quiet_nan, 0, FE_INVALID, untouched});
        cases.push_back({"pseudo-NaN", f, pseudo_nan, k::quiet_nan, 0, FE_INVALID, untouched});
        cases.push_back({"pseudo-infinity", f, pseudo_infinity, k::quiet_nan, 0, FE_INVALID, untouched});
        cases.push_back({"unnormal", f, unnormal, k::quiet_nan, 0, FE_INVALID, untouched});
        cases.push_back({"negative unnormal", f, negative_unnormal, k::quiet_nan, 0, FE_INVALID, untouched});
    }
    return cases;
}

std::vector<edge_case<double>> double_edges()
{
    std::vector<edge_case<double>> cases;
    const auto add = [&](function f, double x) { cases.push_back({f, x, x}); };
    const auto both_signs = [&](function f, double x) {
        add(f, x);
        add(f, -x);
    };
    // Subnormal and tiny: results below 2^-1022, at it, and the boundary
    // of the tiny paths' arithmetic (2^-960); the last double below 2^-1022
    // (atanh rounds it up to 2^-1022 away from zero, with FE_UNDERFLOW).
    for (const double x : {0x1p-1074, 0x1p-1073, 0x1.8p-1070, 0x1.fffffffffffffp-1023, 0x1p-1022,
                           0x1.0000000000001p-1022, 0x1.fffffffffffffp-961, 0x1p-960, 0x1p-500}) {
        both_signs(function::asinh, x);
        both_signs(function::atanh, x);
        both_signs(function::sinh, x);
        both_signs(function::tanh, x);
        both_signs(function::cosh, x);
    }
    // The edges between the methods, one double either side.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // sinh and cosh: the tiny path, the series, the polynomials, the
    // exponential with and without e^-x; the last finite result and the
    // first overflow (0x1.633ce8fb9f87dp+9 and the next double), and the
    // largest doubles.  tanh: likewise, and the saturation from 19.0625.
    for (const double t : {0x1p-26, 0x1p-9, 0x1p-3, 32.0, 0x1.633ce8fb9f87dp+9, 0x1p10, DBL_MAX})
        for (const double x : {std::nextafter(t, 0.0), t, std::nextafter(t, inf)}) {
            both_signs(function::sinh, x);
            both_signs(function::cosh, x);
        }
    for (const double t : {0x1p-27, 0x1p-9, 0x1p-3, 19.0625, 0x1p10, DBL_MAX})
        for (const double x : {std::nextafter(t, 0.0), t, std::nextafter(t, inf)}) both_signs(function::tanh, x);
    for (const double t : {0x1p-27, 0x1p-26, 0x1p-9, 0.75, 0x1p8, 0x1p500})
        for (const double x : {std::nextafter(t, 0.0), t, std::nextafter(t, inf)}) both_signs(function::asinh, x);
    for (const double t : {0x1p-27, 0x1p-26, 0x1p-9, 0.34, 0.5})
        for (const double x : {std::nextafter(t, 0.0), t, std::nextafter(t, inf)}) both_signs(function::atanh, x);
    for (const double t : {1.25, 2.0, 0x1p8, 0x1p500})
        for (const double x : {std::nextafter(t, 0.0), t, std::nextafter(t, inf)}) add(function::acosh, x);
    // Next to the ends of the domains, and the largest doubles.
    add(function::acosh, 0x1.0000000000001p+0);
    add(function::acosh, 0x1.0000000000002p+0);
    add(function::acosh, DBL_MAX);
    both_signs(function::atanh, 0x1.fffffffffffffp-1);
    both_signs(function::atanh, 0x1.ffffffffffffep-1);
    both_signs(function::asinh, DBL_MAX);
    both_signs(function::asinh, 0x1p1023);
    return cases;
}

std::vector<edge_case<float>> float_edges()
{
    std::vector<edge_case<float>> cases;
    const auto add = [&](function f, float x) { cases.push_back({f, x, x}); };
    const auto both_signs = [&](function f, float x) {
        add(f, x);
        add(f, -x);
    };
    // Subnormal and tiny: results below 2^-126, at it, and the edge of the
    // arithmetic in the caller's mode (2^-125); the largest subnormal
    // (atanh rounds it up to 2^-126 away from zero, with FE_UNDERFLOW).
    for (const float x : {0x1p-149f, 0x1p-148f, 0x1.8p-146f, 0x1.fffffcp-127f, 0x1p-126f, 0x1.000002p-126f,
                          0x1.fffffep-126f, 0x1p-125f, 0x1.000002p-125f, 0x1p-60f}) {
        both_signs(function::asinh, x);
        both_signs(function::atanh, x);
    }
    // The edges between the methods, one float either side.
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const float t : {0x1p-12f, 0x1p-4f, 0x1p8f})
        for (const float x : {std::nextafter(t, 0.0f), t, std::nextafter(t, inf)}) both_signs(function::asinh, x);
    for (const float t : {0x1p-12f, 0x1p-4f, 0.5f})
        for (const float x : {std::nextafter(t, 0.0f), t, std::nextafter(t, inf)}) both_signs(function::atanh, x);
    for (const float t : {2.0f, 0x1p8f, 0x1p24f})
        for (const float x : {std::nextafter(t, 0.0f), t, std::nextafter(t, inf)}) add(function::acosh, x);
    // Next to the ends of the domains, and the largest floats.
    add(function::acosh, 0x1.000002p+0f);
    add(function::acosh, 0x1.000004p+0f);
    add(function::acosh, FLT_MAX);
    both_signs(function::atanh, 0x1.fffffep-1f);
    both_signs(function::atanh, 0x1.fffffcp-1f);
    both_signs(function::asinh, FLT_MAX);
    both_signs(function::asinh, 0x1p127f);
    return cases;
}

std::vector<edge_case<long double>> extended_edges()
{
    // A pseudo-denormal: bit 63 set with the exponent field 0, read as
    // (1 + ...) 2^-16382, the value of the canonical encoding beside it.
    const long double pseudo_denormal = encode(top_bit | 0x5555, 0);
    const long double pseudo_denormal_value = encode(top_bit | 0x5555, 1);
    std::vector<edge_case<long double>> cases = {{function::asinh, pseudo_denormal, pseudo_denormal_value},
                                                 {function::atanh, pseudo_denormal, pseudo_denormal_value}};
    const auto add = [&](function f, long double x) { cases.push_back({f, x, x}); };
    const auto around = [&](function f, long double t) {
        for (const long double x : {std::nextafter(t, 0.0L), t, std::nextafter(t, 0x1p16000L)}) {
            add(f, x);
            add(f, -x);
        }
    };
    constexpr function forward[] = {function::sinh, function::cosh, function::tanh};
    for (const function f : forward) {
        cases.push_back({f, pseudo_denormal, pseudo_denormal_value});
        // Subnormal and tiny: results below 2^-16382, at it, the edge of
        // the arithmetic in the caller's mode (2^-16300), and the top of
        // the tiny range and of the series.
        for (const long double x : {0x1p-16445L, 0x1p-16444L, 0x1.8p-16440L, 0x1.fffffffffffffffcp-16383L, 0x1p-16382L,
                                    0x1p-16300L, 0x1p-1000L})
            around(f, x);
        for (const long double t : {0x1p-64L, 0x1p-32L, 0x1p-10L, 0x1p-5L, 0.5L, 1.0L}) around(f, t);
    }
    // sinhl and coshl: the switch to E/2, to the late scaling, the last
    // argument whose result is finite in every mode (0xb.174ddc031aec0e9p+10,
    // found with MPFR; the next one overflows in every mode), the edge of
    // the direct overflow (11360), the edge of the exponential's range
    // and the largest values.
    for (const function f : {function::sinh, function::cosh}) {
        for (const long double t : {32.0L, 0x1p9L, 0x1p13L, 0xb.174ddc031aec0e9p+10L, 11360.0L, 0x1p14L, 0x1p15L}) around(f, t);
        add(f, LDBL_MAX);
        add(f, -LDBL_MAX);
    }
    // tanhl: the switch to +-1 or its neighbour, and large arguments.
    for (const long double t : {23.0L, 32.0L, 0x1p14L}) around(function::tanh, t);
    add(function::tanh, LDBL_MAX);
    add(function::tanh, -LDBL_MAX);
    return cases;
}

template <class T>
std::vector<special_case<T>> specials()
{
    if constexpr (std::is_same_v<T, float>)
        return float_specials();
    else if constexpr (std::is_same_v<T, double>)
        return double_specials();
    else
        return extended_specials();
}

template <class T>
std::vector<edge_case<T>> edges()
{
    if constexpr (std::is_same_v<T, float>)
        return float_edges();
    else if constexpr (std::is_same_v<T, double>)
        return double_edges();
    else
        return extended_edges();
}

class SpecialValues : public testing::TestWithParam<std::string> {};

TEST_P(SpecialValues, ResultExceptionsAndErrnoInEveryModeAndVariant)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        for (const special_case<T>& c : specials<T>()) {
            if (c.f != m.function) continue;
            SCOPED_TRACE(c.what);
            check_every_mode(m, c.x, [&](int) { return expectation<T>{c.kind, c.result, c.flags, c.errno_value}; });
        }
    });
}

class EdgeArguments : public testing::TestWithParam<std::string> {};

TEST_P(EdgeArguments, MatchMpfrWithItsUnderflowInEveryModeAndVariant)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        for (const edge_case<T>& c : edges<T>()) {
            if (c.f != m.function) continue;
            const check::rounded<T> want = check::correctly_rounded(c.f, c.value);
            check_every_mode(m, c.x, [&](int k) {
                return expected_of(want, k);
            });
        }
    });
}

const auto by_name = [](const testing::TestParamInfo<std::string>& info) { return info.param; };
INSTANTIATE_TEST_SUITE_P(Cr, SpecialValues, testing::ValuesIn(member_names()), by_name);
INSTANTIATE_TEST_SUITE_P(Cr, EdgeArguments, testing::ValuesIn(member_names()), by_name);

}  // namespace
