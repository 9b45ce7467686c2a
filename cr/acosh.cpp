// acosh, correctly rounded in every rounding mode.
//
// Method
//
//   With y = acosh(x), u = 2^-53, U = 2^-71:
//
//   1 < x < 2^8:  y = log(z), z = x + sqrt(x^2 - 1), in double-double:
//         x^2 = s_hi + s_lo exactly; s_hi - 1 = v_hi + e exactly (2Sum),
//         v_lo = e + s_lo, renormalised by Fast2Sum.  For s_hi <= 2,
//         s_hi - 1 is exact (Sterbenz), e = 0 and v = x^2 - 1 exactly,
//         however close x is to 1 (no cancellation is left: x - 1 is not
//         formed); above, |e + s_lo| <= 1.5 ulp(v_hi) and its rounding
//         errs by at most 3u^2 v.  |v_lo| <= u v_hi after renormalising.
//         r = sqrt(v_hi) rounded, v_hi - r^2 exact, delta =
//         (v_hi - r^2 + v_lo) / (2r): |N| <= 3u r^2 (1 + 2u) for its
//         numerator, the series remainder is at most 1.125u^2 r, delta's
//         roundings 3.002u^2 r, v's rounding 1.5u^2 r: r + delta is
//         sqrt(x^2 - 1) within 5.63u^2 r;
//         x + r = z_hi + e' exactly (Fast2Sum, x > r), z_lo = e' + delta,
//         rounded with error at most 2.5u^2 z.
//       So z_hi + z_lo = z (1 + d), |d| <= 2.04 2^-104, |z_lo| <= 2^-51
//       z_hi, and z - 1 >= 2^-25.5.  d moves y by at most 2.04 2^-104
//       (1 + d), and y >= acosh(1 + 2^-52) > 2^-25.5 (1 - 2^-26), so by
//       0.012 U |y|.  Below x = 5/4, log_core (log_core.hpp) errs by at
//       most 2.809 U |y|, in all 2.821 U |y|; from 5/4 on z >= 2 and
//       log_core_from_2 errs by at most 1.562 U |y| (and d by 2^-102.5
//       against y > 0.69).
//
//   x >= 2^8:  y = log(2x) - S(w), w = 1/x^2 <= 2^-16, with the series
//       S(w) = w/4 + 3w^2/32 + 5w^3/96 + 35w^4/1024 + ..., truncated with
//       error below (63 w^5/2560) / (1 - w) <= 2^-85.3 (for x >= 2^500, w
//       is that of 2^500, so that x^2 neither overflows nor 1/x^2
//       underflows: an error below 2^-1002).  w = 1/(x x) (two roundings),
//       S in Horner's scheme and its last product err by at most 4.01u |S|
//       <= 2^-69.0.  log_core_from_2(x) with one more power of two (E >=
//       9) adds -S to its low part: with the larger low sum (|low| <=
//       2^-17.41) its errors total 2^-68.6, and the whole is within
//       2^-68.17 = 1.137 U |y| (y >= log(2^9) - 2^-17).
//
//   These are the second step's paths.  A first step comes before it, in
//   two parts hi + lo to about 2^-62, with V = 2^-64:
//
//   1 < x < 1 + 2^-4:  y = sqrt(w) P(d), w = x - 1 (exact), P the
//       polynomial of w's interval (64 of 2^-10) in the table of
//       root_table.hpp, d = x - x_mid, x_mid = 1 + its midpoint (its
//       coefficients generated and its own error checked by the generator),
//       by root_polynomial (first_polynomials.hpp): one root, the
//       remainder of the root times a reciprocal estimate beside it, no
//       division and no logarithm, in two parts, within root_bound (1.23 V
//       |y| with FMA, 1.40 V without).
//
//   1 + 2^-4 <= x < 2^4:  y = P(w - c), the polynomial of w's interval (16
//       to a binade, c its midpoint) in the table of piecewise.hpp, w = x
//       - 1 (exact), no root, quotient or logarithm, within piece_bound
//       (0.96 V |y| with FMA, 1.58 V without).
//
//   2^4 <= x < 2^32:  y = log(2x) - S(w), w = 1/x^2, S to its first seven
//       terms: log_first (log_core.hpp) of x with one more power of two,
//       -S added last to lo, within log_first_large_bound |y| plus u |S|
//       for that last addition.  S's own error, w <= 2^-8, as asinh's
//       (asinh.cpp): w within 2u (1 + u), which moves S by at most 2.02u
//       |S|; p, S = w p(w), by Estrin's scheme within 2.03u |p| and the
//       coefficients' roundings below 0.01u |p|; the product w p, u; the
//       terms after the seventh, positive and decreasing by more than w,
//       below 6435 w^8 / 2^20 / (1 - w) <= 2^-60 |S|.  In all 6.07u |S|
//       with the last addition's; the radius is hi times the constant for
//       log_first_large_bound plus |S| times the constant for 6.07u, in one
//       multiply-add (asinh.cpp has the details).
//
//   x >= 2^32:  y = log(2x) by log_first_huge (log_core.hpp), in plain
//       double but for the sum of the table's terms, within 0.277 V |y|
//       (0.364 V without FMA);
//       S < 2^-66 is left out, 2^-70.5 |y| more.
//
//   The first step's radius elsewhere is hi times first_step_radius(eps,
//   low) (log_core.hpp), the least constant that covers its bound eps,
//   the test's one inner rounding (|lo| <= low |y|) and the radius's own.
//   Where its test fails (measured: one call in 540 near 1, in 900 on the
//   table, in 2 200 to 2 400 from 2^4 on, to nearest), the second step
//   decides, and where that fails too, the accurate path.
//
//   Rounding test (rounding.hpp): decided when hi + mid + low -/+ radius
//   round alike in the caller's mode.  The radius is a constant times the
//   log core's magnitude (within (1 - 2^-24, 1 + 2^-9) of the logarithm;
//   S moves y by less than 2^-20.6 |y|); each constant covers the path's
//   bound, the test's own roundings, 2^-52 (2|mid| + |low|) (0.344 U,
//   1.465 U and 0.481 U |y|), and the rounding of the radius: 0x1.98p-70
//   = 3.188 U >= 3.166 U; 0x1.88p-70 = 3.063 U >= 3.028 U; 0x1.a8p-71 =
//   1.656 U >= 1.618 U.  Otherwise the accurate path (accurate.cpp).  In a
//   directed mode the evaluation runs in round-to-nearest and MXCSR is
//   restored before the test.  The functions of a fixed mode (the _rn,
//   _ru, _rd and _rz entry points) do the same in that mode, the test's
//   last additions done to nearest and their exact errors deciding the
//   rounding (rounding.hpp), so MXCSR is not switched to round.
//
// Special cases: acosh(1) = +0 in every rounding mode (the one exact
// case); acosh(+inf) = +inf; x < 1, -0 and -inf included, is a domain
// error: NaN, FE_INVALID, errno EDOM; a NaN is returned quiet (x + x,
// FE_INVALID for a signalling NaN only), errno untouched.
#include "accurate.hpp"
#include "detail.hpp"
#include "first_polynomials.hpp"
#include "log_core.hpp"
#include "piecewise.hpp"
#include "registry.hpp"
#include "rounding.hpp"

#include <bit>
#include <cerrno>
#include <cstdint>

namespace invhyp::cr::detail {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t one_bits = 0x3ff0000000000000;
constexpr std::uint64_t infinity_bits = 0x7ff0000000000000;
constexpr std::uint64_t z_from_2_bits = 0x3ff4000000000000;  // 5/4: from here, z >= 2
constexpr std::uint64_t large_bits = 0x4070000000000000;     // 2^8: from here, log(2x) - S(1/x^2)
constexpr double largest_series_argument = 0x1p500;          // w = 1/x^2 is taken at most here
constexpr std::uint64_t first_pieces_bits = 0x3ff1000000000000;  // 1 + 2^-4: below, the first step's sqrt(2w) P(w)
constexpr std::uint64_t first_large_bits = 0x4030000000000000;   // 2^4: from here, the first step's log(2x) - S(1/x^2)
constexpr std::uint64_t first_huge_bits = 0x41f0000000000000;    // 2^32: from here, log(2x) alone (S < 2^-66)
constexpr std::uint64_t w_pieces_bits = 0x3fb0000000000000;      // 2^-4, where the table starts

// Times the log core's magnitude; see the Method.
constexpr double near_radius = 0x1.98p-70;
constexpr double far_radius = 0x1.88p-70;
constexpr double large_radius = 0x1.a8p-71;

// The second step's bounds, relative to |y| (see the Method).
constexpr double near_bound = 2.821 * 0x1p-71;
constexpr double far_bound = 1.563 * 0x1p-71;
constexpr double large_bound = 1.137 * 0x1p-71;

// The first step's bounds, relative to |y| (see the Method), and its
// radii: times hi, and for the large arguments times hi plus times |S|.
template <class A>
constexpr double first_root_bound = root_bound<A>();
template <class A>
constexpr double first_piece_bound = piece_bound<A>(acosh_piece_bounds);
template <class A>
constexpr double first_root_radius = first_step_radius(first_root_bound<A>, root_low);
template <class A>
constexpr double first_piece_radius = first_step_radius(first_piece_bound<A>, piece_low(acosh_piece_bounds));
constexpr double u = 0x1p-53;
constexpr double large_series_bound = 6.07 * u;  // times |S|
template <class A>
constexpr double first_large_bound = log_first_large_bound<A>;
// S < 1/(4 x^2) <= 2^-66 left out, against |y| >= log(2^33) - 2^-66.
template <class A>
constexpr double first_huge_bound = log_first_huge_bound<A> + 0x1p-66 / 22.87;
template <class A>
constexpr double first_huge_radius = first_step_radius(first_huge_bound<A>, log_first_huge_low);
template <class A>
constexpr double first_large_radius =
    radius_constant((first_large_bound<A> + 0x1p-52 * log_first_large_low) /
                    ((1.0 - 0x1p-52) * (1.0 - u) * (1.0 - u) * (1.0 - 0x1.3cp-12 - first_large_bound<A>)));
constexpr double large_series_radius =
    radius_constant((large_series_bound + 0x1p-52) / ((1.0 - 0x1p-52) * (1.0 - u) * (1.0 - large_series_bound)));
static_assert(first_root_radius<with_fma> < 0x1p-63 && first_root_radius<without_fma> < 0x1p-63);
static_assert(first_piece_radius<with_fma> < 0x1p-63);
static_assert(first_piece_radius<without_fma> < 0x1p-62 && first_large_radius<without_fma> <= 0x1p-71);
static_assert(first_huge_radius<with_fma> < 0x1.7p-65 && first_huge_radius<without_fma> < 0x1.9p-65);

// Everything but 1 < x < inf.
[[gnu::noinline, gnu::cold]] double acosh_special(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if ((bits & ~sign_bit) > infinity_bits) return x + x;  // NaN
    if (bits == infinity_bits) return x;
    if (bits == one_bits) return 0.0;
    errno = EDOM;  // x < 1
    return invalid_nan();
}

// The paths for 1 < x < inf, in round-to-nearest.
// z = x + sqrt(x^2 - 1) as z_hi + z_lo.  From x = 5/4 on (far), s_hi > 1
// and s_hi - 1 needs only Fast2Sum and no renormalisation (see the Method).
template <class A, bool far>
INVHYP_CR_INLINE dd acosh_z(double x)
{
    const dd s = A::two_sqr(x);
    dd v;
    if constexpr (far) {
        v = fast_two_sum(s.hi, -1.0);
        v.lo += s.lo;
    } else {
        v = two_sum(s.hi, -1.0);
        v = fast_two_sum(v.hi, v.lo + s.lo);
    }
    const double r = square_root(v.hi);
    const double n = A::sqrt_remainder(r, v.hi) + v.lo;
    const double delta = n / (r + r);
    dd z = fast_two_sum(x, r);
    z.lo += delta;
    return z;
}

template <class A>
INVHYP_CR_INLINE approximation acosh_near(double x)
{
    const dd z = acosh_z<A, false>(x);
    const log_value y = log_core<A, true>(z.hi, z.lo, 0);
    return {y.hi, y.mid, y.low, y.magnitude * near_radius};
}

template <class A>
INVHYP_CR_INLINE approximation acosh_far(double x)
{
    const dd z = acosh_z<A, true>(x);
    const log_value y = log_core_from_2<A, true>(z.hi, z.lo, 0, -0.0);
    return {y.hi, y.mid, y.low, y.magnitude * far_radius};
}

// -S(1/b^2), b = min(x, 2^500).
template <class A>
INVHYP_CR_INLINE double acosh_large_series(double x)
{
    constexpr double s1 = -0x1p-2;                // -1/4
    constexpr double s2 = -0x1.8p-4;              // -3/32
    constexpr double s3 = -0x1.aaaaaaaaaaaabp-5;  // -5/96 rounded to nearest
    constexpr double s4 = -0x1.18p-5;             // -35/1024
    const double b = minimum(x, largest_series_argument);
    const double w = 1.0 / (b * b);
    return w * A::mul_add(w, A::mul_add(w, A::mul_add(w, s4, s3), s2), s1);
}

// The first step's series: -S to its first seven terms, w = 1/x^2
// (2^4 <= x < 2^32), by Estrin's scheme.
template <class A>
INVHYP_CR_INLINE double acosh_large_series_first(double x)
{
    constexpr double s1 = -0x1p-2;                // -1/4
    constexpr double s2 = -0x1.8p-4;              // -3/32
    constexpr double s3 = -0x1.aaaaaaaaaaaabp-5;  // -5/96 rounded to nearest
    constexpr double s4 = -0x1.18p-5;             // -35/1024
    constexpr double s5 = -0x1.9333333333333p-6;  // -63/2560 rounded to nearest
    constexpr double s6 = -0x1.34p-6;             // -77/4096
    constexpr double s7 = -0x1.ea49249249249p-7;  // -429/28672 rounded to nearest
    const double w = 1.0 / (x * x);
    const double w2 = w * w;
    const double p = A::mul_add(w2 * w2, A::mul_add(w2, s7, A::mul_add(w, s6, s5)),
                                A::mul_add(w2, A::mul_add(w, s4, s3), A::mul_add(w, s2, s1)));
    return w * p;
}

template <class A>
INVHYP_CR_INLINE approximation acosh_large(double x)
{
    const log_value y = log_core_from_2<A, false>(x, 0.0, 1, acosh_large_series<A>(x));
    return {y.hi, y.mid, y.low, y.magnitude * large_radius};
}

// The first step's paths.
template <class A>
INVHYP_CR_INLINE estimate acosh_root_first(double x)
{
    const log_estimate y = root_polynomial<A>(x);
    return {y.hi, y.lo, y.hi * first_root_radius<A>};
}

template <class A>
INVHYP_CR_INLINE estimate acosh_piece_first(double x)
{
    const log_estimate y = piece_polynomial<A, 4>(acosh_pieces, w_pieces_bits, x - 1.0);  // x - 1 exact
    return {y.hi, y.lo, y.hi * first_piece_radius<A>};
}

template <class A>
INVHYP_CR_INLINE estimate acosh_large_first(double x)
{
    const double series = acosh_large_series_first<A>(x);  // -S
    const log_estimate y = log_first<A, false>(x, 0.0, 1, series);
    return {y.hi, y.lo, A::mul_add(-series, large_series_radius, y.hi * first_large_radius<A>)};
}

template <class A>
INVHYP_CR_INLINE estimate acosh_huge_first(double x)
{
    const log_estimate y = log_first_huge<A>(x);
    return {y.hi, y.lo, y.hi * first_huge_radius<A>};
}

// The second step, for every x (the special cases again).
template <class A, class R>
INVHYP_CR_INLINE fast_result acosh_second(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if (bits - (one_bits + 1) >= infinity_bits - (one_bits + 1)) [[unlikely]]
        return {true, acosh_special(x)};

    return evaluate_and_round<R>(x, 0.0, [bits](double v) INVHYP_CR_LAMBDA_INLINE {
        return bits < z_from_2_bits ? acosh_near<A>(v) : bits < large_bits ? acosh_far<A>(v) : acosh_large<A>(v);
    });
}

// The first step (with the special cases).
template <class A, class R>
INVHYP_CR_INLINE fast_result acosh_first(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if (bits - (one_bits + 1) >= infinity_bits - (one_bits + 1)) [[unlikely]]
        return {true, acosh_special(x)};

    if (bits < first_large_bits) {
        return evaluate_and_round<R>(x, 0.0, [bits](double v) INVHYP_CR_LAMBDA_INLINE {
            return bits < first_pieces_bits ? acosh_root_first<A>(v) : acosh_piece_first<A>(v);
        });
    }
    if (bits < first_huge_bits)
        return evaluate_and_round<R>(x, 0.0, [](double v) INVHYP_CR_LAMBDA_INLINE { return acosh_large_first<A>(v); });
    return evaluate_and_round<R>(x, 0.0, [](double v) INVHYP_CR_LAMBDA_INLINE { return acosh_huge_first<A>(v); });
}

}  // namespace

[[gnu::target("fma"), gnu::noinline]] fast_result acosh_second_fma(double x) { return acosh_second<with_fma, callers_rounding>(x); }
[[gnu::noinline]] fast_result acosh_second_no_fma(double x) { return acosh_second<without_fma, callers_rounding>(x); }

namespace {

// Both steps: the second (out of line) where the first is undecided.
template <class A>
INVHYP_CR_INLINE fast_result acosh_fast(double x)
{
    const fast_result r = acosh_first<A, callers_rounding>(x);
    if (r.decided) [[likely]]
        return r;
    if constexpr (A::fused) return acosh_second_fma(x);
    return acosh_second_no_fma(x);
}

// What follows an undecided first step: the second step, and where it is
// undecided too, the accurate path.
template <class A, class R>
INVHYP_CR_INLINE double acosh_after_first(double x)
{
    const fast_result r = acosh_second<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    return accurate_double(function::acosh, x, sse_mode_of<R>());
}

}  // namespace

// Out of line, so that the first step's result is returned as it comes,
// in its register, with nothing of the rarer steps around it.
template <class R>
[[gnu::target("fma"), gnu::noinline, gnu::cold]] double acosh_after_first_fma(double x)
{
    return acosh_after_first<with_fma, R>(x);
}
template <class R>
[[gnu::noinline, gnu::cold]] double acosh_after_first_no_fma(double x)
{
    return acosh_after_first<without_fma, R>(x);
}

namespace {

template <class A, class R>
INVHYP_CR_INLINE double acosh_whole(double x)
{
    const fast_result r = acosh_first<A, R>(x);
    if (r.decided) [[likely]]
        return r.value;
    if constexpr (A::fused) return acosh_after_first_fma<R>(x);
    return acosh_after_first_no_fma<R>(x);
}

template <class A>
INVHYP_CR_INLINE double acosh_in(double x, rounding m)
{
    return in_fixed_mode(m, [x](auto r) INVHYP_CR_LAMBDA_INLINE { return acosh_whole<A, decltype(r)>(x); });
}

// One step's approximation and its bound, for the tests.
template <class A>
INVHYP_CR_INLINE step_approximation acosh_step(double x, int step)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const auto with_bound = [](const approximation& y, double bound, const char* path) {
        return step_approximation{y.hi, y.mid, y.low, bound, path};
    };
    if (step == 1) {
        if (bits < first_pieces_bits) {
            const estimate y = acosh_root_first<A>(x);
            return {y.hi, y.lo, 0.0, first_root_bound<A>, "root and polynomial"};
        }
        if (bits < first_large_bits) {
            const estimate y = acosh_piece_first<A>(x);
            return {y.hi, y.lo, 0.0, first_piece_bound<A>, "table of polynomials"};
        }
        if (bits >= first_huge_bits) {
            const estimate y = acosh_huge_first<A>(x);
            return {y.hi, y.lo, 0.0, first_huge_bound<A>, "log(2x)"};
        }
        // log_first's bound and S's, this one relative to |S| (|y| > hi
        // (1 - 0x1.52p-12), 0x1.52p-12 > 2^-11.6).
        const double series = acosh_large_series_first<A>(x);
        const estimate y = acosh_large_first<A>(x);
        return {y.hi, y.lo, 0.0, first_large_bound<A> - large_series_bound * series / (y.hi * (1 - 0x1.52p-12)),
                "log(2x) - S"};
    }
    return bits < z_from_2_bits ? with_bound(acosh_near<A>(x), near_bound, "log(z), z < 2")
           : bits < large_bits  ? with_bound(acosh_far<A>(x), far_bound, "log(z), z >= 2")
                                : with_bound(acosh_large<A>(x), large_bound, "log(2x) - S");
}

}  // namespace

[[gnu::target("fma")]] step_approximation acosh_step_fma(double x, int step) { return acosh_step<with_fma>(x, step); }
step_approximation acosh_step_no_fma(double x, int step) { return acosh_step<without_fma>(x, step); }

[[gnu::target("fma")]] double acosh_fma(double x) { return acosh_whole<with_fma, callers_rounding>(x); }
double acosh_no_fma(double x) { return acosh_whole<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] fast_result acosh_fast_fma(double x) { return acosh_fast<with_fma>(x); }
fast_result acosh_fast_no_fma(double x) { return acosh_fast<without_fma>(x); }
[[gnu::target("fma")]] fast_result acosh_first_fma(double x) { return acosh_first<with_fma, callers_rounding>(x); }
fast_result acosh_first_no_fma(double x) { return acosh_first<without_fma, callers_rounding>(x); }
[[gnu::target("fma")]] double acosh_fma_in(double x, rounding m) { return acosh_in<with_fma>(x, m); }
double acosh_no_fma_in(double x, rounding m) { return acosh_in<without_fma>(x, m); }

}  // namespace invhyp::cr::detail

INVHYP_CR_ENTRY_POINTS(double, acosh)
