// Internal entry points of the extended-precision functions, for the tests
// and the benchmarks (not installed): each function in each variant of its
// arithmetic, and its fast path alone (as detail.hpp does for double).
// The public functions call the FMA variant when the processor has FMA
// (fma_available) and the other one otherwise; both give the same results.
#pragma once

#include "detail.hpp"
#include "extended.hpp"

namespace invhyp::cr::detail {

long double asinhl_fma(long double x);
long double asinhl_no_fma(long double x);
extended_result asinhl_fast_fma(long double x);
extended_result asinhl_fast_no_fma(long double x);
long double asinhl_fma_in(long double x, rounding m);
long double asinhl_no_fma_in(long double x, rounding m);

long double acoshl_fma(long double x);
long double acoshl_no_fma(long double x);
extended_result acoshl_fast_fma(long double x);
extended_result acoshl_fast_no_fma(long double x);
long double acoshl_fma_in(long double x, rounding m);
long double acoshl_no_fma_in(long double x, rounding m);

long double atanhl_fma(long double x);
long double atanhl_no_fma(long double x);
extended_result atanhl_fast_fma(long double x);
extended_result atanhl_fast_no_fma(long double x);
long double atanhl_fma_in(long double x, rounding m);
long double atanhl_no_fma_in(long double x, rounding m);

// The accurate path alone, for the tests of the hard cases.
long double accurate_extended_entry(inverse_hyperbolic f, long double x);

}  // namespace invhyp::cr::detail
