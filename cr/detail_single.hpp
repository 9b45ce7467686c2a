// Internal entry points of the float functions, for the tests and the
// benchmarks (not installed): each function in each variant of its
// arithmetic, and its fast path alone (as detail.hpp does for double),
// in the caller's rounding mode.  The public functions call the FMA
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

float acoshf_fma(float x);
float acoshf_no_fma(float x);
single_result acoshf_fast_fma(float x);
single_result acoshf_fast_no_fma(float x);

float atanhf_fma(float x);
float atanhf_no_fma(float x);
single_result atanhf_fast_fma(float x);
single_result atanhf_fast_no_fma(float x);

}  // namespace invhyp::cr::detail
