// The array entries' vector loops on AVX-512F: four registers of eight
// lanes per step.  This file is compiled for AVX-512F and FMA
// (cr/CMakeLists.txt); array.cpp calls it only on a processor that has
// them.  See lanes.hpp for why everything here but these functions has
// internal linkage.
#include "array_loops.hpp"

namespace invhyp::cr::detail {

namespace {
using L = paired_lanes<paired_lanes<avx512_lanes>>;
}  // namespace

void asinh_array_avx512(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar)
{
    asinh_loop<L>(n, x, y, m, scalar);
}
void acosh_array_avx512(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar)
{
    acosh_loop<L>(n, x, y, m, scalar);
}
void atanh_array_avx512(std::size_t n, const double* x, double* y, rounding m, scalar_function scalar)
{
    atanh_loop<L>(n, x, y, m, scalar);
}

void asinh_estimates_avx512(std::size_t n, const double* x, array_estimate* e) { asinh_estimates<L>(n, x, e); }
void acosh_estimates_avx512(std::size_t n, const double* x, array_estimate* e) { acosh_estimates<L>(n, x, e); }
void atanh_estimates_avx512(std::size_t n, const double* x, array_estimate* e) { atanh_estimates<L>(n, x, e); }

}  // namespace invhyp::cr::detail
