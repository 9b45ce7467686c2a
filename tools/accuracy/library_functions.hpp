// The library's nine functions, as the profile of the including translation
// unit builds them (internal linkage: each profile's unit has its own).
#pragma once

#include "invhyp/invhyp.hpp"
#include "tools/accuracy/profile_tables.hpp"

namespace invhyp::accuracy {
namespace {

// x is a double value wherever a double function is called, so narrowing
// it loses nothing; the result (double or long double) widens exactly.
constexpr library_functions this_profile_functions{
    [](long double x) -> long double { return invhyp::arcsinh(static_cast<double>(x)); },
    [](long double x) -> long double { return invhyp::arccosh(static_cast<double>(x)); },
    [](long double x) -> long double { return invhyp::arctanh(static_cast<double>(x)); },
    invhyp::arcsinhl,
    invhyp::arccoshl,
    invhyp::arctanhl,
    invhyp::sinhl_exp,
    invhyp::coshl_exp,
    invhyp::tanhl_exp,
};

}  // namespace
}  // namespace invhyp::accuracy
