// atanh, correctly rounded in every rounding mode.
//
// Method
//
//   atanh is odd: the result for x < 0 is the negation of that for |x|,
//   rounded in the caller's mode (the sign is applied before the last
//   rounding).  With a = |x|, y = atanh(a), u = 2^-53, U = 2^-71:
//
//   a < 2^-27:  y = a (1 + a^2/3 + a^4/5 + ...) lies strictly between a and
//       its neighbour away from zero, within a^3/3 (1 + a^2) < ulp(a)/5 of
//       a (the spacing above a is ulp(a)): toward zero and to nearest it
//       rounds to a, away from zero to the neighbour.  For 2^-960 <= a this
//       is a + a 2^-60 in the caller's mode, which raises FE_INEXACT only.
//       Below 2^-960, and in a fixed mode, the neighbour is taken from the
//       bits, by the mode (read from MXCSR, or the fixed one);
//       FE_UNDERFLOW is raised when a is subnormal (the exact value,
//       rounded with an unbounded exponent, is then below 2^-1022
//       even when the delivered result is 2^-1022: tininess after
//       rounding, as x86 detects it), FE_INEXACT otherwise.
//
//   2^-27 <= a < 2^-9:  y = a + a^3 P(v), v = a^2, P(v) = 1/3 + v/5 +
//       v^2/7, the Taylor series (coefficients rounded to nearest),
//       truncated with error below a v^4 / (9 (1 - v)) <= 2^-75.17 a.
//       hi = a, mid = 0 and low = (a v) P(v) with v, a v and the product
//       rounded and P by Horner's scheme (its last rounding and that of
//       1/3 dominate): low errs by at most 5u |low|, |low| <= (v/3)(1 + v)
//       a <= 2^-19.58 a, so by 1.667 U a.  In all 1.723 U |y|.
//
//   2^-9 <= a < 1:  y = log(q) / 2, q = (1 + a)/(1 - a) > 1 + 2^-8, in
//       double-double:
//         1 + a = n_hi + n_lo and 1 - a = d_hi + d_lo exactly (Fast2Sum);
//         q_hi = n_hi / d_hi rounded, n_hi - q_hi d_hi exact, and
//         q_lo = ((n_hi - q_hi d_hi + n_lo) - q_hi d_lo) / d_hi.  With N
//         the exact numerator, q = q_hi + N / d exactly and |N| <= 3u n_hi
//         (1 + u); the numerator's three roundings err by at most 6u^2
//         n_hi, dividing by d_hi instead of d by 3u^2 q, the division's
//         rounding by 3u^2 q.
//       So q_hi + q_lo = q (1 + d'), |d'| <= 12u^2 = 3 2^-104, |q_lo| <=
//       2^-51 q_hi, q < 2^54; d' moves log(q) by 3 2^-104 (1 + d'), at most
//       2^-94.4 relative to log(q) > 2^-8.  Below a = 0.34, log_core
//       (log_core.hpp) errs by at most 2.809 U relative; from 0.34 on q >
//       2.03 and log_core_from_2 errs by at most 1.562 U relative.  The
//       halving is exact.
//
//   These are the second step's paths.  A first step comes before it for
//   2^-9 <= a < 1, with V = 2^-64:
//
//   2^-9 <= a < 2^-3:  y = a + a^3 (c0 + v Q(v)), v = a^2, the odd
//       polynomial of first_polynomials.hpp (its coefficients generated
//       and its own error checked by the generator), in two parts, within
//       1.268 V |y| (odd_bound); its radius is hi times
//       first_step_radius(eps, 2^-14).
//
//   2^-3 <= a <= 15/16:  y = P(a - c), the polynomial of a's interval (c
//       its midpoint) in the table of piecewise.hpp, 16 intervals a binade
//       below 1/2 and 128 from 1/2 on (each at most 1/32 of its distance to
//       the pole), chosen without a branch; no quotient or logarithm;
//       within piece_bound (1.06 V |y| with FMA, 1.74 V without); its radius
//       is hi times first_step_radius(eps, piece_low).
//
//   15/16 < a < 1:  the second step's path alone, log_core_from_2 on q
//       (as cheap as a first step's logarithm there, since it needs no
//       exact square).
//
//   first_step_radius (log_core.hpp) gives the least constant that covers
//   the step's bound eps, the test's one inner rounding and the radius's
//   own.  Where the first step's test fails (measured: one call in 940 for
//   the odd polynomial, in 850 on the table, to nearest), the second step
//   decides, and where that fails too, the accurate path.  The series
//   below 2^-9 is a one-step path.
//
//   Rounding test (rounding.hpp): decided when hi + mid + low -/+ radius
//   round alike in the caller's mode.  The radius is a constant times a
//   for the series, times half the log core's magnitude (within (1 -
//   2^-24, 1 + 2^-9) of log(q)) for the logarithms.  Each constant covers
//   the path's bound (relative to |y| <= a (1 + 2^-17) for the series),
//   the test's own roundings, 2^-52 (2|mid| + |low|) (0.669 U a; 0.344 U
//   and 1.465 U |y|), and the rounding of the radius: 0x1.34p-70 =
//   2.406 U >= 2.393 U; 0x1.98p-70 = 3.188 U >= 3.154 U; 0x1.88p-70 =
//   3.063 U >= 3.028 U.  Otherwise the accurate path (accurate.cpp).  In
//   a directed mode the evaluation runs in round-to-nearest and MXCSR is
//   restored before the test.
//
// Special cases: atanh(+-0) = +-0 exactly; atanh(+-1) = +-inf, a pole
// error: FE_DIVBYZERO, errno ERANGE; |x| > 1, +-inf included, is a domain
// error: NaN, FE_INVALID, errno EDOM; a NaN is returned quiet (x + x,
// FE_INVALID for a signalling NaN only), errno untouched.
#include "accurate.hpp"
#include "detail.hpp"
#include "log_core.hpp"
#include "registry.hpp"
#include "first_polynomials.hpp"
#include "piecewise.hpp"
#include "rounding.hpp"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t one_bits = 0x3ff0000000000000;
constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;
constexpr std::uint64_t tiny_bits = 0x3e40000000000000;     // 2^-27: below, the tiny path
constexpr std::uint64_t by_bits_bits = 0x03f0000000000000;  // 2^-960: below, a 2^-60 would underflow
constexpr std::uint64_t smallest_normal_bits = 0x0010000000000000;
constexpr std::uint64_t logarithm_bits = 0x3f60000000000000;  // 2^-9: from here, the logarithm
constexpr std::uint64_t q_from_2_bits = 0x3fd5c28f5c28f5c3;   // 0.34: from here, q > 2.03
constexpr std::uint64_t first_pieces_bits = 0x3fc0000000000000;  // 2^-3: below, the first step's odd polynomial
constexpr std::uint64_t half_bits = 0x3fe0000000000000;          // 1/2: from here, the table's second part
constexpr std::uint64_t first_one_step_bits = 0x3fee000000000001;  // above 15/16, the second step's path alone

// Times a for the series, times half the log core's magnitude for the
// others; see the Method.
constexpr double series_radius = 0x1.34p-70;
constexpr double near_radius = 0x1.98p-70;
constexpr double far_radius = 0x1.88p-70;

// The second step's bounds, relative to |y| (see the Method).
constexpr double series_bound = 1.723 * 0x1p-71;
constexpr double near_bound = 2.810 * 0x1p-71;
constexpr double far_bound = 1.563 * 0x1p-71;

// The first step's bounds, relative to |y| (see the Method), and its
// radii, times hi.
template <class A>
constexpr double first_odd_bound = odd_bound(atanh_polynomial::error, 0x1p-12 * 0.2033, 0.0);
template <class A>
constexpr double first_piece_bound = piece_bound<A>(atanh_piece_bounds);
template <class A>
constexpr double first_odd_radius = first_step_radius(first_odd_bound<A>, odd_low);
template <class A>
constexpr double first_piece_radius = first_step_radius(first_piece_bound<A>, piece_low(atanh_piece_bounds));
static_assert(first_odd_radius<with_fma> < 0x1p-63 && first_piece_radius<with_fma> < 0x1p-63);
static_assert(first_piece_radius<without_fma> < 0x1p-62);

// 0 < |x| < 2^-27: x or its neighbour away from zero, by the mode m.
[[gnu::noinline, gnu::cold]] double atanh_by_bits(double x, rounding m)
{
    const bool away = direction_of(m, std::signbit(x)) == direction::up;
    if ((std::bit_cast<std::uint64_t>(x) & ~sign_bit) < smallest_normal_bits)
        raise_underflow();
    else
        raise_inexact();
    return away ? next_away_from_zero(x) : x;
}

// |x| < 2^-27.  In a fixed mode, from the bits whatever |x|.
template <class R>
INVHYP_CR_INLINE double atanh_tiny(double x, std::uint64_t magnitude)
{
    if (magnitude == 0) return x;
    if (is_fixed<R> || magnitude < by_bits_bits) return atanh_by_bits(x, sse_mode_of<R>());
    return x + x * 0x1p-60;
}

// 1 <= |x| or NaN.
[[gnu::noinline, gnu::cold]] double atanh_special(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude > infinity_bits) return x + x;  // NaN
    if (magnitude == one_bits) {
        errno = ERANGE;
        return pole_infinity(x);
    }
    errno = EDOM;
    return invalid_nan();
}

// The paths for a = |x| in [2^-27, 1), in round-to-nearest.
template <class A>
INVHYP_CR_INLINE approximation atanh_series(double a)
{
    constexpr double p1 = 0x1.5555555555555p-2;  // 1/3 rounded to nearest
    constexpr double p2 = 0x1.999999999999ap-3;  // 1/5 rounded to nearest
    constexpr double p3 = 0x1.2492492492492p-3;  // 1/7 rounded to nearest
    const double v = a * a;
    const double p = A::mul_add(v, A::mul_add(v, p3, p2), p1);
    return {a, 0.0, (a * v) * p, a * series_radius};
}

// q = (1 + a)/(1 - a) as q_hi + q_lo.
template <class A>
INVHYP_CR_INLINE dd atanh_q(double a)
{
    const dd n = fast_two_sum(1.0, a);
    const dd d = fast_two_sum(1.0, -a);
    const double q_hi = n.hi / d.hi;
    const double q_lo = ((A::div_remainder(q_hi, d.hi, n.hi) + n.lo) - q_hi * d.lo) / d.hi;
    return {q_hi, q_lo};
}

// Halving is exact: every part is far above the subnormal range.
INVHYP_CR_INLINE approximation half_of(const log_value& y, double radius)
{
    return {0.5 * y.hi, 0.5 * y.mid, 0.5 * y.low, y.magnitude * (0.5 * radius)};
}

template <class A>
INVHYP_CR_INLINE approximation atanh_near(double a)
{
    const dd q = atanh_q<A>(a);
    return half_of(log_core<A, true>(q.hi, q.lo, 0), near_radius);
}

template <class A>
INVHYP_CR_INLINE approximation atanh_far(double a)
{
    const dd q = atanh_q<A>(a);
    return half_of(log_core_from_2<A, true>(q.hi, q.lo, 0, -0.0), far_radius);
}

// The first step's paths.
template <class A>
INVHYP_CR_INLINE estimate atanh_odd_first(double a)
{
    const log_estimate y = odd_polynomial<A, atanh_polynomial>(a);
    return {y.hi, y.lo, y.hi * first_odd_radius<A>};
}

// The bits of p where mask is all ones, of q where it is zero.
INVHYP_CR_INLINE std::uint64_t select(std::uint64_t mask, std::uint64_t p, std::uint64_t q) { return (p & mask) | (q & ~mask); }

// a's interval and midpoint in the table's first part (below 1/2, 16
// intervals a binade) or its second (128 a binade), chosen by masks on
// a's bits, without a branch (arguments on both sides of 1/2 would cost a
// misprediction each otherwise).
template <class A>
INVHYP_CR_INLINE estimate atanh_piece_first(double a)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t first_part = std::uint64_t{0} - static_cast<std::uint64_t>(bits < half_bits);
    const std::uint64_t index =
        select(first_part, piece_index<4>(bits, first_pieces_bits), 32 + piece_index<7>(bits, half_bits));
    const std::uint64_t c_bits = select(first_part, std::bit_cast<std::uint64_t>(piece_midpoint<4>(bits)),
                                        std::bit_cast<std::uint64_t>(piece_midpoint<7>(bits)));
    const double d = a - std::bit_cast<double>(c_bits);  // exact
    const log_estimate y = piece_value<A>(atanh_pieces[index], d);
    return {y.hi, y.lo, y.hi * first_piece_radius<A>};
}

// The second step, for every x (the special cases again, and the series,
// which have no first step of their own).
template <class A, class R>
INVHYP_CR_INLINE fast_result atanh_second(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t magnitude = bits & ~sign_bit;
    if (magnitude - tiny_bits >= one_bits - tiny_bits) [[unlikely]] {
        if (magnitude < tiny_bits) return {true, atanh_tiny<R>(x, magnitude)};
        return {true, atanh_special(x)};
    }

    return evaluate_and_round<R>(std::bit_cast<double>(magnitude), sign_of(x), [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
        return magnitude < logarithm_bits ? atanh_series<A>(v)
               : magnitude < q_from_2_bits ? atanh_near<A>(v)
                                           : atanh_far<A>(v);
    });
}

// The first step (with the special cases and the series).
template <class A, class R>
INVHYP_CR_INLINE fast_result atanh_first(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t magnitude = bits & ~sign_bit;
    if (magnitude - tiny_bits >= one_bits - tiny_bits) [[unlikely]] {
        if (magnitude < tiny_bits) return {true, atanh_tiny<R>(x, magnitude)};
        return {true, atanh_special(x)};
    }
    const double a = std::bit_cast<double>(magnitude);
    const double sign = sign_of(x);
    if (magnitude < logarithm_bits)
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return atanh_series<A>(v); });
    if (magnitude < first_one_step_bits) {
        return evaluate_and_round<R>(a, sign, [magnitude](double v) INVHYP_CR_LAMBDA_INLINE {
            return magnitude < first_pieces_bits ? atanh_odd_first<A>(v) : atanh_piece_first<A>(v);
        });
    }
    // One step: the second step's own path.
    return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return atanh_far<A>(v); });
}

}  // namespace

[[gnu::target("fma"), gnu::noinline]] fast_result atanh_second_fma(double x) { return atanh_second<with_fma, callers_rounding>(x); }
[[gnu::noinline]] fast_result atanh_second_no_fma(double x) { return atanh_second<without_fma, callers_rounding>(x); }

namespace {

// Both steps: the second (out of line) where the first is undecided.
template <class A>
INVHYP_CR_INLINE fast_result atanh_fast(double x)
{
    const fast_result r = atanh_first<A, callers_rounding>(x);
    if (r.decided) [[likely]]
        return r;
    if constexpr (A::fused) return atanh_second_fma(x);
    return atanh_second_no_fma(x);
}

// What follows an undecided first step: the second step, and where it is
// undecided too, the accurate path.
template <class A, class R>
INVHYP_CR_INLINE double atanh_after_first(double x)
{
    const fast_result r = atanh_second<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(function::atanh, x, sse_mode_of<R>());
}

}  // namespace

// Out of line, so that the first step's result is returned as it comes,
// in its register, with nothing of the rarer steps around it.
template <class R>
[[gnu::target("fma"), gnu::noinline, gnu::cold]] double atanh_after_first_fma(double x)
{
    return atanh_after_first<with_fma, R>(x);
}
template <class R>
[[gnu::noinline, gnu::cold]] double atanh_after_first_no_fma(double x)
{
    return atanh_after_first<without_fma, R>(x);
}

namespace {

template <class A, class R>
INVHYP_CR_INLINE double atanh_whole(double x)
{
    const fast_result r = atanh_first<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    if constexpr (A::fused) return atanh_after_first_fma<R>(x);
    return atanh_after_first_no_fma<R>(x);
}

template <class A>
INVHYP_CR_INLINE double atanh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return atanh_whole<A, decltype(r)>(x); });
}

// One step's approximation and its bound, for the tests.
template <class A>
INVHYP_CR_INLINE step_approximation atanh_step(double x, int step)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    const double a = std::bit_cast<double>(magnitude);
    const auto with_bound = [](const approximation& y, double bound, const char* path) {
        return step_approximation{y.hi, y.mid, y.low, bound, path};
    };
    if (magnitude < logarithm_bits) return with_bound(atanh_series<A>(a), series_bound, "series");
    if (step == 1 && magnitude < first_one_step_bits) {
        const bool odd = magnitude < first_pieces_bits;
        const estimate y = odd ? atanh_odd_first<A>(a) : atanh_piece_first<A>(a);
        return {y.hi, y.lo, 0.0, odd ? first_odd_bound<A> : first_piece_bound<A>,
                odd ? "odd polynomial" : "table of polynomials"};
    }
    return magnitude < q_from_2_bits ? with_bound(atanh_near<A>(a), near_bound, "log(q), q < 2")
                                     : with_bound(atanh_far<A>(a), far_bound, "log(q), q >= 2");
}

}  // namespace

[[gnu::target("fma")]] step_approximation atanh_step_fma(double x, int step) { return atanh_step<with_fma>(x, step); }
step_approximation atanh_step_no_fma(double x, int step) { return atanh_step<without_fma>(x, step); }

[[gnu::target("fma")]] double atanh_fma(double x) { return atanh_whole<with_fma, callers_rounding>(x); }
double atanh_no_fma(double x) { return atanh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result atanh_fast_fma(double x) { return atanh_fast<with_fma>(x); }
fast_result atanh_fast_no_fma(double x) { return atanh_fast<without_fma>(x); }
[[gnu::target("fma")]] fast_result atanh_first_fma(double x) { return atanh_first<with_fma, callers_rounding>(x); }
fast_result atanh_first_no_fma(double x) { return atanh_first<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double atanh_fma_in(double x, rounding m) { return atanh_in<with_fma>(x, m); }
double atanh_no_fma_in(double x, rounding m) { return atanh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, atanh)
