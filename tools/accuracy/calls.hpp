// The candidates called in a rounding mode.  This file's code is built with
// -frounding-math, so that the compiler keeps every operation between the
// mode's setting and its restoring (the rounding of a result to double
// included) where the source puts it.
#pragma once

#include "tools/accuracy/measure.hpp"

#include <cstddef>

namespace invhyp::accuracy {

// The candidate's result at x in the current mode.
long double call(const candidate& c, long double x);

// out[i * candidates + c] = candidate c at args[i], each called in mode m
// (a candidate that rounds an earlier one's result to double does so in m
// too); the mode is nearest again on return.
void evaluate_batch(const family& f, rounding m, const long double* args, std::size_t n, long double* out);

// Candidate c of f at x in mode m.
long double evaluate_in(const family& f, std::size_t c, long double x, rounding m);

}  // namespace invhyp::accuracy
