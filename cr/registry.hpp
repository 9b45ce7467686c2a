// The members of the correctly rounded family: one entry per function and
// format, the one list that the tests, the long checks, the searches, the
// benchmarks, invhyp_accuracy and the Python package read.  An entry gives
// the member's C name, its function and domain, its public entry point,
// its two variants (each as the whole function and as its fast path alone,
// which says when it would take the accurate path), and the name of the C
// library's function of the same value.
//
// A member is defined in its own file (asinh.cpp, asinhl.cpp, ...), which
// holds its variants and its public entry point; a new member is that
// file, its tables and a line below.  The variants are internal (hidden in
// a shared build of the library); the programs that call them link
// invhyp_cr_internal.
#pragma once

#include <invhyp/cr.h>

#include "detail.hpp"
#include "detail_extended.hpp"
#include "function.hpp"

#include <array>
#include <cstddef>
#include <type_traits>

namespace invhyp::cr {

// The set of arguments on which a function is defined.
enum class domain {
    whole_line,     // every x
    from_one,       // x >= 1
    unit_interval,  // -1 <= x <= 1
};

// What a member's fast path answers: its correctly rounded result, or
// undecided.
template <class T>
struct fast_answer_of;
template <>
struct fast_answer_of<double> {
    using type = detail::fast_result;
};
template <>
struct fast_answer_of<long double> {
    using type = detail::extended_result;
};
template <class T>
using fast_answer = typename fast_answer_of<T>::type;

// One way of computing the member: with the processor's FMA or without.
template <class T>
struct variant {
    const char* name;  // "fma", "no_fma"
    bool needs_fma;    // callable only where detail::fma_supported()
    T (*whole)(T);
    fast_answer<T> (*fast)(T);
};

template <class T>
struct member {
    using type = T;
    const char* name;  // the C name without the prefix: asinh, asinhl, ...
    cr::function function;
    cr::domain domain;
    T (*entry)(T);  // the public function, invhyp_cr_<name>
    std::array<variant<T>, 2> variants;
    const char* c_library;  // the C library's function of the same value
};

// clang-format off
inline constexpr std::array double_members{
    //            name     function          domain                  entry            variants: with FMA, without                                                                                       C library
    member<double>{"asinh", function::asinh, domain::whole_line,    invhyp_cr_asinh, {{{"fma", true, detail::asinh_fma, detail::asinh_fast_fma}, {"no_fma", false, detail::asinh_no_fma, detail::asinh_fast_no_fma}}}, "asinh"},
    member<double>{"acosh", function::acosh, domain::from_one,      invhyp_cr_acosh, {{{"fma", true, detail::acosh_fma, detail::acosh_fast_fma}, {"no_fma", false, detail::acosh_no_fma, detail::acosh_fast_no_fma}}}, "acosh"},
    member<double>{"atanh", function::atanh, domain::unit_interval, invhyp_cr_atanh, {{{"fma", true, detail::atanh_fma, detail::atanh_fast_fma}, {"no_fma", false, detail::atanh_no_fma, detail::atanh_fast_no_fma}}}, "atanh"},
};

inline constexpr std::array extended_members{
    member<long double>{"asinhl", function::asinh, domain::whole_line,    invhyp_cr_asinhl, {{{"fma", true, detail::asinhl_fma, detail::asinhl_fast_fma}, {"no_fma", false, detail::asinhl_no_fma, detail::asinhl_fast_no_fma}}}, "asinhl"},
    member<long double>{"acoshl", function::acosh, domain::from_one,      invhyp_cr_acoshl, {{{"fma", true, detail::acoshl_fma, detail::acoshl_fast_fma}, {"no_fma", false, detail::acoshl_no_fma, detail::acoshl_fast_no_fma}}}, "acoshl"},
    member<long double>{"atanhl", function::atanh, domain::unit_interval, invhyp_cr_atanhl, {{{"fma", true, detail::atanhl_fma, detail::atanhl_fast_fma}, {"no_fma", false, detail::atanhl_no_fma, detail::atanhl_fast_no_fma}}}, "atanhl"},
};
// clang-format on

// The members of format T, for generic code.
template <class T>
constexpr const auto& members_of()
{
    if constexpr (std::is_same_v<T, double>)
        return double_members;
    else if constexpr (std::is_same_v<T, long double>)
        return extended_members;
}

// Calls f on every member of every format, the formats in order of width.
template <class F>
constexpr void for_each_member(F&& f)
{
    for (const auto& m : double_members) f(m);
    for (const auto& m : extended_members) f(m);
}

}  // namespace invhyp::cr
