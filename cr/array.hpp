// The array entries' vector loops, one per instruction set and function
// (array_avx512.cpp, array_avx2.cpp), for array.cpp, which calls them
// only on a processor that has the instruction set: y[i] = f(x[i]) for
// the n elements, rounded in the mode m, the elements the vector step
// leaves undecided computed by `scalar` (a public function of the member
// that rounds in m, given the mode the loop is called in).  The AVX2
// loops need MXCSR's mode to be to nearest; the AVX-512F ones work in
// any.  y may be x itself, and neither needs more than double's
// alignment.
//
// The *_estimates functions give the vector step's approximation alone
// (before its rounding test) and its proven bound, for the tests that
// measure it; n must be a multiple of 32.
#pragma once

#include <invhyp/cr.hpp>

#include <cstddef>

namespace invhyp::cr::detail {

using scalar_function = double (*)(double);

// log_table (log_table.cpp, log_core.hpp) as the vector steps read it:
// each entry's r, l_hi and l_lo and a zero, 32 bytes an entry, so that one
// load fetches an entry (log_lanes.hpp).  A copy of log_table, made at the
// library's static initialisation (array.cpp), before which the array
// entries use no vector loop.
struct alignas(32) log_lanes_entry {
    double r;
    double l_hi;
    double l_lo;
    double zero;
};
const log_lanes_entry* log_lanes_table();

// hi + lo approximates f(|x|) (f(x) for acosh) within bound |f|; bound
// is 0 where the step leaves the argument to the scalar function.
struct array_estimate {
    double hi;
    double lo;
    double bound;
};

void asinh_array_avx512(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar);
void acosh_array_avx512(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar);
void atanh_array_avx512(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar);
void asinh_estimates_avx512(std::size_t n, const double* x, array_estimate* e);
void acosh_estimates_avx512(std::size_t n, const double* x, array_estimate* e);
void atanh_estimates_avx512(std::size_t n, const double* x, array_estimate* e);

void asinh_array_avx2(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar);
void acosh_array_avx2(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar);
void atanh_array_avx2(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar);
void asinh_estimates_avx2(std::size_t n, const double* x, array_estimate* e);
void acosh_estimates_avx2(std::size_t n, const double* x, array_estimate* e);
void atanh_estimates_avx2(std::size_t n, const double* x, array_estimate* e);

}  // namespace invhyp::cr::detail
