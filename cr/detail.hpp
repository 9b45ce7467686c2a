// Internal entry points of the correctly rounded family, for the tests and
// the benchmarks (not installed): each function in each variant of its
// arithmetic, and its fast path alone.
//
// The public functions (invhyp_cr_asinh, ...) call the FMA variant when the
// processor has FMA and the other one otherwise; both give the same
// results.  *_fast returns the fast path's answer, or undecided where the
// function would go on to the accurate path; the fast path has two steps,
// and *_first and *_second give each step's answer alone (the second
// step's for every argument, even those the first decides); *_in rounds
// in the mode it is given whatever the caller's (the public functions
// ending in _rn, _ru, _rd and _rz call it).  The FMA variants need a
// processor with FMA (fma_supported()).
#pragma once

#include "rounding.hpp"

#include <cstddef>

namespace invhyp::cr::detail {

// Whether the processor (and the operating system) support FMA; false until
// the library's static initialisation has run, which only costs speed.
// Hidden, so that the public functions read it directly; fma_supported()
// gives it to the tests.
__attribute__((visibility("hidden"))) extern const bool fma_available;
bool fma_supported();

// One step's approximation hi + mid + low of f(|x|) (of f(x) for acosh
// and cosh),
// evaluated in round-to-nearest, and the bound its method proves for it
// relative to |f(x)|: for the tests that measure it.  step is 1 or 2, and
// x an argument of one of that step's evaluated paths (neither tiny nor a
// special case); path names the path taken.
struct step_approximation {
    double hi;
    double mid;
    double low;
    double bound;
    const char* path;
};

double asinh_fma(double x);
double asinh_no_fma(double x);
fast_result asinh_fast_fma(double x);
fast_result asinh_fast_no_fma(double x);
fast_result asinh_first_fma(double x);
fast_result asinh_first_no_fma(double x);
fast_result asinh_second_fma(double x);
fast_result asinh_second_no_fma(double x);
step_approximation asinh_step_fma(double x, int step);
step_approximation asinh_step_no_fma(double x, int step);
double asinh_fma_in(double x, rounding m);
double asinh_no_fma_in(double x, rounding m);

double acosh_fma(double x);
double acosh_no_fma(double x);
fast_result acosh_fast_fma(double x);
fast_result acosh_fast_no_fma(double x);
fast_result acosh_first_fma(double x);
fast_result acosh_first_no_fma(double x);
fast_result acosh_second_fma(double x);
fast_result acosh_second_no_fma(double x);
step_approximation acosh_step_fma(double x, int step);
step_approximation acosh_step_no_fma(double x, int step);
double acosh_fma_in(double x, rounding m);
double acosh_no_fma_in(double x, rounding m);

double atanh_fma(double x);
double atanh_no_fma(double x);
fast_result atanh_fast_fma(double x);
fast_result atanh_fast_no_fma(double x);
fast_result atanh_first_fma(double x);
fast_result atanh_first_no_fma(double x);
fast_result atanh_second_fma(double x);
fast_result atanh_second_no_fma(double x);
step_approximation atanh_step_fma(double x, int step);
step_approximation atanh_step_no_fma(double x, int step);
double atanh_fma_in(double x, rounding m);
double atanh_no_fma_in(double x, rounding m);

double sinh_fma(double x);
double sinh_no_fma(double x);
fast_result sinh_fast_fma(double x);
fast_result sinh_fast_no_fma(double x);
fast_result sinh_first_fma(double x);
fast_result sinh_first_no_fma(double x);
fast_result sinh_second_fma(double x);
fast_result sinh_second_no_fma(double x);
step_approximation sinh_step_fma(double x, int step);
step_approximation sinh_step_no_fma(double x, int step);
double sinh_fma_in(double x, rounding m);
double sinh_no_fma_in(double x, rounding m);

double cosh_fma(double x);
double cosh_no_fma(double x);
fast_result cosh_fast_fma(double x);
fast_result cosh_fast_no_fma(double x);
fast_result cosh_first_fma(double x);
fast_result cosh_first_no_fma(double x);
fast_result cosh_second_fma(double x);
fast_result cosh_second_no_fma(double x);
step_approximation cosh_step_fma(double x, int step);
step_approximation cosh_step_no_fma(double x, int step);
double cosh_fma_in(double x, rounding m);
double cosh_no_fma_in(double x, rounding m);

double tanh_fma(double x);
double tanh_no_fma(double x);
fast_result tanh_fast_fma(double x);
fast_result tanh_fast_no_fma(double x);
fast_result tanh_first_fma(double x);
fast_result tanh_first_no_fma(double x);
fast_result tanh_second_fma(double x);
fast_result tanh_second_no_fma(double x);
step_approximation tanh_step_fma(double x, int step);
step_approximation tanh_step_no_fma(double x, int step);
double tanh_fma_in(double x, rounding m);
double tanh_no_fma_in(double x, rounding m);

// The array entries (array.cpp): y[i] = f(x[i]) for the n elements, each
// the scalar public function's result (flags and errno included): in the
// caller's mode (invhyp_cr_asinh, ...), or in the mode m (invhyp_cr_asinh_rn,
// ...).  y may be x itself; otherwise the two must not overlap.
void asinh_array(std::size_t n, const double* x, double* y);
void acosh_array(std::size_t n, const double* x, double* y);
void atanh_array(std::size_t n, const double* x, double* y);
void asinh_array_in(std::size_t n, const double* x, double* y, rounding m);
void acosh_array_in(std::size_t n, const double* x, double* y, rounding m);
void atanh_array_in(std::size_t n, const double* x, double* y, rounding m);

// The loops the array entries choose from, by the processor's features:
// vector steps on AVX-512F, on AVX2 (both with FMA), and the scalar
// function on each element (none).  For the tests and the benchmarks:
// *_array_on runs loop l (array_lanes_supported(l)) in the caller's mode
// when fixed is false, else in m.  (none is the zero value, the choice
// until the library's static initialisation has run.)
enum class array_lanes { none, avx2, avx512 };
bool array_lanes_supported(array_lanes l);
void asinh_array_on(array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m);
void acosh_array_on(array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m);
void atanh_array_on(array_lanes l, std::size_t n, const double* x, double* y, bool fixed, rounding m);

}  // namespace invhyp::cr::detail
