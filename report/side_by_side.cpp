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
#include "report/arguments.hpp"
#include "report/deliverables.hpp"
#include "report/sweep.hpp"

#include <cmath>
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

void row_group(report::test_point t, int pairs_in_block)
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
        [](block b, std::int16_t i) { row_group(report::side_by_side_arguments(deliverable.test_arguments, b, i), report::sweep::pair_count(b)); });
    return platform::finish_report(deliverable.name);
}
