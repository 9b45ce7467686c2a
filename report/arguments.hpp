// How each layout forms its test arguments from the step index i.
//
// Every rounding point is explicit: a power is taken, negated in the
// negative block, and only then rounded to double where the test argument
// is a double.
#pragma once

#include "report/deliverables.hpp"
#include "report/sweep.hpp"

#include <cmath>
#include <cstdint>

namespace invhyp::report {

// Double-only layout: q = i / 10 at extended precision, then powl(10, q) or
// pow(10, q rounded to double).
inline double double_only_argument(width power, sweep::block b, std::int16_t i)
{
    constexpr long double ten = 10.0L;  // exact: divisor of i and base of the power
    if (b == sweep::block::zero) return 0.0;
    const long double q = static_cast<long double>(i) / ten;
    long double p = 0;
    if (power == width::extended)
        p = std::pow(ten, q);  // powl
    else
        p = std::pow(static_cast<double>(ten), static_cast<double>(q));  // q rounded to double for pow
    return static_cast<double>(b == sweep::block::negative ? -p : p);  // u rounded to double after negation
}

// The double u and the extended ul of the side-by-side layout.
struct test_point {
    double u;
    long double ul;
};

inline test_point side_by_side_arguments(arguments form, sweep::block b, std::int16_t i)
{
    if (b == sweep::block::zero) return {0.0, 0.0L};
    const bool negative = b == sweep::block::negative;
    if (form == arguments::quotient_by_ten) {
        constexpr float ten = 10.0f;  // single precision: base of both powers and divisor of i
        const long double q = i / static_cast<long double>(ten);
        const double p = std::pow(static_cast<double>(ten), static_cast<double>(q));  // q rounded to double for pow
        const long double pl = std::pow(static_cast<long double>(ten), q);
        return {negative ? -p : p, negative ? -pl : pl};
    }
    constexpr double ten = 10.0;
    constexpr double tenth = 0.1;  // 0.1 + 5.551e-18
    constexpr long double ten_l = 10.0L;
    constexpr long double tenth_l = 0.1L;  // 0.1 + 1.3553e-21
    // The double power of an extended exponent that is never rounded to
    // double: powl of it, the result rounded to double below.
    const long double e = i * static_cast<long double>(tenth);
    const long double p = std::pow(static_cast<long double>(ten), e);
    const long double pl = std::pow(ten_l, i * tenth_l);
    return {static_cast<double>(negative ? -p : p), negative ? -pl : pl};  // u rounded to double after negation
}

// Extended-only layout: the negative block multiplies i by the extended
// value nearest 0.1, the positive block by the double one, widened, so the
// blocks are not exact mirror images.
inline long double extended_only_argument(sweep::block b, std::int16_t i)
{
    constexpr long double ten = 10.0L;
    constexpr long double tenth_l = 0.1L;  // 0.1 + 1.3553e-21
    constexpr double tenth = 0.1;          // 0.1 + 5.551e-18
    switch (b) {
    case sweep::block::negative: return -std::pow(ten, i * tenth_l);
    case sweep::block::zero: return 0.0L;
    case sweep::block::positive: return std::pow(ten, i * static_cast<long double>(tenth));
    }
    return 0.0L;
}

}  // namespace invhyp::report
