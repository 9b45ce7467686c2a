// tanh, correctly rounded in every rounding mode.
//
// Method
//
//   tanh is odd: the result for x < 0 is the negation of that for |x|,
//   applied before the last rounding.  With a = |x|, y = tanh(a), u =
//   2^-53, U = 2^-71:
//
//   a < 2^-27:  y = a (1 - a^2/3 + ...) lies strictly between a and its
//       neighbour toward zero, within a^3/3 < 2^-55.58 a of a, below half
//       the spacing under a (at least 2^-54 a, at a power of two): to
//       nearest and away from zero it rounds to a, toward zero to the
//       neighbour.  For 2^-960 <= a this is a - a 2^-60 in the caller's
//       mode (a 2^-60 is exact), which raises FE_INEXACT only.  Below, and
//       in a fixed mode, the neighbour is taken from the bits by the mode;
//       FE_UNDERFLOW is raised when the exact value rounded with an
//       unbounded exponent is below 2^-1022 (tininess after rounding, as
//       x86 detects it): for a subnormal a, and for a = 2^-1022 rounded
//       toward zero; FE_INEXACT otherwise.
//
//   2^-27 <= a < 2^-9:  y = a + a^3 P(v), v = a^2, P(v) = -1/3 + 2v/15 -
//       17v^2/315, the Taylor series (coefficients rounded to nearest),
//       whose terms alternate and decrease: the truncation is below
//       62/2835 a^9 <= 2^-77.5 a.  hi = a, mid = 0 and low = (a v) P(v), v,
//       a v and the product rounded, P by Horner's scheme: low errs by at
//       most 5.01u |low| (as for sinh's series), |low| <= (v/3) a <=
//       2^-19.58 a: 1.681 U a in all, and |y| >= a (1 - 2^-19.58).  A
//       one-step path.
//
//   2^-9 <= a < 2^-3:  first step, y = a + a^3 (c0 + v Q(v)), the odd
//       polynomial of first_polynomials.hpp (tanh_polynomial: coefficients
//       generated, its own error below 2^-73 checked by the generator),
//       within odd_bound (Q_max = 0.1334, y >= a (1 - v/3)); the second
//       step is that of the next range.
//
//   2^-3 <= a < 19.0625:  first step, the addition formula tanh(c + d) =
//       (T + th(d)) / (1 + T th(d)), c = i/8 nearest a, T from a generated
//       table (tanh_piece, hyperbolic_pieces.hpp): within 1.735 2^-64
//       absolutely (1.914 without FMA), a constant radius; no exponential.
//
//   2^-9 <= a < 19.0625:  second step, y = (e^2a - 1)/(e^2a + 1) from
//       exp_second of 2a (exact), by tanh_quotient (exp_combinations.hpp):
//       within eps / (2 (1 - eps)) + 29u^2 = 2^-103.5 absolutely; the
//       radius is that constant with the test's term.
//
//   a >= 19.0625:  0 < 1 - y = 2/(e^2a + 1) < 2 e^-2a < 2^-54 (1 - 2^-6),
//       so y lies between 1 - 2^-54 (the midpoint below 1) and 1: it rounds
//       to 1 to nearest and upward, to 1 - 2^-53 downward and toward zero:
//       1 - 2^-55 in the caller's mode (FE_INEXACT), from the bits in a
//       fixed one.
//
//   Where the first step is undecided, the second decides, and where that
//   fails too, the accurate path (accurate.cpp).  In a directed mode the
//   evaluation runs in round-to-nearest and MXCSR is restored before the
//   test.
//
// Special cases: tanh(+-0) = +-0 and tanh(+-inf) = +-1 exactly; a NaN is
// returned quiet (x + x, FE_INVALID for a signalling NaN only), errno
// untouched.  No argument overflows or raises FE_UNDERFLOW but the tiny
// ones.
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
#include <cmath>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t tiny_bits = 0x3e40000000000000;     // 2^-27: below, the tiny path
constexpr std::uint64_t by_bits_bits = 0x03f0000000000000;  // 2^-960: below, a 2^-60 would underflow
constexpr std::uint64_t smallest_normal_bits = 0x0010000000000000;
constexpr std::uint64_t polynomial_bits = 0x3f60000000000000;  // 2^-9: from here, the odd polynomial
constexpr std::uint64_t exp_bits = 0x3fc0000000000000;         // 2^-3: from here, the addition formula (first step)
constexpr std::uint64_t one_bits = 0x4033100000000000;         // 19.0625: from here, 1 or just below

// Times a, for the series (see the Method): 0x1.3p-70 >= (1.681 U (1 +
// 2^-19) + 2^-52 |low| (0.669 U)) / (1 - 2^-51) (1 - u).
constexpr double series_radius = 0x1.3p-70;
constexpr double series_bound = 1.682 * 0x1p-71;

template <class A>
constexpr double first_odd_bound = odd_bound(tanh_polynomial::error, 0x1p-12 * 0.1334, 0x1.56p-8);
template <class A>
constexpr double first_odd_radius = first_step_radius(first_odd_bound<A>, odd_low);
static_assert(first_odd_radius<with_fma> < 0x1p-63 && first_odd_radius<without_fma> < 0x1p-63);

// 0 < |x| < 2^-27: x or its neighbour toward zero, by the mode m.
[[gnu::noinline, gnu::cold]] double tanh_by_bits(double x, rounding m)
{
    const bool toward = direction_of(m, std::signbit(x)) == direction::down;
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude < smallest_normal_bits || (magnitude == smallest_normal_bits && toward))
        raise_underflow();
    else
        raise_inexact();
    return toward ? next_toward_zero(x) : x;
}

template <class R>
INVHYP_CR_INLINE double tanh_tiny(double x, std::uint64_t magnitude)
{
    if (magnitude == 0) return x;
    if (is_fixed<R> || magnitude < by_bits_bits) return tanh_by_bits(x, sse_mode_of<R>());
    return x - x * 0x1p-60;
}

constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;

// 19.0625 <= |x| < inf: +-1 or its neighbour toward zero.
template <class R>
INVHYP_CR_INLINE double tanh_saturated(double x)
{
    const double sign = sign_of(x);
    if constexpr (is_fixed<R>) {
        raise_inexact();
        const bool toward = direction_of(R::mode, std::signbit(x)) == direction::down;
        return flip_sign(toward ? 1 - 0x1p-53 : 1.0, sign);
    }
    return flip_sign(opaque(1.0), sign) - flip_sign(0x1p-55, sign);  // rounded in the caller's mode
}

// +-inf or NaN.
[[gnu::noinline, gnu::cold]] double tanh_special(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude > infinity_bits) return x + x;  // NaN
    return std::copysign(1.0, x);
}

template <class A>
INVHYP_CR_INLINE approximation tanh_series(double a)
{
    constexpr double p1 = -0x1.5555555555555p-2;  // -1/3 rounded to nearest
    constexpr double p2 = 0x1.1111111111111p-3;   // 2/15 rounded to nearest
    constexpr double p3 = -0x1.ba1ba1ba1ba1cp-5;  // -17/315 rounded to nearest
    const double v = a * a;
    const double p = A::mul_add(v, A::mul_add(v, p3, p2), p1);
    return {a, 0.0, (a * v) * p, a * series_radius};
}

template <class A>
INVHYP_CR_INLINE estimate tanh_odd_first(double a)
{
    const log_estimate y = odd_polynomial<A, tanh_polynomial>(a);
    return {y.hi, y.lo, y.hi * first_odd_radius<A>};
}

template <class A>
INVHYP_CR_INLINE approximation tanh_exp_second(double a)
{
    const dd q = tanh_quotient<A>(normalise(exp_second<A>(2 * a, 0.0)));
    return {q.hi, q.lo, 0.0, quotient_second_radius<A>};
}

// |x| below 2^-27 or from 19.0625 on, NaN included.
template <class R>
INVHYP_CR_INLINE fast_result tanh_outside(double x, std::uint64_t magnitude)
{
    if (magnitude < tiny_bits) [[unlikely]]
        return {true, tanh_tiny<R>(x, magnitude)};
    if (magnitude < infinity_bits) [[likely]]
        return {true, tanh_saturated<R>(x)};
    return {true, tanh_special(x)};
}

template <class A, class R>
INVHYP_CR_INLINE fast_result tanh_second(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude - tiny_bits >= one_bits - tiny_bits) return tanh_outside<R>(x, magnitude);
    const double a = std::bit_cast<double>(magnitude);
    const double sign = sign_of(x);
    if (magnitude < polynomial_bits)
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return tanh_series<A>(v); });
    return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return tanh_exp_second<A>(v); });
}

template <class A, class R>
INVHYP_CR_INLINE fast_result tanh_first(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if (magnitude - tiny_bits >= one_bits - tiny_bits) return tanh_outside<R>(x, magnitude);
    const double a = std::bit_cast<double>(magnitude);
    const double sign = sign_of(x);
    if (magnitude < exp_bits) {
        if (magnitude < polynomial_bits)
            return evaluate_and_round<R>(a, sign,
                                         [](double v) INVHYP_CR_LAMBDA_INLINE { return tanh_series<A>(v); });
        return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return tanh_odd_first<A>(v); });
    }
    return evaluate_and_round<R>(a, sign, [](double v) INVHYP_CR_LAMBDA_INLINE { return tanh_piece<A>(v); });
}

}  // namespace

[[gnu::target("fma"), gnu::noinline]] fast_result tanh_second_fma(double x) { return tanh_second<with_fma, callers_rounding>(x); }
[[gnu::noinline]] fast_result tanh_second_no_fma(double x) { return tanh_second<without_fma, callers_rounding>(x); }

namespace {

template <class A>
INVHYP_CR_INLINE fast_result tanh_fast(double x)
{
    const fast_result r = tanh_first<A, callers_rounding>(x);
    if (r.decided) [[likely]]
        return r;
    if constexpr (A::fused) return tanh_second_fma(x);
    return tanh_second_no_fma(x);
}

template <class A, class R>
INVHYP_CR_INLINE double tanh_after_first(double x)
{
    const fast_result r = tanh_second<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(function::tanh, x, sse_mode_of<R>());
}

}  // namespace

template <class R>
[[gnu::target("fma"), gnu::noinline, gnu::cold]] double tanh_after_first_fma(double x)
{
    return tanh_after_first<with_fma, R>(x);
}
template <class R>
[[gnu::noinline, gnu::cold]] double tanh_after_first_no_fma(double x)
{
    return tanh_after_first<without_fma, R>(x);
}

namespace {

template <class A, class R>
INVHYP_CR_INLINE double tanh_whole(double x)
{
    const fast_result r = tanh_first<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    if constexpr (A::fused) return tanh_after_first_fma<R>(x);
    return tanh_after_first_no_fma<R>(x);
}

template <class A>
INVHYP_CR_INLINE double tanh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return tanh_whole<A, decltype(r)>(x); });
}

// One step's approximation of tanh(|x|) and its bound relative to it, for
// the tests.
template <class A>
INVHYP_CR_INLINE step_approximation tanh_step(double x, int step)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    const double a = std::bit_cast<double>(magnitude);
    if (magnitude < polynomial_bits) {
        const approximation y = tanh_series<A>(a);
        return {y.hi, y.mid, y.low, series_bound, "series"};
    }
    if (step == 1 && magnitude < exp_bits) {
        const estimate y = tanh_odd_first<A>(a);
        return {y.hi, y.lo, 0.0, first_odd_bound<A>, "odd polynomial"};
    }
    if (step == 1 && magnitude >= exp_bits) {
        const estimate y = tanh_piece<A>(a);
        return {y.hi, y.lo, 0.0, tanh_pieces_bound<A> / y.hi * (1 + 0x1p-40), "addition formula"};
    }
    const dd q = tanh_quotient<A>(normalise(exp_second<A>(2 * a, 0.0)));
    return {q.hi, q.lo, 0.0, quotient_second_bound<A> / q.hi * (1 + 0x1p-40), "exponential, second step"};
}

}  // namespace

[[gnu::target("fma")]] step_approximation tanh_step_fma(double x, int step) { return tanh_step<with_fma>(x, step); }
step_approximation tanh_step_no_fma(double x, int step) { return tanh_step<without_fma>(x, step); }

[[gnu::target("fma")]] double tanh_fma(double x) { return tanh_whole<with_fma, callers_rounding>(x); }
double tanh_no_fma(double x) { return tanh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result tanh_fast_fma(double x) { return tanh_fast<with_fma>(x); }
fast_result tanh_fast_no_fma(double x) { return tanh_fast<without_fma>(x); }
[[gnu::target("fma")]] fast_result tanh_first_fma(double x) { return tanh_first<with_fma, callers_rounding>(x); }
fast_result tanh_first_no_fma(double x) { return tanh_first<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double tanh_fma_in(double x, rounding m) { return tanh_in<with_fma>(x, m); }
double tanh_no_fma_in(double x, rounding m) { return tanh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, tanh)
