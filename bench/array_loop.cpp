// The floor of the Python package's ufuncs: the loop an inner loop makes,
// in C++, over an array of one format.  bench/python_ufuncs.py calls it
// once per array through ctypes, beside the ufunc on the same array, so
// that what the ufunc adds to the functions' own cost shows.
#include "cr/registry.hpp"

#include <cstddef>
#include <cstring>

// y[i] = f(x[i]) for the n elements, f the member of the registry named
// name (asinh, asinhl, ...); -1 when there is no such member.
extern "C" __attribute__((visibility("default"))) int invhyp_array_loop(const char* name, const void* x, void* y,
                                                                        std::size_t n)
{
    int found = -1;
    invhyp::cr::for_each_member([&](const auto& m) {
        using T = typename std::remove_cvref_t<decltype(m)>::type;
        if (std::strcmp(m.name, name) != 0) return;
        const T* in = static_cast<const T*>(x);
        T* out = static_cast<T*>(y);
        for (std::size_t i = 0; i < n; ++i) out[i] = m.entry(in[i]);
        found = 0;
    });
    return found;
}
