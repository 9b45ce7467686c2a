// The row groups of the three layouts, computed.
//
// Each function is a template on the deliverable's description, so every
// instantiation calls the library profile of the translation unit that
// instantiates it and keeps its own name.
//
// Rounding points:
//   double column    the forward value is the C library's double; the
//                    residual is the inverse's result (extended in ieee,
//                    double in saturating) minus u at extended precision,
//                    rounded to double once.
//   extended column  nothing is rounded to double.
#pragma once

#include "invhyp/invhyp.hpp"
#include "report/arguments.hpp"
#include "report/deliverables.hpp"
#include "report/row_values.hpp"
#include "report/sweep.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace invhyp::report {

namespace detail {

template <class Result>
constexpr bool result_width_matches(width w)
{
    return (w == width::extended) == std::is_same_v<Result, long double>;
}

// The double column of one pair: the C library's forward value, then the
// residual rounded once.
template <class Inverse>
void double_column(pair_values& v, double u, double (*forward)(double), Inverse inverse)
{
    v.forward = forward(u);
    const long double g = inverse(v.forward);
    v.residual = static_cast<double>(g - u);  // rounded once
}

inline double sinh_d(double u) { return std::sinh(u); }
inline double tanh_d(double u) { return std::tanh(u); }
inline double cosh_d(double u) { return std::cosh(u); }
inline long double sinh_l(long double u) { return std::sinh(u); }
inline long double tanh_l(long double u) { return std::tanh(u); }
inline long double cosh_l(long double u) { return std::cosh(u); }

}  // namespace detail

template <const double_only& D>
row_values double_only_values(sweep::block b, std::int16_t i)
{
    static_assert(detail::result_width_matches<double_result>(D.result),
                  "the program links the library profile whose result width its description states");
    row_values row;
    row.u = double_only_argument(D.power, b, i);
    row.pair_count = sweep::pair_count(b);
    detail::double_column(row.pairs[0], row.u, detail::sinh_d, arcsinh);
    detail::double_column(row.pairs[1], row.u, detail::tanh_d, arctanh);
    if (row.pair_count > 2) detail::double_column(row.pairs[2], row.u, detail::cosh_d, arccosh);
    return row;
}

template <const side_by_side& D>
row_values side_by_side_values(sweep::block b, std::int16_t i)
{
    static_assert(detail::result_width_matches<double_result>(D.result),
                  "the program links the library profile whose result width its description states");
    constexpr bool c_library = D.forward == extended_forward::c_library;
    using forward_l = long double (*)(long double);
    constexpr std::array<forward_l, max_pairs> forwards_l{c_library ? detail::sinh_l : sinhl_exp,
                                                          c_library ? detail::tanh_l : tanhl_exp,
                                                          c_library ? detail::cosh_l : coshl_exp};
    constexpr std::array<long double (*)(long double), max_pairs> inverses_l{arcsinhl, arctanhl, arccoshl};

    const test_point t = side_by_side_arguments(D.test_arguments, b, i);
    row_values row;
    row.u = t.u;
    row.ul = t.ul;
    row.pair_count = sweep::pair_count(b);
    detail::double_column(row.pairs[0], row.u, detail::sinh_d, arcsinh);
    detail::double_column(row.pairs[1], row.u, detail::tanh_d, arctanh);
    if (row.pair_count > 2) detail::double_column(row.pairs[2], row.u, detail::cosh_d, arccosh);
    for (std::size_t k = 0; k < static_cast<std::size_t>(row.pair_count); ++k) {
        pair_values& v = row.pairs[k];
        v.forward_l = forwards_l[k](t.ul);
        v.residual_l = inverses_l[k](v.forward_l) - t.ul;
    }
    return row;
}

// The C library's powl, sinhl, tanhl, coshl and the library's extended
// inverses; the double column stays empty.
template <const extended_only& D>
row_values extended_only_values(sweep::block b, std::int16_t i)
{
    constexpr std::array<long double (*)(long double), max_pairs> forwards{detail::sinh_l, detail::tanh_l,
                                                                           detail::cosh_l};
    constexpr std::array<long double (*)(long double), max_pairs> inverses{arcsinhl, arctanhl, arccoshl};
    row_values row;
    row.ul = extended_only_argument(b, i);
    row.pair_count = sweep::pair_count(b);
    for (std::size_t k = 0; k < static_cast<std::size_t>(row.pair_count); ++k) {
        pair_values& v = row.pairs[k];
        v.forward_l = forwards[k](row.ul);
        v.residual_l = inverses[k](v.forward_l) - row.ul;
    }
    return row;
}

}  // namespace invhyp::report
