// sinh, correctly rounded in every rounding mode.
//
// Method
//
//   sinh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  With a = |x|, y = sinh(a), u =
//   2^-53, U = 2^-71, V = 2^-64:
//
//   a < 2^-26:  y = a (1 + a^2/6 + ...) lies strictly between a and its
//       neighbour away from zero, within a^3/6 (1 + a^2) < 2^-54.58 a of
//       a, below half the spacing above a (at least 2^-54 a): to nearest
//       and toward zero it rounds to a, away from zero to the neighbour.
//       For 2^-960 <= a this is a + a 2^-60 in the caller's mode (a 2^-60
//       is exact), which raises FE_INEXACT only.  Below, and in a fixed
//       mode, the neighbour is taken from the bits by the mode;
//       FE_UNDERFLOW is raised when a is subnormal (the exact value
//       rounded with an unbounded exponent stays below 2^-1022 even where
//       the delivered result is 2^-1022: tininess after rounding, as x86
//       detects it), FE_INEXACT otherwise.
//
//   2^-26 <= a < 2^-9:  y = a + a^3 P(v), v = a^2, P(v) = 1/6 + v/120 +
//       v^2/5040, the Taylor series (coefficients rounded to nearest),
//       truncated with error below a^9/9! (1 + v) <= 2^-90.4 a.  hi = a,
//       mid = 0 and low = (a v) P(v), v, a v and the product rounded, P by
//       Horner's scheme: low errs by at most 5.01u |low| (v, a v, P's last
//       rounding, 1/6's rounding and the product's; the inner terms are
//       below 2^-25 P), |low| <= (v/6)(1 + v/19) a <= 2^-20.58 a: 0.837 U
//       a in all, and y >= a.  A one-step path.
//
//   2^-9 <= a < 2^-3:  first step, y = a + a^3 (c0 + v Q(v)), the odd
//       polynomial of first_polynomials.hpp (sinh_polynomial: coefficients
//       generated, its own error below 2^-74 checked by the generator),
//       within odd_bound (Q_max = 0.0084, y >= a); the second step is the
//       exponential's, below.
//
//   2^-3 <= a < 32:  first step, the addition formula sinh(c + d) = S
//       ch(d) + C sh(d) with c = i/16 nearest a, C and S from a generated
//       table (hyperbolic_pieces.hpp): within 0.110 2^-64 C (0.121
//       without FMA), C / y <= 8.04, the radius C_hi kappa.
//
//   2^-9 <= a <= x_max:  second step, y = (e^a - e^-a)/2 from exp_second,
//       combined by sinh_cosh (exp_combinations.hpp): the parts of 2^(1-s)
//       y and a radius proportional to 2^(1-s) cosh(a); the bound relative
//       to y is beta coth(a) (2^-93.5 at a = 2^-9).  The rounding test is
//       done on the unscaled parts and the rounded value scaled by 2^(s-1)
//       (exact, see the Method of scaled): the test never overflows.
//
//   32 <= a <= x_max:  first step, e^a/2 from exp_first, e^-a left out:
//       within e^-2a < 2^-92.3 relative of y, exp_first's hi + lo is the
//       approximation (large_first_bound, exp_combinations.hpp), scaled
//       likewise.
//
//   a > x_max = 0x1.633ce8fb9f87dp+9:  y exceeds the largest double by
//       more than half an ulp (MPFR: sinh(x_max) is 7.9e-14 below it,
//       sinh of the next double 3.5e-14 above, more than the half ulp's
//       2^-54), in every mode an overflow: +-inf or +-the largest double as
//       the mode says, FE_OVERFLOW and FE_INEXACT, errno ERANGE.
//
//   Rounding test (rounding.hpp): the series' radius is a 0x1.3p-71 >=
//   (0.837 U (1 + 2^-20) + 2^-52 |low| (0.334 U)) / (1 - 2^-51) (1 - u);
//   the odd polynomial's hi first_step_radius(eps, odd_low); the addition
//   formulas' C_hi kappa; the exponential's hi large_first_radius and c_h
//   kappa.  Where the first step is undecided (measured, to nearest: about
//   one call in 5000 for the polynomial, one in 300 for the addition
//   formulas from 2^-3 to 1/2, one in 1000 above), the second step
//   decides, and where that fails too, the accurate path (accurate.cpp).  In a directed mode the evaluation runs in
//   round-to-nearest and MXCSR is restored before the test.
//
// Special cases: sinh(+-0) = +-0 and sinh(+-inf) = +-inf exactly; a NaN is
// returned quiet (x + x, FE_INVALID for a signalling NaN only), errno
// untouched.
#include "accurate.hpp"
#include "detail.hpp"
#include "exp_combinations.hpp"
#include "exp_core.hpp"
#include "first_polynomials.hpp"
#include "hyperbolic_pieces.hpp"
#include "log_core.hpp"
#include "registry.hpp"
#include "rounding.hpp"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t tiny_bits = 0x3e50000000000000;     // 2^-26: below, the tiny path
constexpr std::uint64_t by_bits_bits = 0x03f0000000000000;  // 2^-960: below, a 2^-60 would underflow
constexpr std::uint64_t smallest_normal_bits = 0x0010000000000000;
constexpr std::uint64_t polynomial_bits = 0x3f60000000000000;  // 2^-9: from here, the odd polynomial
constexpr std::uint64_t exp_bits = 0x3fc0000000000000;         // 2^-3: from here, the exponential
constexpr std::uint64_t x_max_bits = 0x408633ce8fb9f87d;       // above, an overflow (see the Method)
constexpr double largest = 0x1.fffffffffffffp+1023;

// Times a, for the series (see the Method).
constexpr double series_radius = 0x1.3p-71;
constexpr double series_bound = 0.837 * 0x1p-71;

template <class A>
constexpr double first_odd_bound = odd_bound(sinh_polynomial::error, 0x1p-12 * 0.0084, 0.0);
template <class A>
constexpr double first_odd_radius = first_step_radius(first_odd_bound<A>, odd_low);
static_assert(first_odd_radius<with_fma> < 0x1p-63 && first_odd_radius<without_fma> < 0x1p-63);

// 0 < |x| < 2^-26: x or its neighbour away from zero, by the mode m.
[[gnu::noinline, gnu::cold]] double sinh_by_bits(double x, rounding m)
{
    const bool away = direction_of(m, std::signbit(x)) == direction::up;
    if ((std::bit_cast<std::uint64_t>(x) & ~sign_bit) < smallest_normal_bits)
        raise_underflow();
    else
        raise_inexact();
    return away ? next_away_from_zero(x) : x;
}

template <class R>
INVHYP_CR_INLINE double sinh_tiny(double x, std::uint64_t magnitude)
{
    if (magnitude == 0) return x;
    if (is_fixed<R> || magnitude < by_bits_bits) return sinh_by_bits(x, sse_mode_of<R>());
    return x + x * 0x1p-60;
}

// |x| > x_max or NaN.
template <class R>
[[gnu::noinline, gnu::cold]] double sinh_special(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;
    if (magnitude >= infinity_bits) return x + x;  // NaN, or +-inf exactly
    errno = ERANGE;
    if constexpr (is_fixed<R>) {
        const bool away = direction_of(R::mode, std::signbit(x)) != direction::down;
        keep(opaque(largest) * 2.0);  // FE_OVERFLOW and FE_INEXACT
        return std::copysign(away ? HUGE_VAL : largest, x);
    }
    return std::copysign(largest, x) * opaque(2.0);  // rounded in the caller's mode
}

template <class A>
INVHYP_CR_INLINE approximation sinh_series(double a)
{
    constexpr double p1 = 0x1.5555555555555p-3;  // 1/6 rounded to nearest
    constexpr double p2 = 0x1.1111111111111p-7;  // 1/120 rounded to nearest
    constexpr double p3 = 0x1.a01a01a01a01ap-13;  // 1/5040 rounded to nearest
    const double v = a * a;
    const double p = A::mul_add(v, A::mul_add(v, p3, p2), p1);
    return {a, 0.0, (a * v) * p, a * series_radius};
}

template <class A>
INVHYP_CR_INLINE estimate sinh_odd_first(double a)
{
    const log_estimate y = odd_polynomial<A, sinh_polynomial>(a);
    return {y.hi, y.lo, y.hi * first_odd_radius<A>};
}

// The first step from 2^-3 to 32 (hyperbolic_pieces.hpp).
template <class A>
INVHYP_CR_INLINE estimate sinh_piece_first(double a)
{
    return hyperbolic_piece<A, true>(a);
}

// The exponential's paths: the parts of 2^(1-s) y, s into scale.
template <class A>
INVHYP_CR_INLINE approximation sinh_exp_second(double a, int& scale)
{
    const combination c = sinh_cosh<A, true>(normalise(exp_second<A>(a, 0.0)));
    scale = c.scale;
    return {c.hi, c.mid, c.low, c.c * combination_second_radius<A>};
}

// The special cases and the tiny arguments, for either step.
template <class R>
INVHYP_CR_INLINE fast_result sinh_outside(double x, std::uint64_t magnitude)
{
    if (magnitude < tiny_bits) return {true, sinh_tiny<R>(x, magnitude)};
    return {true, sinh_special<R>(x)};
}

template <class A, class R>
INVHYP_CR_INLINE fast_result sinh_second(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude - tiny_bits > x_max_bits - tiny_bits) [[unlikely]]
        return sinh_outside<R>(x, magnitude);
    const double a = std::bit_cast<double>(magnitude);
    const double sign = sign_of(x);
    if (magnitude < polynomial_bits)
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return sinh_series<A>(v); });
    int scale = 0;
    const fast_result r = evaluate_and_round<R>(
        a, sign, [&scale](double v) INVHYP_CR_LAMBDA_INLINE { return sinh_exp_second<A>(v, scale); });
    return {r.decided, scaled(r.value, scale - 1)};
}

template <class A, class R>
INVHYP_CR_INLINE fast_result sinh_first(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude - tiny_bits > x_max_bits - tiny_bits) [[unlikely]]
        return sinh_outside<R>(x, magnitude);
    const double a = std::bit_cast<double>(magnitude);
    const double sign = sign_of(x);
    if (magnitude < exp_bits) {
        if (magnitude < polynomial_bits)
            return evaluate_and_round<R>(a, sign,
                                         [](double v) INVHYP_CR_LAMBDA_INLINE { return sinh_series<A>(v); });
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return sinh_odd_first<A>(v); });
    }
    if (magnitude < large_first_bits)
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return sinh_piece_first<A>(v); });
    int scale = 0;
    const fast_result r = evaluate_and_round<R>(
        a, sign, [&scale](double v) INVHYP_CR_LAMBDA_INLINE { return large_first<A>(v, scale); });
    return {r.decided, scaled(r.value, scale - 1)};
}

}  // namespace

[[gnu::target("fma"), gnu::noinline]] fast_result sinh_second_fma(double x) { return sinh_second<with_fma, callers_rounding>(x); }
[[gnu::noinline]] fast_result sinh_second_no_fma(double x) { return sinh_second<without_fma, callers_rounding>(x); }

namespace {

template <class A>
INVHYP_CR_INLINE fast_result sinh_fast(double x)
{
    const fast_result r = sinh_first<A, callers_rounding>(x);
    if (r.decided) [[likely]]
        return r;
    if constexpr (A::fused) return sinh_second_fma(x);
    return sinh_second_no_fma(x);
}

template <class A, class R>
INVHYP_CR_INLINE double sinh_after_first(double x)
{
    const fast_result r = sinh_second<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(function::sinh, x, sse_mode_of<R>());
}

}  // namespace

template <class R>
[[gnu::target("fma"), gnu::noinline, gnu::cold]] double sinh_after_first_fma(double x)
{
    return sinh_after_first<with_fma, R>(x);
}
template <class R>
[[gnu::noinline, gnu::cold]] double sinh_after_first_no_fma(double x)
{
    return sinh_after_first<without_fma, R>(x);
}

namespace {

template <class A, class R>
INVHYP_CR_INLINE double sinh_whole(double x)
{
    const fast_result r = sinh_first<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    if constexpr (A::fused) return sinh_after_first_fma<R>(x);
    return sinh_after_first_no_fma<R>(x);
}

template <class A>
INVHYP_CR_INLINE double sinh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return sinh_whole<A, decltype(r)>(x); });
}

// One step's approximation of sinh(|x|) and its bound relative to it, for
// the tests; the exponential's parts scaled by 2^(s-1) (exactly, for the
// arguments below x_max).
template <class A>
INVHYP_CR_INLINE step_approximation sinh_step(double x, int step)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    const double a = std::bit_cast<double>(magnitude);
    if (magnitude < polynomial_bits) {
        const approximation y = sinh_series<A>(a);
        return {y.hi, y.mid, y.low, series_bound, "series"};
    }
    if (step == 1 && magnitude < exp_bits) {
        const estimate y = sinh_odd_first<A>(a);
        return {y.hi, y.lo, 0.0, first_odd_bound<A>, "odd polynomial"};
    }
    return sinh_cosh_step<A, true>(a, step);
}

}  // namespace

[[gnu::target("fma")]] step_approximation sinh_step_fma(double x, int step) { return sinh_step<with_fma>(x, step); }
step_approximation sinh_step_no_fma(double x, int step) { return sinh_step<without_fma>(x, step); }

[[gnu::target("fma")]] double sinh_fma(double x) { return sinh_whole<with_fma, callers_rounding>(x); }
double sinh_no_fma(double x) { return sinh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result sinh_fast_fma(double x) { return sinh_fast<with_fma>(x); }
fast_result sinh_fast_no_fma(double x) { return sinh_fast<without_fma>(x); }
[[gnu::target("fma")]] fast_result sinh_first_fma(double x) { return sinh_first<with_fma, callers_rounding>(x); }
fast_result sinh_first_no_fma(double x) { return sinh_first<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double sinh_fma_in(double x, rounding m) { return sinh_in<with_fma>(x, m); }
double sinh_no_fma_in(double x, rounding m) { return sinh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, sinh)
