// The extended-only report (invhyp_ext): for each u of the sweep,
// arcsinhl(sinhl(u)) - u, arctanhl(tanhl(u)) - u and, for u > 0,
// arccoshl(coshl(u)) - u, each followed by its forward value, one "%Lg"
// figure per line.  Nothing is rounded to double.
//
// Test arguments: the negative block takes powl(10, i * (extended nearest
// 0.1)), the positive block powl(10, i * (double nearest 0.1, widened)), so
// the two blocks are not exact mirror images of each other.
#include "platform/output.hpp"
#include "report/deliverables.hpp"
#include "report/compute.hpp"
#include "report/sweep.hpp"

#include <cstddef>

namespace {

using namespace invhyp;
using report::sweep::block;

constexpr const report::extended_only& deliverable = report::INVHYP_DELIVERABLE;

struct pair_rows {
    const char* residual;
    const char* value;
};

constexpr pair_rows rows[] = {
    {"Arcsinhl(sinhl(u)) - u is %Lg\n", "Sinhl(u) = %Lg \n"},
    {"Arctanhl(tanhl(u)) - u is %Lg\n", "Tanhl(u) = %Lg\n"},
    {"Arccoshl(coshl(u)) - u is %Lg\n", "Coshl(u) = %Lg\n"},
};
constexpr const char* u_row = "\nu is %Lg\n";

template <class... Values>
void print_row(const char* format, Values... values)
{
    platform::print(deliverable.exponent_digits, format, values...);
}

void row_group(const report::row_values& row)
{
    print_row(u_row, row.ul);
    for (std::size_t k = 0; k < static_cast<std::size_t>(row.pair_count); ++k) {
        print_row(rows[k].residual, row.pairs[k].residual_l);
        print_row(rows[k].value, row.pairs[k].forward_l);
    }
}

}  // namespace

int main()
{
    if constexpr (deliverable.clear_screen) platform::clear_screen();
    print_row(report::sweep::header);
    report::sweep::walk([](block b, std::int16_t i) { row_group(report::extended_only_values<deliverable>(b, i)); });
    return platform::finish_report(deliverable.name);
}
