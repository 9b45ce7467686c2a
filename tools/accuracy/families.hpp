// The functions invhyp_accuracy measures: a family per function of the
// library's table (invhyp/function_table.hpp), with the library's
// candidates and the C library's counterpart.  The double functions are
// measured in both profiles, the ieee one also after rounding its long
// double result to double ("ieee/dbl": what a caller storing a double
// gets); the extended ones follow the same recipe in
// both profiles and differ only in their answers outside the domain, so
// they are measured once (the "library" rows, from the ieee build).  The
// double sinh, cosh and tanh, which have no recipe, have a family each
// with the C library's function and the correctly rounded member.
#pragma once

#include "tools/accuracy/measure.hpp"

#include <span>
#include <string_view>

namespace invhyp::accuracy {

std::span<const family> families();

// The family of that name, or nullptr.
const family* find_family(std::string_view name);

// The family whose C library row is named so (asinh, sinhl, ...), or nullptr.
const family* family_of_c_name(std::string_view name);

}  // namespace invhyp::accuracy
