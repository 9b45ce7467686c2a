// The table of hyperbolic_pieces.hpp: cosh and sinh at the centres i/16,
// and the Taylor coefficients it uses, from the generator
// (hyperbolic_table.cpp).
#pragma once

namespace invhyp::cr::detail {

inline constexpr int hyperbolic_piece_bits = 4;  // centres i/16
inline constexpr int hyperbolic_pieces = 512;     // i = 2 ... 512 for 2^-3 <= a < 32 (0 and 1 unused)
inline constexpr int tanh_piece_bits = 3;        // tanh's centres i/8

struct hyperbolic_entry {
    double c_hi, c_lo;  // cosh(i/16)
    double s_hi, s_lo;  // sinh(i/16)
};

#define INVHYP_CR_HIDDEN_TABLE __attribute__((visibility("hidden")))
INVHYP_CR_HIDDEN_TABLE extern const hyperbolic_entry hyperbolic_table[hyperbolic_pieces + 1];
// 1/n! rounded to nearest, n = 3 ... 10.
INVHYP_CR_HIDDEN_TABLE extern const double hyperbolic_c3, hyperbolic_c4, hyperbolic_c5, hyperbolic_c6,
    hyperbolic_c7, hyperbolic_c8, hyperbolic_c9, hyperbolic_c10;

// tanh(i/8) for i = 0 ... tanh_pieces (tanh's first step from 2^-3 to
// 19.0625), and tanh's Taylor coefficients: tanh(d) = d + tanh_c3 d^3 +
// tanh_c5 d^5 + ... + tanh_c13 d^13 + ..., each rounded to nearest.
inline constexpr int tanh_pieces = 153;

struct tanh_entry {
    double t_hi, t_lo;
};

INVHYP_CR_HIDDEN_TABLE extern const tanh_entry tanh_table[tanh_pieces + 1];
INVHYP_CR_HIDDEN_TABLE extern const double tanh_c3, tanh_c5, tanh_c7, tanh_c9, tanh_c11, tanh_c13;

}  // namespace invhyp::cr::detail
