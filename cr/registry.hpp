// The members of the correctly rounded family: one entry per function and
// format, the one list that the public entry points (their choice of a
// variant), the public headers (generated from it by members.cmake), the
// tests, the long check, the searches, the benchmarks, invhyp_accuracy and
// the Python package read.  An entry gives the member's C name, its
// function and domain, its public entry point, its two variants (each as
// the whole function in the caller's rounding mode, in a given mode, and
// its fast path alone, which says when it would take the accurate path),
// and the name of the C library's function of the same value.
//
// A member is defined in its own file (asinh.cpp, asinhl.cpp, ...), which
// holds its variants and, through INVHYP_CR_ENTRY_POINTS, its public entry
// points; a new member is that file, its tables and an entry below (keep
// each entry's first line in this form: CMake reads it).  The variants are
// internal (hidden in a shared build of the library); the programs that
// call them link invhyp_cr_internal.
#pragma once

#include <invhyp/cr.h>

#include "detail.hpp"
#include "detail_extended.hpp"
#include "detail_single.hpp"
#include "function.hpp"

#include <array>
#include <cstddef>
#include <string_view>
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
struct fast_answer_of<float> {
    using type = detail::single_result;
};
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
    T (*whole)(T);               // rounded in the caller's mode
    T (*in_mode)(T, rounding);   // rounded in the given mode
    fast_answer<T> (*fast)(T);   // the fast path alone, in the caller's mode
};

template <class T>
struct member {
    using type = T;
    const char* name;  // the C name without the prefix: asinh, asinhl, ...
    cr::function function;
    cr::domain domain;
    T (*entry)(T);  // the public function, invhyp_cr_<name>, in the caller's mode
    // The public functions in each fixed mode, in the order of rounding:
    // invhyp_cr_<name>_rn, _ru, _rd, _rz.
    std::array<T (*)(T), 4> entries_in;
    std::array<variant<T>, 2> variants;
    const char* c_library;  // the C library's function of the same value
};

// clang-format off
inline constexpr std::array float_members{
    member<float>{"asinhf", function::asinh, domain::whole_line, invhyp_cr_asinhf,
                  {invhyp_cr_asinhf_rn, invhyp_cr_asinhf_ru, invhyp_cr_asinhf_rd, invhyp_cr_asinhf_rz},
                  {{{"fma", true, detail::asinhf_fma, detail::asinhf_fma_in, detail::asinhf_fast_fma},
                    {"no_fma", false, detail::asinhf_no_fma, detail::asinhf_no_fma_in, detail::asinhf_fast_no_fma}}},
                  "asinhf"},
    member<float>{"acoshf", function::acosh, domain::from_one, invhyp_cr_acoshf,
                  {invhyp_cr_acoshf_rn, invhyp_cr_acoshf_ru, invhyp_cr_acoshf_rd, invhyp_cr_acoshf_rz},
                  {{{"fma", true, detail::acoshf_fma, detail::acoshf_fma_in, detail::acoshf_fast_fma},
                    {"no_fma", false, detail::acoshf_no_fma, detail::acoshf_no_fma_in, detail::acoshf_fast_no_fma}}},
                  "acoshf"},
    member<float>{"atanhf", function::atanh, domain::unit_interval, invhyp_cr_atanhf,
                  {invhyp_cr_atanhf_rn, invhyp_cr_atanhf_ru, invhyp_cr_atanhf_rd, invhyp_cr_atanhf_rz},
                  {{{"fma", true, detail::atanhf_fma, detail::atanhf_fma_in, detail::atanhf_fast_fma},
                    {"no_fma", false, detail::atanhf_no_fma, detail::atanhf_no_fma_in, detail::atanhf_fast_no_fma}}},
                  "atanhf"},
};

inline constexpr std::array double_members{
    member<double>{"asinh", function::asinh, domain::whole_line, invhyp_cr_asinh,
                   {invhyp_cr_asinh_rn, invhyp_cr_asinh_ru, invhyp_cr_asinh_rd, invhyp_cr_asinh_rz},
                   {{{"fma", true, detail::asinh_fma, detail::asinh_fma_in, detail::asinh_fast_fma},
                     {"no_fma", false, detail::asinh_no_fma, detail::asinh_no_fma_in, detail::asinh_fast_no_fma}}},
                   "asinh"},
    member<double>{"acosh", function::acosh, domain::from_one, invhyp_cr_acosh,
                   {invhyp_cr_acosh_rn, invhyp_cr_acosh_ru, invhyp_cr_acosh_rd, invhyp_cr_acosh_rz},
                   {{{"fma", true, detail::acosh_fma, detail::acosh_fma_in, detail::acosh_fast_fma},
                     {"no_fma", false, detail::acosh_no_fma, detail::acosh_no_fma_in, detail::acosh_fast_no_fma}}},
                   "acosh"},
    member<double>{"atanh", function::atanh, domain::unit_interval, invhyp_cr_atanh,
                   {invhyp_cr_atanh_rn, invhyp_cr_atanh_ru, invhyp_cr_atanh_rd, invhyp_cr_atanh_rz},
                   {{{"fma", true, detail::atanh_fma, detail::atanh_fma_in, detail::atanh_fast_fma},
                     {"no_fma", false, detail::atanh_no_fma, detail::atanh_no_fma_in, detail::atanh_fast_no_fma}}},
                   "atanh"},
    member<double>{"sinh", function::sinh, domain::whole_line, invhyp_cr_sinh,
                   {invhyp_cr_sinh_rn, invhyp_cr_sinh_ru, invhyp_cr_sinh_rd, invhyp_cr_sinh_rz},
                   {{{"fma", true, detail::sinh_fma, detail::sinh_fma_in, detail::sinh_fast_fma},
                     {"no_fma", false, detail::sinh_no_fma, detail::sinh_no_fma_in, detail::sinh_fast_no_fma}}},
                   "sinh"},
    member<double>{"cosh", function::cosh, domain::whole_line, invhyp_cr_cosh,
                   {invhyp_cr_cosh_rn, invhyp_cr_cosh_ru, invhyp_cr_cosh_rd, invhyp_cr_cosh_rz},
                   {{{"fma", true, detail::cosh_fma, detail::cosh_fma_in, detail::cosh_fast_fma},
                     {"no_fma", false, detail::cosh_no_fma, detail::cosh_no_fma_in, detail::cosh_fast_no_fma}}},
                   "cosh"},
    member<double>{"tanh", function::tanh, domain::whole_line, invhyp_cr_tanh,
                   {invhyp_cr_tanh_rn, invhyp_cr_tanh_ru, invhyp_cr_tanh_rd, invhyp_cr_tanh_rz},
                   {{{"fma", true, detail::tanh_fma, detail::tanh_fma_in, detail::tanh_fast_fma},
                     {"no_fma", false, detail::tanh_no_fma, detail::tanh_no_fma_in, detail::tanh_fast_no_fma}}},
                   "tanh"},
};

inline constexpr std::array extended_members{
    member<long double>{"asinhl", function::asinh, domain::whole_line, invhyp_cr_asinhl,
                        {invhyp_cr_asinhl_rn, invhyp_cr_asinhl_ru, invhyp_cr_asinhl_rd, invhyp_cr_asinhl_rz},
                        {{{"fma", true, detail::asinhl_fma, detail::asinhl_fma_in, detail::asinhl_fast_fma},
                          {"no_fma", false, detail::asinhl_no_fma, detail::asinhl_no_fma_in, detail::asinhl_fast_no_fma}}},
                        "asinhl"},
    member<long double>{"acoshl", function::acosh, domain::from_one, invhyp_cr_acoshl,
                        {invhyp_cr_acoshl_rn, invhyp_cr_acoshl_ru, invhyp_cr_acoshl_rd, invhyp_cr_acoshl_rz},
                        {{{"fma", true, detail::acoshl_fma, detail::acoshl_fma_in, detail::acoshl_fast_fma},
                          {"no_fma", false, detail::acoshl_no_fma, detail::acoshl_no_fma_in, detail::acoshl_fast_no_fma}}},
                        "acoshl"},
    member<long double>{"atanhl", function::atanh, domain::unit_interval, invhyp_cr_atanhl,
                        {invhyp_cr_atanhl_rn, invhyp_cr_atanhl_ru, invhyp_cr_atanhl_rd, invhyp_cr_atanhl_rz},
                        {{{"fma", true, detail::atanhl_fma, detail::atanhl_fma_in, detail::atanhl_fast_fma},
                          {"no_fma", false, detail::atanhl_no_fma, detail::atanhl_no_fma_in, detail::atanhl_fast_no_fma}}},
                        "atanhl"},
    member<long double>{"sinhl", function::sinh, domain::whole_line, invhyp_cr_sinhl,
                        {invhyp_cr_sinhl_rn, invhyp_cr_sinhl_ru, invhyp_cr_sinhl_rd, invhyp_cr_sinhl_rz},
                        {{{"fma", true, detail::sinhl_fma, detail::sinhl_fma_in, detail::sinhl_fast_fma},
                          {"no_fma", false, detail::sinhl_no_fma, detail::sinhl_no_fma_in, detail::sinhl_fast_no_fma}}},
                        "sinhl"},
    member<long double>{"coshl", function::cosh, domain::whole_line, invhyp_cr_coshl,
                        {invhyp_cr_coshl_rn, invhyp_cr_coshl_ru, invhyp_cr_coshl_rd, invhyp_cr_coshl_rz},
                        {{{"fma", true, detail::coshl_fma, detail::coshl_fma_in, detail::coshl_fast_fma},
                          {"no_fma", false, detail::coshl_no_fma, detail::coshl_no_fma_in, detail::coshl_fast_no_fma}}},
                        "coshl"},
    member<long double>{"tanhl", function::tanh, domain::whole_line, invhyp_cr_tanhl,
                        {invhyp_cr_tanhl_rn, invhyp_cr_tanhl_ru, invhyp_cr_tanhl_rd, invhyp_cr_tanhl_rz},
                        {{{"fma", true, detail::tanhl_fma, detail::tanhl_fma_in, detail::tanhl_fast_fma},
                          {"no_fma", false, detail::tanhl_no_fma, detail::tanhl_no_fma_in, detail::tanhl_fast_no_fma}}},
                        "tanhl"},
};
// clang-format on

// The members of format T, for generic code.
template <class T>
constexpr const auto& members_of()
{
    if constexpr (std::is_same_v<T, float>)
        return float_members;
    else if constexpr (std::is_same_v<T, double>)
        return double_members;
    else if constexpr (std::is_same_v<T, long double>)
        return extended_members;
}

// Calls f on every member of every format, the formats in order of width.
template <class F>
constexpr void for_each_member(F&& f)
{
    for (const auto& m : float_members) f(m);
    for (const auto& m : double_members) f(m);
    for (const auto& m : extended_members) f(m);
}

// The member of format T named `name`; when none is, the compiler stops
// at the call of this function, which is not constexpr.
void no_member_has_that_name();
template <class T>
consteval const member<T>& member_named(std::string_view name)
{
    for (const member<T>& m : members_of<T>())
        if (name == m.name) return m;
    no_member_has_that_name();
    return members_of<T>()[0];
}

// What the public functions do: run the variant the processor can (given
// as template arguments, so that the calls are direct).
template <auto with_fma, auto without_fma, class T>
INVHYP_CR_INLINE T call_variant(T x)
{
    return detail::fma_available ? with_fma(x) : without_fma(x);
}
template <auto with_fma, auto without_fma, class T>
INVHYP_CR_INLINE T call_variant(T x, rounding r)
{
    return detail::fma_available ? with_fma(x, r) : without_fma(x, r);
}

}  // namespace invhyp::cr

// The public functions of the member `name` of format T, in its own file:
// invhyp_cr_<name> in the caller's mode, and invhyp_cr_<name>_rn, _ru, _rd
// and _rz in each fixed mode.
#define INVHYP_CR_ENTRY_POINTS(T, name)                                                                     \
    namespace {                                                                                            \
    constexpr const ::invhyp::cr::member<T>& name##_member = ::invhyp::cr::member_named<T>(#name);         \
    }                                                                                                      \
    extern "C" T invhyp_cr_##name(T x)                                                                     \
    {                                                                                                      \
        return ::invhyp::cr::call_variant<name##_member.variants[0].whole, name##_member.variants[1].whole>(x); \
    }                                                                                                      \
    INVHYP_CR_ENTRY_POINT_IN(T, name, rn, to_nearest)                                                      \
    INVHYP_CR_ENTRY_POINT_IN(T, name, ru, upward)                                                          \
    INVHYP_CR_ENTRY_POINT_IN(T, name, rd, downward)                                                        \
    INVHYP_CR_ENTRY_POINT_IN(T, name, rz, toward_zero)
#define INVHYP_CR_ENTRY_POINT_IN(T, name, suffix, mode)                                                    \
    extern "C" T invhyp_cr_##name##_##suffix(T x)                                                          \
    {                                                                                                      \
        return ::invhyp::cr::call_variant<name##_member.variants[0].in_mode, name##_member.variants[1].in_mode>( \
            x, ::invhyp::cr::rounding::mode);                                                              \
    }
