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
#include "invhyp/invhyp.hpp"
#include "platform/output.hpp"
#include "report/arguments.hpp"
#include "report/deliverables.hpp"
#include "report/sweep.hpp"

#include <cmath>
#include <span>
#include <type_traits>

namespace {

using namespace invhyp;
using report::sweep::block;

constexpr report::double_only deliverable = report::INVHYP_DELIVERABLE;
static_assert((deliverable.result == report::width::extended) == std::is_same_v<double_result, long double>,
              "the program links the library profile whose result width its description states");

struct pair {
    double (*forward)(double);
    double_result (*inverse)(double);
    const char* residual_row;
    const char* value_row;
};

const pair pairs[] = {
    {[](double u) { return std::sinh(u); }, arcsinh, "Arcsinh(sinh(u)) - u is %22.15lg\n", "Sinh(u) = %22.15lg \n"},
    {[](double u) { return std::tanh(u); }, arctanh, "Arctanh(tanh(u)) - u is %22.15lg\n", "Tanh(u) = %22.15lg\n"},
    {[](double u) { return std::cosh(u); }, arccosh, "Arccosh(cosh(u)) - u is %22.15lg\n", "Cosh(u) = %22.15lg\n"},
};
constexpr const char* u_row = "\nu is %22.15lg\n";

template <class... Values>
void print_row(const char* format, Values... values)
{
    platform::print(deliverable.exponent_digits, format, values...);
}

void row_group(double u, int pairs_in_block)
{
    print_row(u_row, u);
    for (const pair& p : std::span(pairs).first(static_cast<std::size_t>(pairs_in_block))) {
        const double f = p.forward(u);
        const double_result g = p.inverse(f);
        const double residual = static_cast<double>(static_cast<long double>(g) - u);  // rounded once
        print_row(p.residual_row, residual);
        print_row(p.value_row, f);
    }
}

}  // namespace

int main()
{
    print_row(report::sweep::header);
    report::sweep::walk([](block b, std::int16_t i) { row_group(report::double_only_argument(deliverable.power, b, i), report::sweep::pair_count(b)); });
    return platform::finish_report(deliverable.name);
}
