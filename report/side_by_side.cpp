// The side-by-side report (invhyp_wide, invhyp_plain): for each u of the
// sweep, the double and the extended residual of arcsinh(sinh(u)) - u,
// arctanh(tanh(u)) - u and, for u > 0, arccosh(cosh(u)) - u on one line,
// then the two forward values.
//
// Rounding points: u is rounded to double once, after the power and its
// negation; ul is formed on its own at extended precision, never from u.
// The double forward value is the C library's double; the double residual
// is the inverse's result (extended in ieee, double in saturating) minus u at
// extended precision, rounded to double once.  The extended chain rounds
// nothing to double.
#include "invhyp/invhyp.hpp"
#include "platform/output.hpp"
#include "report/deliverables.hpp"
#include "report/sweep.hpp"

#include <cmath>
#include <span>
#include <type_traits>

namespace {

using namespace invhyp;
using report::sweep::block;

constexpr report::side_by_side deliverable = report::INVHYP_DELIVERABLE;
static_assert((deliverable.result == report::width::extended) == std::is_same_v<double_result, long double>,
              "the program links the library profile whose result width its description states");

struct pair {
    double (*forward)(double);
    double_result (*inverse)(double);
    long double (*forward_l)(long double);
    long double (*inverse_l)(long double);
};

constexpr bool c_library_forward = deliverable.forward == report::extended_forward::c_library;

const pair pairs[] = {
    {[](double u) { return std::sinh(u); }, arcsinh,
     c_library_forward ? [](long double u) { return std::sinh(u); } : sinhl_exp, arcsinhl},
    {[](double u) { return std::tanh(u); }, arctanh,
     c_library_forward ? [](long double u) { return std::tanh(u); } : tanhl_exp, arctanhl},
    {[](double u) { return std::cosh(u); }, arccosh,
     c_library_forward ? [](long double u) { return std::cosh(u); } : coshl_exp, arccoshl},
};

struct pair_rows {
    const char* residual;  // arguments: double residual, extended residual
    const char* value;     // arguments: double forward value, extended one
};

struct rows {
    const char* u;
    pair_rows pairs[3];
};

constexpr rows fixed_width_rows{
    "\nu is %22.15lg\n",
    {{"Arcsinh(sinh(u)) - u is %22.15lg, %28.21Lg\n", "Sinh(u) = %22.15lg, %28.21Lg \n"},
     {"Arctanh(tanh(u)) - u is %22.15lg, %28.21Lg\n", "Tanh(u) = %22.15lg, %28.21Lg \n"},
     {"Arccosh(cosh(u)) - u is %22.15lg, %28.21Lg\n", "Cosh(u) = %22.15lg, %28.21Lg \n"}},
};

constexpr rows plain_rows{
    "\nu is %lg\n",
    {{"Arcsinh(sinh(u)) - u is %lg, %Lg\n", "Sinh(u) = %lg, %Lg \n"},
     {"Arctanh(tanh(u)) - u is %lg, %Lg\n", "Tanh(u) = %lg, %Lg \n"},
     {"Arccosh(cosh(u)) - u is %lg, %Lg\n", "Cosh(u) = %lg, %Lg \n"}},
};

constexpr const rows& layout_rows = deliverable.rows == report::layout::fixed_width ? fixed_width_rows : plain_rows;

template <class... Values>
void print_row(const char* format, Values... values)
{
    platform::print(deliverable.exponent_digits, format, values...);
}

struct test_point {
    double u;
    long double ul;
};

test_point quotient_by_ten(std::int16_t i, bool negative)
{
    constexpr float ten = 10.0f;  // single precision: base of both powers and divisor of i
    const long double q = i / static_cast<long double>(ten);
    const double p = std::pow(static_cast<double>(ten), static_cast<double>(q));  // q rounded to double for pow
    const long double pl = std::pow(static_cast<long double>(ten), q);
    return {negative ? -p : p, negative ? -pl : pl};
}

test_point product_with_tenth(std::int16_t i, bool negative)
{
    constexpr double ten = 10.0;
    constexpr double tenth = 0.1;  // 0.1 + 5.551e-18
    constexpr long double ten_l = 10.0L;
    constexpr long double tenth_l = 0.1L;  // 0.1 + 1.3553e-21
    // The double power of an unrounded extended exponent: powl of it,
    // rounded to double below.
    const long double e = i * static_cast<long double>(tenth);
    const long double p = std::pow(static_cast<long double>(ten), e);
    const long double el = i * tenth_l;
    const long double pl = std::pow(ten_l, el);
    return {static_cast<double>(negative ? -p : p), negative ? -pl : pl};  // u rounded to double after negation
}

test_point test_arguments(block b, std::int16_t i)
{
    if (b == block::zero) return {0.0, 0.0L};
    const bool negative = b == block::negative;
    if constexpr (deliverable.test_arguments == report::arguments::quotient_by_ten)
        return quotient_by_ten(i, negative);
    else
        return product_with_tenth(i, negative);
}

void row_group(test_point t, int pairs_in_block)
{
    print_row(layout_rows.u, t.u);
    const auto count = static_cast<std::size_t>(pairs_in_block);
    for (std::size_t k = 0; k < count; ++k) {
        const pair& p = pairs[k];
        const double f = p.forward(t.u);
        const double r = static_cast<double>(static_cast<long double>(p.inverse(f)) - t.u);  // rounded once
        const long double fl = p.forward_l(t.ul);
        const long double rl = p.inverse_l(fl) - t.ul;
        print_row(layout_rows.pairs[k].residual, r, rl);
        print_row(layout_rows.pairs[k].value, f, fl);
    }
}

}  // namespace

int main()
{
    if constexpr (deliverable.clear_screen) platform::clear_screen();
    print_row(report::sweep::header);
    report::sweep::walk(
        [](block b, std::int16_t i) { row_group(test_arguments(b, i), report::sweep::pair_count(b)); });
    return platform::finish_report(deliverable.name);
}
