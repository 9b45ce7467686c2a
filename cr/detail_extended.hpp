// Internal entry points of the extended-precision functions, for the tests
// and the benchmarks (not installed): each function in each variant of its
// arithmetic, and its fast path alone (as detail.hpp does for double).
// The public functions call the FMA variant when the processor has FMA
// (fma_available) and the other one otherwise; both give the same results.
//
// For the tests of the error bounds, each function's evaluated paths
// (X_paths: every range of arguments but the special values and, for
// asinhl, atanhl, sinhl, coshl and tanhl, |x| < 2^-32; for sinhl and
// coshl |x| < 2^9, below which the approximation is scaled before the
// test) with the bounds their Method proves, and
// the approximation hi + mid + low and radius the fast path computes
// before its rounding test (X_approximation_*, in round-to-nearest, for x
// in one of those ranges).
#pragma once

#include "detail.hpp"
#include "extended.hpp"

#include <span>

namespace invhyp::cr::detail {

struct extended_path {
    const char* name;
    long double lo, hi;  // the range of |x| (of x for acoshl): lo <= |x| < hi
    double error;        // |hi + mid + low - y| <= error |y|
    double parts;        // |mid| + |low| <= parts |y|
};

long double asinhl_fma(long double x);
long double asinhl_no_fma(long double x);
extended_result asinhl_fast_fma(long double x);
extended_result asinhl_fast_no_fma(long double x);
long double asinhl_fma_in(long double x, rounding m);
long double asinhl_no_fma_in(long double x, rounding m);
approximation asinhl_approximation_fma(long double x);
approximation asinhl_approximation_no_fma(long double x);
extern const std::span<const extended_path> asinhl_path_table;

long double acoshl_fma(long double x);
long double acoshl_no_fma(long double x);
extended_result acoshl_fast_fma(long double x);
extended_result acoshl_fast_no_fma(long double x);
long double acoshl_fma_in(long double x, rounding m);
long double acoshl_no_fma_in(long double x, rounding m);
approximation acoshl_approximation_fma(long double x);
approximation acoshl_approximation_no_fma(long double x);
extern const std::span<const extended_path> acoshl_path_table;

long double atanhl_fma(long double x);
long double atanhl_no_fma(long double x);
extended_result atanhl_fast_fma(long double x);
extended_result atanhl_fast_no_fma(long double x);
long double atanhl_fma_in(long double x, rounding m);
long double atanhl_no_fma_in(long double x, rounding m);
approximation atanhl_approximation_fma(long double x);
approximation atanhl_approximation_no_fma(long double x);
extern const std::span<const extended_path> atanhl_path_table;

long double sinhl_fma(long double x);
long double sinhl_no_fma(long double x);
extended_result sinhl_fast_fma(long double x);
extended_result sinhl_fast_no_fma(long double x);
long double sinhl_fma_in(long double x, rounding m);
long double sinhl_no_fma_in(long double x, rounding m);
approximation sinhl_approximation_fma(long double x);
approximation sinhl_approximation_no_fma(long double x);
extern const std::span<const extended_path> sinhl_path_table;

long double coshl_fma(long double x);
long double coshl_no_fma(long double x);
extended_result coshl_fast_fma(long double x);
extended_result coshl_fast_no_fma(long double x);
long double coshl_fma_in(long double x, rounding m);
long double coshl_no_fma_in(long double x, rounding m);
approximation coshl_approximation_fma(long double x);
approximation coshl_approximation_no_fma(long double x);
extern const std::span<const extended_path> coshl_path_table;

long double tanhl_fma(long double x);
long double tanhl_no_fma(long double x);
extended_result tanhl_fast_fma(long double x);
extended_result tanhl_fast_no_fma(long double x);
long double tanhl_fma_in(long double x, rounding m);
long double tanhl_no_fma_in(long double x, rounding m);
approximation tanhl_approximation_fma(long double x);
approximation tanhl_approximation_no_fma(long double x);
extern const std::span<const extended_path> tanhl_path_table;

// The accurate path alone, for the tests of the hard cases.
long double accurate_extended_entry(function f, long double x);

}  // namespace invhyp::cr::detail
