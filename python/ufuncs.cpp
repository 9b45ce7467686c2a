// The Python module invhyp: the correctly rounded family as numpy ufuncs.
//
// Method
//
//   One ufunc per function of the family (asinh, acosh, atanh, sinh, cosh,
//   tanh), rounding in the caller's mode, and four more per function
//   rounding in a fixed mode, named as in C: asinh_rn, asinh_ru, asinh_rd,
//   asinh_rz (to nearest, upward, downward, toward zero).  Each has one
//   inner loop per format the family has a member of the function in, in
//   order of width (float32, float64, longdouble), so that numpy's type
//   resolution takes the narrowest loop an argument converts to safely
//   and the result keeps the argument's type: a longdouble argument gets
//   the 80-bit result of the extended member, not a double.  Everything comes from the
//   registry (cr/registry.hpp): a member is a loop of each of its
//   function's five ufuncs, and a new member needs no change here.
//
//   An inner loop calls one of the member's public entry points
//   (invhyp_cr_<name>, invhyp_cr_<name>_rd, ...) once per element, through
//   the pointer the registry holds, or, for a member that has array
//   entries (cr/arrays.hpp: the double ones), the array entry of the same
//   rounding once per inner loop, which gives each element that function's
//   result, computed several at a time (cr/array.cpp).  numpy hands a loop
//   elements of its type with any strides: the array entry takes
//   contiguous aligned elements directly, and others through a buffer on
//   the stack, a block at a time.  The loops need no Python object and
//   numpy runs them without the interpreter lock; the functions keep no
//   state.
//
// Floating-point exceptions
//
//   The functions raise FE_INVALID (domain errors, signalling NaNs),
//   FE_DIVBYZERO (atanh(±1)), FE_OVERFLOW (sinh and cosh of large
//   arguments) and FE_UNDERFLOW as C's Annex F says.  numpy
//   clears the status flags before a ufunc's loops and reads them after,
//   so these reach numpy's errstate as its own functions' do: a warning
//   "divide by zero encountered in atanh" under the default errstate, a
//   FloatingPointError under errstate(divide='raise'), nothing under
//   'ignore'.  errno, which the functions also set, is not read.
//
//   The plain functions round in the caller's rounding mode, which a
//   Python program leaves at to nearest; the fixed-mode ones in their own
//   whatever the caller's, which they leave as found.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <numpy/ndarraytypes.h>
#include <numpy/ufuncobject.h>

#include "cr/arrays.hpp"
#include "cr/registry.hpp"

#include <invhyp/version.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace cr = invhyp::cr;

// numpy's type number of the format T.
template <class T>
constexpr char numpy_type()
{
    if constexpr (std::is_same_v<T, float>)
        return NPY_FLOAT;
    else if constexpr (std::is_same_v<T, double>)
        return NPY_DOUBLE;
    else if constexpr (std::is_same_v<T, long double>)
        return NPY_LONGDOUBLE;
}

template <class T>
constexpr const char* numpy_type_name()
{
    if constexpr (std::is_same_v<T, float>)
        return "float32";
    else if constexpr (std::is_same_v<T, double>)
        return "float64";
    else if constexpr (std::is_same_v<T, long double>)
        return "longdouble";
}

// The inner loop of a member of format T: y[i] = f(x[i]) for the n
// elements, f being the function pointer that data points to.
template <class T>
void unary_loop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* data)
{
    T (*const f)(T) = *static_cast<T (*const*)(T)>(data);
    const npy_intp n = dimensions[0];
    const npy_intp in_step = steps[0];
    const npy_intp out_step = steps[1];
    const char* in = args[0];
    char* out = args[1];
    for (npy_intp i = 0; i < n; ++i, in += in_step, out += out_step)
        *reinterpret_cast<T*>(out) = f(*reinterpret_cast<const T*>(in));
}

// What an array loop calls: a member's array entry in the caller's mode,
// or in a fixed one.
struct array_call {
    const cr::array_entries* entries;
    bool fixed;
    cr::rounding mode;

    void operator()(std::size_t n, const double* x, double* y) const
    {
        if (fixed)
            entries->entry_in(n, x, y, mode);
        else
            entries->entry(n, x, y);
    }
};

bool aligned(const char* p) { return reinterpret_cast<std::uintptr_t>(p) % alignof(double) == 0; }

// The inner loop of a member with array entries: y = f(x) for the n
// elements by the array_call that data points to, directly on contiguous
// aligned elements, otherwise block by block through a buffer.
void array_loop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* data)
{
    const array_call& f = *static_cast<const array_call*>(data);
    const npy_intp n = dimensions[0];
    const npy_intp in_step = steps[0];
    const npy_intp out_step = steps[1];
    const char* in = args[0];
    char* out = args[1];
    constexpr npy_intp contiguous = sizeof(double);
    if (in_step == contiguous && out_step == contiguous && aligned(in) && aligned(out)) {
        f(static_cast<std::size_t>(n), reinterpret_cast<const double*>(in), reinterpret_cast<double*>(out));
        return;
    }
    constexpr npy_intp block = 256;
    double x[block];
    double y[block];
    for (npy_intp start = 0; start < n; start += block) {
        const npy_intp count = n - start < block ? n - start : block;
        for (npy_intp i = 0; i < count; ++i) std::memcpy(&x[i], in + (start + i) * in_step, sizeof(double));
        f(static_cast<std::size_t>(count), x, y);
        for (npy_intp i = 0; i < count; ++i) std::memcpy(out + (start + i) * out_step, &y[i], sizeof(double));
    }
}

const char* domain_text(cr::domain d)
{
    switch (d) {
    case cr::domain::whole_line: return "defined for every x";
    case cr::domain::from_one: return "defined for x >= 1; x < 1 gives NaN and FE_INVALID (numpy's \"invalid value\")";
    case cr::domain::unit_interval:
        return "defined for -1 <= x <= 1; x = +-1 gives +-inf and FE_DIVBYZERO (numpy's \"divide by zero\"), "
               "|x| > 1 NaN and FE_INVALID (numpy's \"invalid value\")";
    }
    return "?";
}

// One ufunc being built: its loops, their data and types, and its texts,
// which numpy keeps pointers to for the life of the process.
struct ufunc_definition {
    std::string name;
    std::string doc;
    std::string formats;  // "float64, longdouble"
    std::vector<PyUFuncGenericFunction> loops;
    std::vector<void*> data;
    std::vector<char> types;  // argument and result type per loop
};

// The loop of a member of format T: the array loop over `arrays` where
// there is one, the element loop of f otherwise.
template <class T>
void add_loop(ufunc_definition& u, T (*const* f)(T), const array_call* arrays)
{
    // numpy passes data back to the loop unchanged, as void*.
    if (arrays != nullptr) {
        u.loops.push_back(array_loop);
        u.data.push_back(const_cast<void*>(static_cast<const void*>(arrays)));
    } else {
        u.loops.push_back(unary_loop<T>);
        u.data.push_back(const_cast<void*>(static_cast<const void*>(f)));
    }
    u.types.push_back(numpy_type<T>());
    u.types.push_back(numpy_type<T>());
    if (!u.formats.empty()) u.formats += ", ";
    u.formats += numpy_type_name<T>();
}

ufunc_definition& find_or_add(std::deque<ufunc_definition>& all, const std::string& name)
{
    for (ufunc_definition& u : all)
        if (u.name == name) return u;
    return all.emplace_back(ufunc_definition{name, {}, {}, {}, {}, {}});
}

// The fixed-mode forms, in the order of a member's entries_in: their
// suffixes in C and in Python, and their modes.
constexpr std::array<const char*, 4> fixed_mode_suffixes = {"_rn", "_ru", "_rd", "_rz"};
constexpr std::array<const char*, 4> fixed_mode_texts = {"to nearest", "upward", "downward", "toward zero"};
constexpr std::array<cr::rounding, 4> fixed_modes = {cr::rounding::to_nearest, cr::rounding::upward,
                                                     cr::rounding::downward, cr::rounding::toward_zero};

// The array calls of the loops, which numpy keeps pointers to for the
// life of the process.
std::deque<array_call>& array_calls()
{
    static std::deque<array_call> all;
    return all;
}

// The array call of member m's entries in the caller's mode (fixed
// false) or in mode, if m has array entries.
template <class T>
const array_call* array_call_of(const cr::member<T>& m, bool fixed, cr::rounding mode)
{
    const cr::array_entries* entries = cr::arrays_of(m);
    if (entries == nullptr) return nullptr;
    return &array_calls().emplace_back(array_call{entries, fixed, mode});
}

// The ufuncs of every member of the registry, built once; numpy reads
// them for the life of the process.
std::deque<ufunc_definition>& ufunc_definitions()
{
    static std::deque<ufunc_definition> all = [] {
        std::deque<ufunc_definition> definitions;
        cr::for_each_member([&](const auto& m) {
            const std::string name = cr::name(m.function);
            const std::string domain = domain_text(m.domain);
            ufunc_definition& plain = find_or_add(definitions, name);
            add_loop(plain, &m.entry, array_call_of(m, false, cr::rounding::to_nearest));
            if (plain.doc.empty())
                plain.doc = name + "(x): " + name + " of x, correctly rounded to the type of x in the current "
                            "rounding mode; " + domain + ".";
            static_assert(std::tuple_size_v<decltype(m.entries_in)> == fixed_mode_suffixes.size());
            for (std::size_t k = 0; k < m.entries_in.size(); ++k) {
                ufunc_definition& fixed = find_or_add(definitions, name + fixed_mode_suffixes[k]);
                add_loop(fixed, &m.entries_in[k], array_call_of(m, true, fixed_modes[k]));
                if (fixed.doc.empty())
                    fixed.doc = fixed.name + "(x): " + name + " of x, correctly rounded " + fixed_mode_texts[k] +
                                " to the type of x, whatever the current rounding mode; " + domain + ".";
            }
        });
        for (ufunc_definition& u : definitions) u.doc += " Types: " + u.formats + ".";
        return definitions;
    }();
    return all;
}

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "invhyp",
    "The correctly rounded hyperbolic and inverse hyperbolic functions of the invhyp library as numpy ufuncs.\n\n"
    "One ufunc per function (__all__), with a loop per format the library has (each ufunc's types): "
    "the result is the exact value rounded once to the argument's type.  Floating-point exceptions "
    "(invalid value, divide by zero, overflow, underflow) follow numpy's errstate.",
    -1,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit_invhyp()
{
    import_array();
    import_umath();
    PyObject* module = PyModule_Create(&module_def);
    if (module == nullptr) return nullptr;
    PyObject* all = PyList_New(0);
    if (all == nullptr || PyModule_AddObject(module, "__all__", all) < 0) {
        Py_XDECREF(all);
        Py_DECREF(module);
        return nullptr;
    }
    for (ufunc_definition& u : ufunc_definitions()) {
        const int loop_count = static_cast<int>(u.loops.size());
        PyObject* ufunc = PyUFunc_FromFuncAndData(u.loops.data(), u.data.data(), u.types.data(), loop_count, 1, 1,
                                                  PyUFunc_None, u.name.c_str(), u.doc.c_str(), 0);
        PyObject* name = PyUnicode_FromString(u.name.c_str());
        if (ufunc == nullptr || name == nullptr || PyList_Append(all, name) < 0 ||
            PyModule_AddObject(module, u.name.c_str(), ufunc) < 0) {
            Py_XDECREF(name);
            Py_XDECREF(ufunc);
            Py_DECREF(module);
            return nullptr;
        }
        Py_DECREF(name);
    }
    if (PyModule_AddStringConstant(module, "__version__", INVHYP_VERSION_STRING) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
