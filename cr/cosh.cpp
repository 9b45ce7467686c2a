// cosh, correctly rounded in every rounding mode.
//
// Method
//
//   cosh is even: the result for x < 0 is that for a = |x|, y = cosh(a) >=
//   1, u = 2^-53:
//
//   a < 2^-26:  y = 1 + a^2/2 + a^4/24 + ... lies in (1, 1 + 2^-53): a^2/2
//       < 2^-53 (1 - 2^-52) for a below 2^-26, and a^4/24 < 2^-108 is far
//       below the difference.  It rounds to 1 to nearest, downward and
//       toward zero, to 1 + 2^-52 upward: 1 + 2^-60 in the caller's mode,
//       from the bits by the mode in a fixed one, FE_INEXACT.
//
//   2^-26 <= a < 2^-9:  y = 1 + v/2 + v^2 P(v), v = a^2, P(v) = 1/24 +
//       v/720 + v^2/40320, the Taylor series, truncated with error below
//       v^5/10! (1 + v) < 2^-111: v = v_hi + v_lo exactly (two_sqr); hi =
//       1, mid = v_hi/2 (exact), low = v_lo/2 + v_hi^2 P(v_hi).  Errors
//       (y >= 1): v_hi^2 P(v_hi) errs by 4u of itself (the square, P's last
//       rounding, 1/24's and the product's) and by 2u of v^2/24 for v_hi
//       in place of v, at most 2^-91.58 + 2^-92.58 (v^2/24 <= 2^-40.58);
//       low's sum u |low| <= 2^-93.5: within 2^-90 in all.  The rounding
//       test's own term 2^-52 (2 |mid| + |low|) dominates: the radius is
//       0x1.0001p-51 mid + 2^-89 (mid >= 0), above 2^-51 mid + (2^-90 (1 +
//       2^-18) + 2^-52 |low|) / (1 - 2^-51) with the radius's own
//       roundings.  A one-step path.
//
//   2^-9 <= a < 2^-3:  first step, the same series further: y = 1 + v/2 +
//       v^2 P(v), P(v) = 1/24 + v/720 + v^2/8! + v^3/10! + v^4/12!
//       (coefficients rounded to nearest), truncated with error below
//       v^7/14! (1 + v) < 2^-78.3 (v < 2^-6).  v = v_hi + v_lo exactly,
//       1 + v_hi/2 = hi + e exactly (Fast2Sum), lo = e + (v_hi^2 P(v_hi) +
//       v_lo/2).  T = v_hi^2 P(v_hi) <= 2^-16.58 errs by 3u T (the square,
//       P's last rounding and 1/24's; P's inner terms, below 2^-10.2 P,
//       add 0.01u) and by 2u T for v_hi in place of v, the multiply-add
//       by u |T|, lo's sum by u |lo| <= u 2^-16.58: within 0.152 2^-64 in
//       all (y >= 1), with |lo| <= 0x1.6p-17 hi; the radius is hi
//       first_step_radius(eps, 0x1.6p-17).  The second step is that of the
//       next range.
//
//   2^-3 <= a < 32:  first step, the addition formula cosh(c + d) = C
//       ch(d) + S sh(d) with c = i/16 nearest a, C and S from a generated
//       table (cosh_piece, hyperbolic_pieces.hpp): within 6.258 2^-64 of y
//       (7.313 without FMA), the radius hi kappa.  Tested first: the
//       range the common arguments fall in.
//
//   2^-9 <= a <= x_max:  second step, y = (e^a + e^-a)/2 from exp_second,
//       combined by sinh_cosh (exp_combinations.hpp): the parts of 2^(1-s)
//       y, within beta of it relative (2^-101.5), the radius c_h kappa.
//       The rounding test is done on the unscaled parts and the rounded
//       value scaled by 2^(s-1) (exact, see the Method of scaled): the
//       test never overflows.
//
//   32 <= a <= x_max:  first step, e^a/2 from exp_first, e^-a left out:
//       within e^-2a < 2^-92.3 relative of y, exp_first's hi + lo is the
//       approximation (large_first_bound, exp_combinations.hpp), scaled
//       likewise.
//
//   a > x_max = 0x1.633ce8fb9f87dp+9:  y exceeds the largest double by
//       more than half an ulp (MPFR: cosh(x_max) is 7.9e-14 below it,
//       cosh of the next double 3.5e-14 above), in every mode an overflow:
//       +inf or the largest double as the mode says, FE_OVERFLOW and
//       FE_INEXACT, errno ERANGE.
//
//   Where the first step is undecided, the second decides, and where that
//   fails too, the accurate path (accurate.cpp).  In a directed mode the
//   evaluation runs in round-to-nearest and MXCSR is restored before the
//   test.
//
// Special cases: cosh(+-0) = 1 and cosh(+-inf) = +inf exactly; a NaN is
// returned quiet (x + x, FE_INVALID for a signalling NaN only), errno
// untouched.
#include "accurate.hpp"
#include "detail.hpp"
#include "exp_combinations.hpp"
#include "exp_core.hpp"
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
constexpr std::uint64_t tiny_bits = 0x3e50000000000000;    // 2^-26: below, the tiny path
constexpr std::uint64_t series_bits = 0x3f60000000000000;  // 2^-9: from here, the longer series (first step)
constexpr std::uint64_t exp_bits = 0x3fc0000000000000;     // 2^-3: from here, the exponential
constexpr std::uint64_t x_max_bits = 0x408633ce8fb9f87d;   // above, an overflow (see the Method)
constexpr double largest = 0x1.fffffffffffffp+1023;

// The series' bound relative to y, and its radius (see the Method).
constexpr double series_bound = 0x1p-90;
constexpr double series_radius_of_mid = 0x1.0001p-51;
constexpr double series_radius_floor = 0x1p-89;

// The longer series' bound relative to y (6.01u T, u |lo| and the
// truncation, with T <= v^2/24 (1 + 2^-10) for v < 2^-6, P's further terms
// included), the bound on |lo| / hi, and the radius, times hi.
constexpr double longer_series_t_max = 0x1p-12 / 24 * (1 + 0x1p-10);
constexpr double longer_series_low = 0x1.6p-17;
static_assert(0x1p-53 + longer_series_t_max * (1 + 0x1p-50) <= longer_series_low);
constexpr double longer_series_bound =
    6.01 * 0x1p-53 * longer_series_t_max + 0x1p-53 * longer_series_low + 0x1p-78;
constexpr double longer_series_radius = first_step_radius(longer_series_bound, longer_series_low);
static_assert(longer_series_bound <= 0.152 * 0x1p-64);

// 0 < |x| < 2^-26.
template <class R>
INVHYP_CR_INLINE double cosh_tiny(std::uint64_t magnitude)
{
    if (magnitude == 0) return 1.0;
    if constexpr (is_fixed<R>) {
        raise_inexact();
        return direction_of(R::mode, false) == direction::up ? 0x1.0000000000001p+0 : 1.0;
    }
    return opaque(1.0) + 0x1p-60;
}

// |x| > x_max or NaN.
template <class R>
[[gnu::noinline, gnu::cold]] double cosh_special(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;
    if (magnitude > infinity_bits) return x + x;  // NaN
    if (magnitude == infinity_bits) return HUGE_VAL;
    errno = ERANGE;
    if constexpr (is_fixed<R>) {
        keep(opaque(largest) * 2.0);  // FE_OVERFLOW and FE_INEXACT
        return direction_of(R::mode, false) == direction::down ? largest : HUGE_VAL;
    }
    return opaque(largest) * 2.0;  // rounded in the caller's mode
}

template <class A>
INVHYP_CR_INLINE approximation cosh_series(double a)
{
    constexpr double p1 = 0x1.5555555555555p-5;   // 1/24 rounded to nearest
    constexpr double p2 = 0x1.6c16c16c16c17p-10;  // 1/720 rounded to nearest
    constexpr double p3 = 0x1.a01a01a01a01ap-16;  // 1/40320 rounded to nearest
    const dd v = A::two_sqr(a);
    const double p = A::mul_add(v.hi, A::mul_add(v.hi, p3, p2), p1);
    const double mid = 0.5 * v.hi;
    const double low = A::mul_add(v.hi * v.hi, p, 0.5 * v.lo);
    return {1.0, mid, low, A::mul_add(mid, series_radius_of_mid, series_radius_floor)};
}

template <class A>
INVHYP_CR_INLINE estimate cosh_longer_series(double a)
{
    constexpr double p1 = 0x1.5555555555555p-5;   // 1/24 rounded to nearest
    constexpr double p2 = 0x1.6c16c16c16c17p-10;  // 1/720 rounded to nearest
    constexpr double p3 = 0x1.a01a01a01a01ap-16;  // 1/8! rounded to nearest
    constexpr double p4 = 0x1.27e4fb7789f5cp-22;  // 1/10! rounded to nearest
    constexpr double p5 = 0x1.1eed8eff8d898p-29;  // 1/12! rounded to nearest
    const dd v = A::two_sqr(a);
    const double w = v.hi;
    const double p = A::mul_add(w, A::mul_add(w, A::mul_add(w, A::mul_add(w, p5, p4), p3), p2), p1);
    const dd top = fast_two_sum(1.0, 0.5 * w);
    const double lo = top.lo + A::mul_add(w * w, p, 0.5 * v.lo);
    return {top.hi, lo, top.hi * longer_series_radius};
}

// The first step from 2^-3 to 32 (hyperbolic_pieces.hpp).
template <class A>
INVHYP_CR_INLINE estimate cosh_piece_first(double a)
{
    return cosh_piece<A>(a);
}

// The exponential's paths: the parts of 2^(1-s) y, s into scale.
template <class A>
INVHYP_CR_INLINE approximation cosh_exp_second(double a, int& scale)
{
    const combination c = sinh_cosh<A, false>(normalise(exp_second<A>(a, 0.0)));
    scale = c.scale;
    return {c.hi, c.mid, c.low, c.c * combination_second_radius<A>};
}

template <class R>
INVHYP_CR_INLINE fast_result cosh_outside(double x, std::uint64_t magnitude)
{
    if (magnitude < tiny_bits) return {true, cosh_tiny<R>(magnitude)};
    return {true, cosh_special<R>(x)};
}

// One step of the fast path: the first (second = false) or the second.
template <class A, class R, bool second>
INVHYP_CR_INLINE fast_result cosh_step_of(double x)
{
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~sign_bit;
    if constexpr (!second) {
        if (magnitude - exp_bits < large_first_bits - exp_bits) [[likely]]
            return evaluate_and_round<R>(magnitude_of(x), 0.0,
                                         [](double v) INVHYP_CR_LAMBDA_INLINE { return cosh_piece_first<A>(v); });
    }
    if (magnitude - tiny_bits > x_max_bits - tiny_bits) [[unlikely]]
        return cosh_outside<R>(x, magnitude);
    const double a = std::bit_cast<double>(magnitude);
    if (magnitude < series_bits)
        return evaluate_and_round<R>(a, 0.0, [](double v) INVHYP_CR_LAMBDA_INLINE { return cosh_series<A>(v); });
    int scale = 0;
    fast_result r;
    if constexpr (second) {
        r = evaluate_and_round<R>(a, 0.0,
                                  [&scale](double v) INVHYP_CR_LAMBDA_INLINE { return cosh_exp_second<A>(v, scale); });
    } else {
        if (magnitude < exp_bits)
            return evaluate_and_round<R>(a, 0.0,
                                         [](double v) INVHYP_CR_LAMBDA_INLINE { return cosh_longer_series<A>(v); });
        // From 32 on: below it the addition formula has returned above.
        r = evaluate_and_round<R>(a, 0.0,
                                  [&scale](double v) INVHYP_CR_LAMBDA_INLINE { return large_first<A>(v, scale); });
    }
    return {r.decided, scaled(r.value, scale - 1)};
}

template <class A, class R>
INVHYP_CR_INLINE fast_result cosh_first(double x)
{
    return cosh_step_of<A, R, false>(x);
}

template <class A, class R>
INVHYP_CR_INLINE fast_result cosh_second(double x)
{
    return cosh_step_of<A, R, true>(x);
}

}  // namespace

[[gnu::target("fma"), gnu::noinline]] fast_result cosh_second_fma(double x) { return cosh_second<with_fma, callers_rounding>(x); }
[[gnu::noinline]] fast_result cosh_second_no_fma(double x) { return cosh_second<without_fma, callers_rounding>(x); }

namespace {

template <class A>
INVHYP_CR_INLINE fast_result cosh_fast(double x)
{
    const fast_result r = cosh_first<A, callers_rounding>(x);
    if (r.decided) [[likely]]
        return r;
    if constexpr (A::fused) return cosh_second_fma(x);
    return cosh_second_no_fma(x);
}

template <class A, class R>
INVHYP_CR_INLINE double cosh_after_first(double x)
{
    const fast_result r = cosh_second<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(function::cosh, x, sse_mode_of<R>());
}

}  // namespace

template <class R>
[[gnu::target("fma"), gnu::noinline, gnu::cold]] double cosh_after_first_fma(double x)
{
    return cosh_after_first<with_fma, R>(x);
}
template <class R>
[[gnu::noinline, gnu::cold]] double cosh_after_first_no_fma(double x)
{
    return cosh_after_first<without_fma, R>(x);
}

namespace {

template <class A, class R>
INVHYP_CR_INLINE double cosh_whole(double x)
{
    const fast_result r = cosh_first<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    if constexpr (A::fused) return cosh_after_first_fma<R>(x);
    return cosh_after_first_no_fma<R>(x);
}

template <class A>
INVHYP_CR_INLINE double cosh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return cosh_whole<A, decltype(r)>(x); });
}

// One step's approximation of cosh(x) and its bound relative to it, for
// the tests; the exponential's parts scaled by 2^(s-1) (exactly, for the
// arguments below x_max).
template <class A>
INVHYP_CR_INLINE step_approximation cosh_step(double x, int step)
{
    const double a = std::fabs(x);
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(a);
    if (magnitude < series_bits) {
        const approximation y = cosh_series<A>(a);
        return {y.hi, y.mid, y.low, series_bound, "series"};
    }
    if (step == 1 && magnitude < exp_bits) {
        const estimate y = cosh_longer_series<A>(a);
        return {y.hi, y.lo, 0.0, longer_series_bound, "longer series"};
    }
    return sinh_cosh_step<A, false>(a, step);
}

}  // namespace

[[gnu::target("fma")]] step_approximation cosh_step_fma(double x, int step) { return cosh_step<with_fma>(x, step); }
step_approximation cosh_step_no_fma(double x, int step) { return cosh_step<without_fma>(x, step); }

[[gnu::target("fma")]] double cosh_fma(double x) { return cosh_whole<with_fma, callers_rounding>(x); }
double cosh_no_fma(double x) { return cosh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result cosh_fast_fma(double x) { return cosh_fast<with_fma>(x); }
fast_result cosh_fast_no_fma(double x) { return cosh_fast<without_fma>(x); }
[[gnu::target("fma")]] fast_result cosh_first_fma(double x) { return cosh_first<with_fma, callers_rounding>(x); }
fast_result cosh_first_no_fma(double x) { return cosh_first<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double cosh_fma_in(double x, rounding m) { return cosh_in<with_fma>(x, m); }
double cosh_no_fma_in(double x, rounding m) { return cosh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, cosh)
