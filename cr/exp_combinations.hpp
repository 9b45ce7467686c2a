// sinh, cosh and tanh from the exponential core (exp_core.hpp): the
// reciprocal of its result, the sum or difference of e^a and e^-a, the
// quotient (e^2a - 1)/(e^2a + 1), and the scaling of a rounded result by a
// power of two.  Each returns the parts of an approximation and the error
// radius its rounding test needs (rounding.hpp).  All of it runs in
// round-to-nearest (the callers switch the mode); u = 2^-53.
//
// Method of reciprocal
//
//   For h + l with h in [0.99, 2] and |l| <= u h (a normalised
//   double-double): r = 1/h rounded, r = (1/h)(1 + d0), |d0| <= u; e = 1 -
//   r h is a double and is computed exactly (A::div_remainder: the FMA's
//   one rounding of an exact value, or the exact product's two parts
//   subtracted); d = e - l r (one rounding with FMA, two without); R = r +
//   r d.  Exactly 1/(h + l) = r / (1 - delta), delta = e - l r, |delta| <=
//   |e| + |l r| <= u + u (1 + u), so 1/(h + l) = r (1 + delta + delta^2 /
//   (1 - delta)).  Errors, times r: d's rounding u |d| <= 2u^2 (and
//   without FMA the product's u |l r| <= u^2 more), r d's rounding 2u^2,
//   the dropped delta^2 / (1 - delta) <= 4.01u^2: at most 9u^2 r, and r
//   <= (1 + u)^2 / (h + l): R is within reciprocal_error = 9.001u^2 of
//   1/(h + l), relative.  |R_lo| <= 2.01u R_hi.
//
// Method of sinh_cosh (s = the exponential's scale, a >= 2^-9)
//
//   The second step of sinh and cosh (their first uses the addition
//   formulas below 32 and exp(a) alone above, large_first).  exp(a) = 2^s
//   (hi + lo) within eps = exp_second_bound, normalised to H + L (Fast2Sum, exact: |L| <= u H,
//   H in [0.99, 2]).  e_u = 2^-s exp(a) is the exact value H + L
//   approximates, and with f = 2^-2s (2^-192 for s > 96)
//
//     2^(1-s) sinh(a) = e_u - f/e_u,   2^(1-s) cosh(a) = e_u + f/e_u,
//
//   since 2^-s exp(-a) = f / e_u.  R = reciprocal(H, L) is within
//   eps/(1 - eps) + reciprocal_error (1 + eps) of 1/e_u, so H + L -/+ f R
//   is within beta C of the exact value, beta = eps/(1 - eps) +
//   reciprocal_error (1 + eps), C = e_u + f/e_u (both terms' errors add
//   up whatever the sign).  For s > 96 the f used differs from 2^-2s by
//   less than 2^-192, which moves the result by less than 2^-191.9 C.  f R
//   is exact (a power of two times normal numbers).
//   V = H -/+ f R_hi as v_hi + v_e exactly (Fast2Sum: H > f R_hi, since
//   H >= 1 >= R_hi for s = 0 and f R_hi < 0.26 < H otherwise); rest = L
//   -/+ f R_lo rounded: |rest| <= 2.01u C, its rounding 2.01u^2 C.  So
//
//     hi + mid + low within (beta + 2.01u^2 + 2^-190) C,
//
//   and the result is 2^(s-1) times that.  The radius is c_h kappa, c_h
//   = H + f R_hi rounded: C <= c_h / ((1 - u)(1 - beta - 2.01u)) (c_h
//   misses L + f R_lo, at most 2.01u C, and its own rounding), and kappa
//   covers the bound, the rounding test's own term (2^-52 (2 |mid| +
//   |low|) <= 2^-52 4.02u C), the product's rounding and the test's factor 1 /
//   (1 - 2^-51): combination_radius below, with a margin of 2^-20 for the
//   compile-time arithmetic's own roundings.  Relative to the result the
//   bound is beta C / |V|: C / |V| = coth(a) for sinh (at most 8.03 for
//   a >= 2^-3 and 512 for a >= 2^-9), 1 for cosh.
//
// Method of tanh_quotient (s the scale of exp(2a), 2a >= 2^-8)
//
//   exp(2a) = 2^s (H + L) as above, g = 2^-s (at most 1), so that tanh(a)
//   = (e_u - g)/(e_u + g).  The quotient moves with e by q(e1) - q(e2) =
//   2g (e1 - e2) / ((e1 + g)(e2 + g)), and 2 g e / (e + g)^2 <= 1/2: an
//   error eps e_u of e_u moves it by at most eps / (2 (1 - eps)),
//   absolutely.  N = H - g and D = H + g as n_hi + n_e and d_hi + d_e
//   exactly (Fast2Sum: H >= g), n_lo = n_e + L and d_lo = d_e + L rounded
//   (|n_lo|, |d_lo| <= 2uH, each rounding 2u^2 H, moving the quotient by
//   at most 4u^2 in all, as D >= H).  q_hi = n_hi / d_hi rounded; rem =
//   n_hi - q_hi d_hi is a double and is computed exactly (|rem| <= u
//   n_hi); X = rem + n_lo - q_hi d_lo (|X| <= 5uH), computed as (rem +
//   n_lo) rounded, then a multiply-add (two roundings without FMA), and
//   q_lo = X / d_hi rounded.  Exactly (n_hi + n_lo)/(d_hi + d_lo) = q_hi +
//   X / (d_hi + d_lo); the errors: X's roundings 8u^2 (10u^2 without
//   FMA), the division's u |q_lo| <= 5u^2, dividing by d_hi instead of
//   d_hi + d_lo at most |X| 2u H / H^2 <= 10u^2.  In all q_hi + q_lo is
//   within eps / (2 (1 - eps)) + 27u^2 (29u^2 without FMA) of tanh(a),
//   absolutely, with |q_lo| <= 5u (1 + u); the radius is that plus the
//   test's term (2^-52 10.02u for the approximation with mid = q_lo), over
//   (1 - 2^-51), with the same margin.  (tanh's second step; its first
//   uses the addition formula, hyperbolic_pieces.hpp.)
//
// Method of scaled
//
//   A rounded result v times 2^e, -1 <= e <= 1024, as (v 2^(e-1)) 2: both
//   products exact when the result is finite and normal (|v| < 2 when e
//   is 1024: the callers' results are then below the largest double,
//   which is below 2^1024).  Rounding commutes with scaling by a power of
//   two in the normal range, so the callers test and round the unscaled
//   value and scale the rounded one: the test never rounds a sum beyond
//   the largest double (which would raise FE_OVERFLOW for a finite
//   result).
#pragma once

#include "detail.hpp"
#include "double_double.hpp"
#include "exp_core.hpp"
#include "hyperbolic_pieces.hpp"
#include "log_core.hpp"
#include "rounding.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {

inline constexpr double combination_u = 0x1p-53;
inline constexpr double reciprocal_error = 9.001 * combination_u * combination_u;

// 2^e for -1022 <= e <= 1023, from its bits.
INVHYP_CR_INLINE double two_to(int e)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

// v 2^e for -1 <= e <= 1024 (see the Method of scaled).
INVHYP_CR_INLINE double scaled(double v, int e) { return (v * two_to(e - 1)) * 2.0; }

// 1/(h + l), see the Method of reciprocal.
template <class A>
INVHYP_CR_INLINE dd reciprocal(double h, double l)
{
    const double r = 1.0 / h;
    const double e = A::div_remainder(r, h, 1.0);  // 1 - r h, exact
    const double d = A::mul_add(-l, r, e);
    return {r, r * d};
}

// The radius constant kappa of a combination of the exponential, for a
// bound (relative to C) and the rounding test's own term (likewise), see
// the Method of sinh_cosh.
constexpr double combination_radius(double bound, double test, double beta)
{
    constexpr double u = combination_u;
    return (bound + test) / ((1 - 0x1p-51) * (1 - u) * (1 - u) * (1 - beta - 2.01 * u)) * (1 + 0x1p-20);
}

// beta of the Method of sinh_cosh, for the exponential's bound eps.
constexpr double combination_beta(double eps) { return eps / (1 - eps) + reciprocal_error * (1 + eps); }

// The bounds relative to C and the radius constants of sinh_cosh.
template <class A>
inline constexpr double combination_second_bound =
    combination_beta(exp_second_bound<A>) + 2.01 * combination_u * combination_u + 0x1p-190;
template <class A>
inline constexpr double combination_second_radius = combination_radius(
    combination_second_bound<A>, 0x1p-52 * 4.02 * combination_u, combination_beta(exp_second_bound<A>));

// The absolute bounds and radii of tanh_quotient.
template <class A>
inline constexpr double quotient_rounding = (A::fused ? 27 : 29) * combination_u * combination_u;
template <class A>
inline constexpr double quotient_second_bound =
    exp_second_bound<A> / (2 * (1 - exp_second_bound<A>)) + quotient_rounding<A>;
template <class A>
inline constexpr double quotient_second_radius =
    (quotient_second_bound<A> + 0x1p-52 * 10.02 * combination_u) / (1 - 0x1p-51) * (1 + 0x1p-20);

// The first step for a >= 32 (large_bits in sinh.cpp and cosh.cpp): the
// exponential alone, hi + lo from exp_first, within exp_first_bound of
// 2^-s e^a, and 2^(1-s) sinh(a) and 2^(1-s) cosh(a) within e^-2a <=
// e^-64 < 0x1.ap-93 of it, relative: their bound relative to y, and hi's
// radius (|lo| <= exp_first_low hi).
template <class A>
inline constexpr double large_first_bound = (exp_first_bound<A> + 0x1.ap-93) / (1 - 0x1p-92);
template <class A>
inline constexpr double large_first_radius = first_step_radius(large_first_bound<A>, exp_first_low);

// From 32 on, the first step of sinh and cosh is exp(a) alone.
inline constexpr std::uint64_t large_first_bits = 0x4040000000000000;  // 32

// The first step for a >= 32: exp(a) alone as the parts of 2^(1-s) y, s
// into scale.
template <class A>
INVHYP_CR_INLINE estimate large_first(double a, int& scale)
{
    const exp_value e = exp_first<A>(a, 0.0);
    scale = e.scale;
    return {e.hi, e.lo, e.hi * large_first_radius<A>};
}

// The least s for which f = 2^-2s is replaced by 2^-192.
inline constexpr int combination_largest_scale = 96;

// exp(a) as 2^scale (h + l), normalised.
struct normalised_exp {
    double h;
    double l;
    int scale;
};
INVHYP_CR_INLINE normalised_exp normalise(const exp_value& e)
{
    const dd n = fast_two_sum(e.hi, e.lo);
    return {n.hi, n.lo, e.scale};
}

// The parts of 2^(1-s) sinh(a) (subtract) or 2^(1-s) cosh(a), and c_h.
struct combination {
    double hi;
    double mid;
    double low;
    double c;  // c_h, for the radius
    int scale;
};

template <class A, bool subtract>
INVHYP_CR_INLINE combination sinh_cosh(const normalised_exp& e)
{
    const dd r = reciprocal<A>(e.h, e.l);
    const int s = e.scale < combination_largest_scale ? e.scale : combination_largest_scale;
    const double f = two_to(-2 * s);
    const double fr_hi = f * r.hi;  // exact
    const double fr_lo = f * r.lo;  // exact
    const dd v = fast_two_sum(e.h, subtract ? -fr_hi : fr_hi);
    const double rest = e.l + (subtract ? -fr_lo : fr_lo);
    return {v.hi, v.lo, rest, e.h + fr_hi, e.scale};
}

// The parts of tanh(a) from exp(2a): q_hi + q_lo.
template <class A>
INVHYP_CR_INLINE dd tanh_quotient(const normalised_exp& e)
{
    const double g = two_to(-e.scale);
    const dd n = fast_two_sum(e.h, -g);
    const dd d = fast_two_sum(e.h, g);
    const double n_lo = n.lo + e.l;
    const double d_lo = d.lo + e.l;
    const double q_hi = n.hi / d.hi;
    const double x = A::mul_add(-q_hi, d_lo, A::div_remainder(q_hi, d.hi, n.hi) + n_lo);
    return {q_hi, x / d.hi};
}

// For the tests: the approximation of sinh(a) (subtract) or cosh(a) by
// one step's path from 2^-3 on (step 1) or 2^-9 on (step 2), scaled by
// 2^(s-1) where the exponential gives it (exactly, below the overflow),
// and its bound relative to the result.
template <class A, bool subtract>
INVHYP_CR_INLINE step_approximation sinh_cosh_step(double a, int step)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(a);
    if (step == 1 && magnitude < large_first_bits && !subtract) {
        const estimate y = cosh_piece<A>(a);
        return {y.hi, y.lo, 0.0, cosh_piece_relative<A> * (1 + 0x1p-40), "addition formulas"};
    }
    if (step == 1 && magnitude < large_first_bits) {
        const estimate y = hyperbolic_piece<A, subtract>(a);
        // The bound is relative to C, cosh of the centre (the radius's
        // factor, recovered from it), against |y| >= |hi| (1 - 2^-14).
        const double c = y.radius / pieces_radius<A>;
        return {y.hi, y.lo, 0.0, pieces_bound<A> * c / std::fabs(y.hi) / (1 - 0x1p-14) * (1 + 0x1p-40),
                "addition formulas"};
    }
    if (step == 1) {
        const normalised_exp n = normalise(exp_first<A>(a, 0.0));  // hi alone may be too large to scale
        return {scaled(n.h, n.scale - 1), scaled(n.l, n.scale - 1), 0.0, large_first_bound<A>, "exponential alone"};
    }
    const combination c = sinh_cosh<A, subtract>(normalise(exp_second<A>(a, 0.0)));
    const double bound = combination_second_bound<A> * (c.c / c.hi) * (1 + 0x1p-40) /
                         (1 - combination_beta(exp_second_bound<A>) - 0x1p-50);
    return {scaled(c.hi, c.scale - 1), scaled(c.mid, c.scale - 1), scaled(c.low, c.scale - 1), bound,
            "exponential, second step"};
}

}  // namespace invhyp::cr::detail
