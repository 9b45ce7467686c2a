// The array entries of the double functions: y[i] = f(x[i]) for the n
// elements, each result the one the scalar public function gives
// (invhyp_cr_asinh, ..., or in a fixed mode invhyp_cr_asinh_rn, ...),
// flags and errno included, computed eight or sixteen at a time where
// the processor can.
//
// Method
//
//   The loop is chosen once, at load, by the processor's features (as the
//   compiler's run-time check reports them, the operating system's
//   support of the wider registers included): AVX-512F with FMA, else AVX2
//   with FMA, else none.  Each call then runs
//
//   - on AVX-512F, the vector loop (array_avx512.cpp) in the result's
//     mode: the caller's, read from MXCSR once per call, or the fixed one;
//     its operations round to nearest whatever MXCSR holds (lanes.hpp),
//     so every caller's mode is served;
//   - on AVX2, the vector loop (array_avx2.cpp) when MXCSR rounds to
//     nearest (its operations round in MXCSR's mode), the result's mode
//     being the caller's (then to nearest) or the fixed one; in a
//     directed mode, the scalar loop;
//   - elsewhere, the scalar loop: the public function on each element.
//
//   The vector loops give every element the vector step cannot decide
//   (array_lanes.hpp) to the public function of the same rounding, so
//   every element is that function's result: the vector step's decided
//   lanes are the correct rounding (its Method, asinh_lanes.hpp, ...), as
//   the scalar function's results are.  FE_INEXACT aside, the vector
//   steps raise no exception, so the call raises what the scalar calls
//   would; errno changes only through them.
//
// Special cases: none here; the scalar functions take them.
#include "array.hpp"
#include "detail.hpp"
#include "log_core.hpp"

#include <invhyp/cr.h>

#include <cstddef>

namespace invhyp::cr::detail {
namespace {

// The vector loops and the public functions of one member.
struct array_member {
    void (*avx512)(std::size_t, const double*, double*, rounding, scalar_function);
    void (*avx2)(std::size_t, const double*, double*, rounding, scalar_function);
    scalar_function plain;      // in the caller's mode
    scalar_function fixed[4];   // in each mode, in the order of rounding
};

constexpr array_member asinh_arrays{asinh_array_avx512, asinh_array_avx2, invhyp_cr_asinh,
                                    {invhyp_cr_asinh_rn, invhyp_cr_asinh_ru, invhyp_cr_asinh_rd, invhyp_cr_asinh_rz}};
constexpr array_member acosh_arrays{acosh_array_avx512, acosh_array_avx2, invhyp_cr_acosh,
                                    {invhyp_cr_acosh_rn, invhyp_cr_acosh_ru, invhyp_cr_acosh_rd, invhyp_cr_acosh_rz}};
constexpr array_member atanh_arrays{atanh_array_avx512, atanh_array_avx2, invhyp_cr_atanh,
                                    {invhyp_cr_atanh_rn, invhyp_cr_atanh_ru, invhyp_cr_atanh_rd, invhyp_cr_atanh_rz}};

scalar_function fixed_function(const array_member& f, rounding m) { return f.fixed[static_cast<int>(m)]; }

// log_table's copy for the vector steps, filled by the initialisation of
// best_lanes before it names a vector loop (both are zero before it).
log_lanes_entry lanes_table[1 << log_index_bits];

const array_lanes best_lanes = [] {
    for (int j = 0; j < 1 << log_index_bits; ++j)
        lanes_table[j] = {log_table[j].r, log_table[j].l_hi, log_table[j].l_lo, 0.0};
    __builtin_cpu_init();
    if (__builtin_cpu_supports("fma") == 0) return array_lanes::none;
    if (__builtin_cpu_supports("avx512f") != 0) return array_lanes::avx512;
    if (__builtin_cpu_supports("avx2") != 0) return array_lanes::avx2;
    return array_lanes::none;
}();

void scalar_loop(std::size_t n, const double* x, double* y, scalar_function f)
{
    for (std::size_t i = 0; i < n; ++i) y[i] = f(x[i]);
}

// The loop l (one the processor has) for f, in the caller's mode when
// fixed is false, else in m.
void run(const array_member& f, array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m)
{
    const scalar_function scalar = fixed ? fixed_function(f, m) : f.plain;
    switch (l) {
    case array_lanes::avx512: return f.avx512(n, x, y, fixed ? m : sse_rounding(), scalar);
    case array_lanes::avx2:
        if (rounding_to_nearest()) return f.avx2(n, x, y, fixed ? m : rounding::to_nearest, scalar);
        break;
    case array_lanes::none: break;
    }
    scalar_loop(n, x, y, scalar);
}

}  // namespace

const log_lanes_entry* log_lanes_table() { return lanes_table; }

bool array_lanes_supported(array_lanes l)
{
    switch (l) {
    case array_lanes::avx512: return best_lanes == array_lanes::avx512;
    case array_lanes::avx2: return best_lanes != array_lanes::none;
    case array_lanes::none: break;
    }
    return true;
}

void asinh_array(std::size_t n, const double* x, double* y) { run(asinh_arrays, best_lanes, n, x, y, false, rounding::to_nearest); }
void acosh_array(std::size_t n, const double* x, double* y) { run(acosh_arrays, best_lanes, n, x, y, false, rounding::to_nearest); }
void atanh_array(std::size_t n, const double* x, double* y) { run(atanh_arrays, best_lanes, n, x, y, false, rounding::to_nearest); }
void asinh_array_in(std::size_t n, const double* x, double* y, rounding m) { run(asinh_arrays, best_lanes, n, x, y, true, m); }
void acosh_array_in(std::size_t n, const double* x, double* y, rounding m) { run(acosh_arrays, best_lanes, n, x, y, true, m); }
void atanh_array_in(std::size_t n, const double* x, double* y, rounding m) { run(atanh_arrays, best_lanes, n, x, y, true, m); }

void asinh_array_on(array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m)
{
    run(asinh_arrays, l, n, x, y, fixed, m);
}
void acosh_array_on(array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m)
{
    run(acosh_arrays, l, n, x, y, fixed, m);
}
void atanh_array_on(array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m)
{
    run(atanh_arrays, l, n, x, y, fixed, m);
}

}  // namespace invhyp::cr::detail
