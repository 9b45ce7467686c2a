// The extended-only report (invhyp_ext): for each u of the sweep,
// arcsinhl(sinhl(u)) - u, arctanhl(tanhl(u)) - u and, for u > 0,
// arccoshl(coshl(u)) - u, each followed by its forward value, one "%Lg"
// figure per line.  Nothing is rounded to double.
//
// Test arguments: the negative block takes powl(10, i * (extended nearest
// 0.1)), the positive block powl(10, i * (double nearest 0.1, widened)), so
// the two blocks are not exact mirror images of each other.
#include "invhyp/invhyp.hpp"
#include "platform/output.hpp"
#include "report/arguments.hpp"
#include "report/deliverables.hpp"
#include "report/sweep.hpp"

#include <cmath>
#include <span>

namespace {

using namespace invhyp;
using report::sweep::block;

constexpr report::extended_only deliverable = report::INVHYP_DELIVERABLE;

struct pair {
    long double (*forward)(long double);
    long double (*inverse)(long double);
    const char* residual_row;
    const char* value_row;
};

const pair pairs[] = {
    {[](long double u) { return std::sinh(u); }, arcsinhl, "Arcsinhl(sinhl(u)) - u is %Lg\n", "Sinhl(u) = %Lg \n"},
    {[](long double u) { return std::tanh(u); }, arctanhl, "Arctanhl(tanhl(u)) - u is %Lg\n", "Tanhl(u) = %Lg\n"},
    {[](long double u) { return std::cosh(u); }, arccoshl, "Arccoshl(coshl(u)) - u is %Lg\n", "Coshl(u) = %Lg\n"},
};
constexpr const char* u_row = "\nu is %Lg\n";

template <class... Values>
void print_row(const char* format, Values... values)
{
    platform::print(deliverable.exponent_digits, format, values...);
}

void row_group(long double u, int pairs_in_block)
{
    print_row(u_row, u);
    for (const pair& p : std::span(pairs).first(static_cast<std::size_t>(pairs_in_block))) {
        const long double f = p.forward(u);
        const long double r = p.inverse(f) - u;
        print_row(p.residual_row, r);
        print_row(p.value_row, f);
    }
}

}  // namespace

int main()
{
    if constexpr (deliverable.clear_screen) platform::clear_screen();
    print_row(report::sweep::header);
    report::sweep::walk([](block b, std::int16_t i) { row_group(report::extended_only_argument(b, i), report::sweep::pair_count(b)); });
    return platform::finish_report(deliverable.name);
}
