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
#include "platform/output.hpp"
#include "report/deliverables.hpp"
#include "report/compute.hpp"
#include "report/sweep.hpp"

#include <cstddef>

namespace {

using namespace invhyp;
using report::sweep::block;

constexpr const report::side_by_side& deliverable = report::INVHYP_DELIVERABLE;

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

void row_group(const report::row_values& row)
{
    print_row(layout_rows.u, row.u);
    for (std::size_t k = 0; k < static_cast<std::size_t>(row.pair_count); ++k) {
        const report::pair_values& v = row.pairs[k];
        print_row(layout_rows.pairs[k].residual, v.residual, v.residual_l);
        print_row(layout_rows.pairs[k].value, v.forward, v.forward_l);
    }
}

}  // namespace

int main()
{
    if constexpr (deliverable.clear_screen) platform::clear_screen();
    print_row(report::sweep::header);
    report::sweep::walk([](block b, std::int16_t i) { row_group(report::side_by_side_values<deliverable>(b, i)); });
    return platform::finish_report(deliverable.name);
}
