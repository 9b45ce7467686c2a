// The double-only report (invhyp_dbl_a to invhyp_dbl_d): for each u of the
// sweep, arcsinh(sinh(u)) - u, arctanh(tanh(u)) - u and, for u > 0,
// arccosh(cosh(u)) - u, each followed by its forward value, one double
// figure of "%22.15lg" per line.
//
// Rounding points: q = i / 10 is extended; the power is powl(10, q) or
// pow(10, q rounded to double) as the deliverable says; u = +-power rounded
// to double (negation first); the forward value is the C library's double;
// the residual is the inverse's result minus u at extended precision,
// rounded to double once.
#include "platform/output.hpp"
#include "report/deliverables.hpp"
#include "report/compute.hpp"
#include "report/sweep.hpp"

#include <cstddef>

namespace {

using namespace invhyp;
using report::sweep::block;

constexpr const report::double_only& deliverable = report::INVHYP_DELIVERABLE;

struct pair_rows {
    const char* residual;
    const char* value;
};

constexpr pair_rows rows[] = {
    {"Arcsinh(sinh(u)) - u is %22.15lg\n", "Sinh(u) = %22.15lg \n"},
    {"Arctanh(tanh(u)) - u is %22.15lg\n", "Tanh(u) = %22.15lg\n"},
    {"Arccosh(cosh(u)) - u is %22.15lg\n", "Cosh(u) = %22.15lg\n"},
};
constexpr const char* u_row = "\nu is %22.15lg\n";

template <class... Values>
void print_row(const char* format, Values... values)
{
    platform::print(deliverable.exponent_digits, format, values...);
}

void row_group(const report::row_values& row)
{
    print_row(u_row, row.u);
    for (std::size_t k = 0; k < static_cast<std::size_t>(row.pair_count); ++k) {
        print_row(rows[k].residual, row.pairs[k].residual);
        print_row(rows[k].value, row.pairs[k].forward);
    }
}

}  // namespace

int main()
{
    print_row(report::sweep::header);
    report::sweep::walk([](block b, std::int16_t i) { row_group(report::double_only_values<deliverable>(b, i)); });
    return platform::finish_report(deliverable.name);
}
