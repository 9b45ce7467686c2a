// Internal entry points of the float functions, for the tests and the
// benchmarks (not installed): each function in each variant of its
// arithmetic, in the caller's rounding mode and in a given one (*_in), and
// its fast path alone in the caller's mode (as detail.hpp does for double).  The public functions call the FMA
// variant when the processor has FMA (fma_available) and the other one
// otherwise; both give the same results.
#pragma once

#include "detail.hpp"
#include "single.hpp"

namespace invhyp::cr::detail {

float asinhf_fma(float x);
float asinhf_no_fma(float x);
single_result asinhf_fast_fma(float x);
single_result asinhf_fast_no_fma(float x);
float asinhf_fma_in(float x, rounding m);
float asinhf_no_fma_in(float x, rounding m);

float acoshf_fma(float x);
float acoshf_no_fma(float x);
single_result acoshf_fast_fma(float x);
single_result acoshf_fast_no_fma(float x);
float acoshf_fma_in(float x, rounding m);
float acoshf_no_fma_in(float x, rounding m);

float atanhf_fma(float x);
float atanhf_no_fma(float x);
single_result atanhf_fast_fma(float x);
single_result atanhf_fast_no_fma(float x);
float atanhf_fma_in(float x, rounding m);
float atanhf_no_fma_in(float x, rounding m);

}  // namespace invhyp::cr::detail
