// The floor of the Python package's ufuncs, in C++ over an array of one
// format: what an inner loop calls.  bench/python_ufuncs.py calls these
// once per array through ctypes, beside the ufunc on the same array, so
// that what the ufunc adds to the functions' own cost shows.
#include "cr/arrays.hpp"
#include "cr/registry.hpp"

#include <cstddef>
#include <cstring>

namespace {

// f(m, in, out) on the member of the registry named name (asinh, asinhl,
// ...); -1 when there is no such member.
template <class F>
int on_member(const char* name, const void* x, void* y, F f)
{
    int found = -1;
    invhyp::cr::for_each_member([&](const auto& m) {
        using T = typename std::remove_cvref_t<decltype(m)>::type;
        if (std::strcmp(m.name, name) != 0) return;
        f(m, static_cast<const T*>(x), static_cast<T*>(y));
        found = 0;
    });
    return found;
}

}  // namespace

// y[i] = f(x[i]) for the n elements, as the ufunc's loop computes them:
// by the member's array entry where it has one (cr/arrays.hpp), by its
// public function on each element otherwise.
extern "C" __attribute__((visibility("default"))) int invhyp_array_loop(const char* name, const void* x, void* y,
                                                                        std::size_t n)
{
    return on_member(name, x, y, [n](const auto& m, const auto* in, auto* out) {
        if constexpr (std::is_same_v<std::remove_const_t<std::remove_pointer_t<decltype(in)>>, double>) {
            if (const invhyp::cr::array_entries* a = invhyp::cr::arrays_of(m)) {
                a->entry(n, in, out);
                return;
            }
        }
        for (std::size_t i = 0; i < n; ++i) out[i] = m.entry(in[i]);
    });
}

// The same by the public function on each element, whatever the member.
extern "C" __attribute__((visibility("default"))) int invhyp_element_loop(const char* name, const void* x, void* y,
                                                                          std::size_t n)
{
    return on_member(name, x, y, [n](const auto& m, const auto* in, auto* out) {
        for (std::size_t i = 0; i < n; ++i) out[i] = m.entry(in[i]);
    });
}
