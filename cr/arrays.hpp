// The array entries of the correctly rounded family (array.cpp), by
// function, for the callers that hold a member of the registry
// (registry.hpp) and want its array form: the Python package's loops, the
// tests and the benchmarks.  Only the double members have them; a member
// without one is called element by element.
#pragma once

#include "detail.hpp"
#include "function.hpp"
#include "registry.hpp"

#include <array>
#include <cstddef>
#include <type_traits>

namespace invhyp::cr {

struct array_entries {
    cr::function function;
    // y[i] = f(x[i]) for n elements, in the caller's mode (the member's
    // entry) or in the mode given (its entries_in).
    void (*entry)(std::size_t n, const double* x, double* y);
    void (*entry_in)(std::size_t n, const double* x, double* y, rounding m);
    // The same by a loop of the caller's choice (detail::array_lanes).
    void (*entry_on)(detail::array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m);
};

inline constexpr std::array double_arrays{
    array_entries{function::asinh, detail::asinh_array, detail::asinh_array_in, detail::asinh_array_on},
    array_entries{function::acosh, detail::acosh_array, detail::acosh_array_in, detail::acosh_array_on},
    array_entries{function::atanh, detail::atanh_array, detail::atanh_array_in, detail::atanh_array_on},
};

// The array entries of the member m, or none.
template <class T>
constexpr const array_entries* arrays_of(const member<T>& m)
{
    if constexpr (std::is_same_v<T, double>) {
        for (const array_entries& a : double_arrays)
            if (a.function == m.function) return &a;
    }
    return nullptr;
}

}  // namespace invhyp::cr
