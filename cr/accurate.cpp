// The accurate path: asinh, acosh, atanh, sinh, cosh and tanh of an exact
// binary value, correctly rounded, by Ziv's strategy (Ziv 1991): evaluate
// with a rigorous error bound, round both ends of the enclosure, and raise
// the working precision until they agree.
//
// Method
//
//   Numbers are nonnegative fixed-point values of n 64-bit limbs: one
//   integer limb and F = 64 (n - 1) fraction bits; an ulp is 2^-F.  Every
//   operation truncates (rounds toward zero) and is exact or errs by less
//   than one ulp: addition and subtraction are exact, multiplication,
//   division and square root are the exact floor of the true result
//   (schoolbook product; bit-by-bit restoring division and square root).
//   Errors are carried as an integer count of ulps, from the bounds below.
//
//   The argument x = f 2^e with f in [1, 2) (f has at most 63 fraction
//   bits) is exact in this format for x >= 2^-64 (F >= 128).  Each
//   function is reduced to log(2^E m), E >= 0, m in [1, 2), with m's error
//   in ulps (e_m below):
//
//     asinh, e >= 1:  z = 2^e (f + sqrt(f^2 + 4^-e)).  f^2 is exact; 4^-e
//                     is added when 2e <= F, else dropped (< 1 ulp); the
//                     root errs by < 1 + 1/2 ulps (the dropped term moves
//                     it by half of that, f^2 >= 1), f + root < 4.07.
//     asinh, e <= 0:  z = x + sqrt(1 + x^2); x^2 truncated (< 1 ulp), the
//                     root < 1 + 1/2, z < 2 + sqrt(5).
//     acosh, e >= 1:  z = 2^e (f + sqrt(f^2 - 4^-e)), as for asinh with
//                     f^2 - 4^-e >= 3/4 (the root moves by < 0.58 ulp).
//     acosh, e = 0:   z = x + sqrt(t (x + 1)), t = x - 1; t and x + 1 have
//                     at most 63 fraction bits, so their product is exact
//                     and the root errs by < 1 ulp however small t is.
//     atanh:          z = (1 + x) / (1 - x) = 2^k (1 + x) / d, with
//                     d = (1 - x) 2^k in [1, 2) (exact), the quotient
//                     taken as (1 + x) / d or 2 (1 + x) / d, whichever is
//                     in [1, 2): < 1 ulp.  The result is log(z) / 2.
//
//   Then z's mantissa is brought to [1, 2) by shifting right (by 0, 1 or
//   2 bits: < 1 more ulp, the earlier error halved or quartered), which
//   gives e_m <= 3 in every case, counted as stated in evaluate().
//
//   log(2^E m) = E log(2) + log(m).  log(2) and the constants
//   L_j = -log(1 - 2^-j), j = 1..64, truncated to F bits, err by less
//   than c ulps (below the constant, c given under Constants): E log(2)
//   by < c E ulps.  log(m): for j = 1 to 64, while w (1 - 2^-j) >= 1,
//   w := w - (w >> j) and add L_j (greedy multiplicative normalisation:
//   afterwards 1 <= w < 1/(1 - 2^-64)).  Each applied step errs by < 1
//   ulp in w (its truncation; earlier errors shrink), which moves the
//   logarithm by < 1 ulp (w >= 1), and by < c ulps in the truncated L_j:
//   1 + c ulps a step.  Then log(w) = log1p(d), d = w - 1 < 2^-63, by its
//   series d - d^2/2 + d^3/3 - ..., the powers by truncated products
//   (each < 1 ulp plus a vanishing share of the previous one's), the
//   terms by truncated division by k: < 2 ulps a term and < 1 ulp for the
//   remainder once a power truncates to zero.  m's error e_m moves log(m)
//   by at most e_m (1 + 2^-F e_m) ulps (m >= 1).  The total, in ulps, is
//
//     B = e_m + 1 + c E + (1 + c) steps + 2 terms + 2,
//
//   so the exact value lies in [R - B, R + B] (halved for atanh: the
//   halving only moves the binary point).
//
//   Constants: up to F = 1024, from the generated table
//   (accurate_table.cpp), floor(v 2^1024), so their truncation to F bits
//   errs by < 1 ulp: c = 1.  Beyond, they are summed at run time with the
//   same operations, at G = F + 64 fraction bits (a guard limb):
//   L_j = sum over k >= 1 of 2^-jk / k, and log(2) = L_1.  The terms
//   with jk <= G are taken, K = floor(G / j) of them, each 2^-jk exact
//   (one bit) and divided by k with truncation: < 1 ulp of G each.  The
//   dropped tail is below 2^-j(K+1) / ((K + 1) (1 - 2^-j)), with
//   1 - 2^-j >= 1/2 and j (K + 1) >= G + 1, so below 2^-G / (K + 1) <= 1
//   ulp of G.  The sum
//   thus lies below L_j by less than (K + 1) 2^-G <= (G + 1) 2^-64 ulps
//   of F, under 1; truncating it to F bits adds < 1 ulp: c = 2.
//
//   sinh, cosh and tanh (x >= 2^-64, exact; x < 2^15 for sinh and cosh,
//   whose callers handle overflow; tanh's x below 32, the larger ones
//   being decided as below) go through the exponential.
//
//     Reduction: e^x = 2^k e^r, r = x - k log(2).  With L = log(2)
//     truncated (below it by < c ulps), k is the integer with
//     0 <= r' = x - k L < L (a guess from x in double, moved by one until
//     it holds; k L is exact, k < 2^16), so r' < log(2) and
//     0 <= r' - r < c k ulps.
//     e^r' by its Taylor series: E = 1 + r' + sum of T_i, T_i =
//     floor(floor(T_(i-1) r') / i), until T_i = 0.  With t_i = r'^i / i!
//     and e_i = t_i - T_i >= 0: e_1 = 0 and e_i < (e_(i-1) r' + 1) / i + 1
//     < 2 for every i (r' < 1).  The first T_m = 0 leaves t_m < 2 ulps
//     and a tail below t_m / (1 - r'/(m + 1)) <= 1.5 t_m < 3 ulps (m >= 2).
//     So e^r' - E lies in [0, 2 N + 3) ulps, N the terms T_i added; and
//     e^r' - e^r lies in [0, 2 c k) (the derivative is below e^r' < 2):
//     E is within e_E = 2 N + 3 + 2 c k ulps of e^r, and 1 <= E < 2.
//     1/E: the quotient is within e_E + 2 ulps of e^-r: E >= 1 and
//     e^r > 1 - c k 2^-F (r > -c k ulps), so the reciprocals differ by
//     |E - e^r| / (E e^r) < e_E + 1 ulps (e_E c k < 2^(F-1)), and the
//     division truncates (< 1 ulp).  Over 4^k for k >= 1: a right shift
//     by 2k, truncating (< 1 ulp; bits shifted beyond the number dropped
//     within it), the earlier error a quarter: counted
//     floor((e_E + 2) / 4) + 2.
//     sinh and cosh: x = k log(2) + r gives sinh(x) = 2^(k-1) (e^r -
//     4^-k e^-r) and cosh(x) = 2^(k-1) (e^r + 4^-k e^-r): V = E -+ the
//     shifted reciprocal, within the sum of the two counts; the result is
//     2^(k-1) V, V in [3/4, 2) for sinh (k >= 1: no cancellation) and
//     [1, 3) for cosh.
//     sinh for k = 0 (x < L < 1), where e^r - e^-r cancels: its series
//     x + x^3/3! + ..., with s = x^2 truncated (< 1 ulp below) and T_i =
//     floor(floor(T_(i-1) s) / (2i (2i + 1))), T_0 = x; as above e_i <
//     (e_(i-1) + 2) / 6 + 1 < 2, and the first T_m = 0 leaves a tail
//     below 1.06 t_m < 3 ulps: 2 N + 3 ulps, the result R 2^-F.
//     tanh = sinh / cosh: for k >= 1 the quotient of the two V above
//     (both scaled by 2^(k-1)); for k = 0, 2 sinh(x) from the series
//     (its count doubled) over E + 1/E = 2 cosh(x).  For a quotient
//     a' / b' of approximations of a / b (a < b, b and b' >= 1):
//     a'/b' - a/b = (a' - a)/b' + (a/b)(b - b')/b', at most the sum of
//     the two counts; the division adds < 1 ulp (counted 2).
//     tanh for x >= 32: 0 < 1 - tanh(x) = 2 / (e^2x + 1) < 2 e^-64 <
//     2^-91, within (1 - 2^-(p + 1), 1) for every precision p <= 64:
//     the rounding is 1, or 1 - 2^-p downward, without evaluation.
//   Storage: at most 11 numbers alive at once (the step's three, x, E,
//   tanh's numerator and denominator, combine's two and its division's
//   two; the exponential's three and its product's two come before).
//
//   Rounding: both ends are rounded to the result precision in the
//   requested direction (ties to even for nearest), once the lower end
//   has more than precision + 1 significant bits (tiny results may not at
//   the first steps, which then count as undecided).  Rounding is
//   monotonic, so when the two agree, that is the correctly rounded
//   result.  The values here are transcendental except at x = 0 (asinh,
//   atanh, sinh, cosh, tanh) and x = 1 (acosh), which the callers handle
//   (Lindemann-Weierstrass: log of an algebraic number other than 1 is
//   transcendental, and so are these values for every rational x but
//   those; e^x is transcendental for algebraic x != 0, and sinh, cosh or
//   tanh of x algebraic would make e^x a root of a quadratic with
//   algebraic coefficients), so the exact value is never a rounding
//   boundary and a precise enough enclosure always decides.
//
//   Precision: F = 128 first, then doubling (256, 512, 1024, 2048, ...)
//   until both ends round alike.  At 128 bits the enclosure's relative
//   width is below 2^-90 for every argument the double functions pass
//   here (their results exceed 2^-27, and B < 2^9), so a result is
//   undecided only when the exact value lies within 2^-90 of a rounding
//   boundary, and at 256 bits within 2^-218; the hard cases found here
//   (tests/cr) come as close as 2^-107.  For sinh, cosh and tanh the count
//   stays below 2^18 (2 c k < 2^17 for x < 2^15, the series' terms below
//   F); their results of x >= 2^-64 exceed 2^-65, so that the first step
//   holds 63 of their bits or more, and the steps go on until the lower
//   end holds enough.  B grows only linearly in F (the
//   series have fewer than F terms, c <= 2), so the enclosure's width goes to
//   zero as F doubles, and since the exact value is not a boundary, some
//   step decides: correct rounding rests on the error counts above and on
//   the transcendence of the values, with no bound on the precision
//   needed.
//
//   Storage: each step's numbers (at most 13 alive at once, of n + 1
//   limbs at most) come from a workspace: a buffer on the stack up to
//   1024 bits, from malloc beyond, freed when the step ends; nothing is
//   shared between calls.  When a step's storage cannot be had (malloc
//   fails, which takes memory exhaustion, or the step would pass 2^29
//   fraction bits, where bit positions would overflow an int and a
//   single step would take weeks), the rounding of the last step's R is
//   returned: the only case in which the result may not be correctly
//   rounded.
//
// Special cases: none here; the callers pass positive arguments within the
// domain, away from the exact cases (and sinh and cosh arguments below
// their overflow thresholds in their format, under 2^15).
#include "accurate.hpp"

#include "rounding.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace invhyp::cr::detail {
namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// The steps: F = 128 first (3 limbs), then doubling (n := 2 n - 1 limbs).
// Up to the table's 1024 bits (17 limbs) the constants come from the
// table and the numbers live on the stack.
constexpr int first_limbs = 3;
constexpr int table_limbs = fixed_table_limbs + 1;

// A nonnegative fixed-point number of n limbs, least significant first:
// w[n - 1] is the integer part, w[0] to w[n - 2] the fraction.  It is a
// view of limbs held by a workspace (below); every operation writes its
// result into a number given to it.  Integers of n + 1 limbs (the
// remainders of division and square root) use the same type.
struct fixed {
    u64* w;
    int n;
};

// The limbs of one step's numbers, room for workspace_numbers numbers of
// n + 1 limbs (the deepest use holds 13: the step's three, evaluate's
// two, six in the series of log_of_mantissa and its product's two): on
// the stack up to the table's precision, from malloc beyond, freed with
// the workspace.  Numbers are taken in stack order: a scratch scope
// (below) gives back what was taken within it.
constexpr int workspace_numbers = 16;

// The largest limb count whose bit positions (up to 128 n) fit in an int.
constexpr int largest_limbs = (1 << 24);

class workspace {
public:
    explicit workspace(int n) : capacity_(static_cast<std::size_t>(workspace_numbers) * static_cast<std::size_t>(n + 1))
    {
        if (n <= table_limbs)
            limbs_ = local_;
        else if (n <= largest_limbs)
            limbs_ = static_cast<u64*>(std::malloc(capacity_ * sizeof(u64)));
    }
    workspace(const workspace&) = delete;
    workspace& operator=(const workspace&) = delete;
    ~workspace()
    {
        if (limbs_ != local_) std::free(limbs_);
    }

    // False when the storage could not be had.
    bool ready() const { return limbs_ != nullptr; }

    // A number of n limbs, zero.
    fixed take(int n)
    {
        const auto size = static_cast<std::size_t>(n);
        if (size > capacity_ - used_) __builtin_trap();  // more than the count above: a defect here
        fixed r{limbs_ + used_, n};
        used_ += size;
        for (int i = 0; i < n; ++i) r.w[i] = 0;
        return r;
    }

private:
    friend class scratch;
    u64 local_[workspace_numbers * (table_limbs + 1)];
    u64* limbs_ = nullptr;
    std::size_t capacity_;
    std::size_t used_ = 0;
};

// Numbers taken for the duration of a scope.
class scratch {
public:
    explicit scratch(workspace& ws) : ws_(ws), mark_(ws.used_) {}
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    ~scratch() { ws_.used_ = mark_; }
    fixed take(int n) { return ws_.take(n); }

private:
    workspace& ws_;
    std::size_t mark_;
};

int fraction_bits(const fixed& a) { return 64 * (a.n - 1); }

void clear(const fixed& r)
{
    for (int i = 0; i < r.n; ++i) r.w[i] = 0;
}

// r = a, of the same length.
void copy(const fixed& r, const fixed& a)
{
    for (int i = 0; i < r.n; ++i) r.w[i] = a.w[i];
}

// r = a, for r longer than a (its further limbs cleared).
void widen(const fixed& r, const fixed& a)
{
    for (int i = 0; i < r.n; ++i) r.w[i] = i < a.n ? a.w[i] : 0;
}

// r = v 2^shift, truncated (v 2^shift < 2^64).  Exact when v's lowest set
// bit lands at or above 2^-F.
void set_scaled(const fixed& r, u64 v, int shift)
{
    clear(r);
    const int position = shift + fraction_bits(r);  // of v's bit 0
    if (position >= 0) {
        const int limb = position / 64;
        const int offset = position % 64;
        r.w[limb] = v << offset;
        if (offset != 0 && limb + 1 < r.n) r.w[limb + 1] = v >> (64 - offset);
    } else if (position > -64) {
        r.w[0] = v >> -position;
    }
}

bool is_zero(const fixed& a)
{
    for (int i = 0; i < a.n; ++i)
        if (a.w[i] != 0) return false;
    return true;
}

int compare(const fixed& a, const fixed& b)
{
    for (int i = a.n - 1; i >= 0; --i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// The operations below allow r to be one of their operands, except where
// they say otherwise.

// r = a + b (below 2^64).
void add(const fixed& r, const fixed& a, const fixed& b)
{
    u64 carry = 0;
    for (int i = 0; i < r.n; ++i) {
        const u128 s = u128{a.w[i]} + b.w[i] + carry;
        r.w[i] = static_cast<u64>(s);
        carry = static_cast<u64>(s >> 64);
    }
}

// a += b, for b of no more limbs than a (the further ones zero).
void add_shorter(const fixed& a, const fixed& b)
{
    u64 carry = 0;
    for (int i = 0; i < a.n && (i < b.n || carry != 0); ++i) {
        const u128 s = u128{a.w[i]} + (i < b.n ? b.w[i] : 0) + carry;
        a.w[i] = static_cast<u64>(s);
        carry = static_cast<u64>(s >> 64);
    }
}

// r = a - b, for a >= b.
void subtract(const fixed& r, const fixed& a, const fixed& b)
{
    u64 borrow = 0;
    for (int i = 0; i < r.n; ++i) {
        const u64 d = a.w[i] - b.w[i];
        const u64 next_borrow = (a.w[i] < b.w[i]) | (d < borrow);
        r.w[i] = d - borrow;
        borrow = next_borrow;
    }
}

// r = a 2^-s, truncated.
void shift_right(const fixed& r, const fixed& a, int s)
{
    const int limbs = s / 64;
    const int bits = s % 64;
    for (int i = 0; i < r.n; ++i) {
        u64 v = 0;
        if (i + limbs < a.n) {
            v = a.w[i + limbs] >> bits;
            if (bits != 0 && i + limbs + 1 < a.n) v |= a.w[i + limbs + 1] << (64 - bits);
        }
        r.w[i] = v;
    }
}

// r = a 2^s (below 2^64), exact.
void shift_left(const fixed& r, const fixed& a, int s)
{
    const int limbs = s / 64;
    const int bits = s % 64;
    for (int i = r.n - 1; i >= 0; --i) {
        u64 v = 0;
        if (i - limbs >= 0) {
            v = a.w[i - limbs] << bits;
            if (bits != 0 && i - limbs - 1 >= 0) v |= a.w[i - limbs - 1] >> (64 - bits);
        }
        r.w[i] = v;
    }
}

// a = a 2^count + low_bits, count 1 or 2, for an a with room at the top.
void shift_in(const fixed& a, unsigned count, u64 low_bits)
{
    for (int i = a.n - 1; i > 0; --i) a.w[i] = (a.w[i] << count) | (a.w[i - 1] >> (64 - count));
    a.w[0] = (a.w[0] << count) | low_bits;
}

// r = a b truncated (below 2^64): the schoolbook product without its low
// n - 1 limbs.
void multiply(const fixed& r, const fixed& a, const fixed& b, workspace& ws)
{
    const int n = r.n;
    scratch s(ws);
    const fixed product = s.take(2 * n);
    for (int i = 0; i < n; ++i) {
        u64 carry = 0;
        for (int j = 0; j < n; ++j) {
            const u128 t = u128{a.w[i]} * b.w[j] + product.w[i + j] + carry;
            product.w[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        product.w[i + n] = carry;
    }
    for (int i = 0; i < n; ++i) r.w[i] = product.w[i + n - 1];
}

// r = a k, exact (below 2^64).
void multiply_small(const fixed& r, const fixed& a, u64 k)
{
    u64 carry = 0;
    for (int i = 0; i < r.n; ++i) {
        const u128 t = u128{a.w[i]} * k + carry;
        r.w[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
}

// r = a / k, truncated.
void divide_small(const fixed& r, const fixed& a, u64 k)
{
    u64 remainder = 0;
    for (int i = r.n - 1; i >= 0; --i) {
        const u128 t = (u128{remainder} << 64) | a.w[i];
        r.w[i] = static_cast<u64>(t / k);
        remainder = static_cast<u64>(t % k);
    }
}

// Bit i of a (as an integer of 64 n bits).
bool bit(const fixed& a, int i) { return (a.w[i / 64] >> (i % 64)) & 1; }
void set_bit(const fixed& a, int i) { a.w[i / 64] |= u64{1} << (i % 64); }

// q = floor(a / b) in the fixed-point format, for 0 < b and a < 2 b: the
// quotient's integer bit, then F fraction bits by restoring division.  q
// is neither a nor b.
void divide(const fixed& q, const fixed& a, const fixed& b, workspace& ws)
{
    const int n = q.n;
    const int f_bits = fraction_bits(q);
    scratch s(ws);
    const fixed remainder = s.take(n + 1);
    const fixed divisor = s.take(n + 1);
    widen(remainder, a);
    widen(divisor, b);
    clear(q);
    if (compare(remainder, divisor) >= 0) {
        subtract(remainder, remainder, divisor);
        set_bit(q, f_bits);
    }
    for (int i = f_bits - 1; i >= 0; --i) {
        shift_in(remainder, 1, 0);
        if (compare(remainder, divisor) >= 0) {
            subtract(remainder, remainder, divisor);
            set_bit(q, i);
        }
    }
}

// r = floor(sqrt(a)) in the fixed-point format: the integer square root of
// a 2^F, two bits of the radicand at a time (the root and the remainder
// a 2^F - root^2 so far; the root grows by a bit when the remainder covers
// 4 root + 1).  r is not a.
void square_root(const fixed& r, const fixed& a, workspace& ws)
{
    const int n = r.n;
    const int f_bits = fraction_bits(r);
    // The radicand a 2^F has 64 n + F bits, (64 n + F) / 2 pairs; the root
    // fits in n limbs.
    const int pairs = (64 * n + f_bits) / 2;
    const auto radicand_bit = [&](int i) { return i >= f_bits && bit(a, i - f_bits); };
    int top = pairs - 1;
    while (top >= 0 && !radicand_bit(2 * top + 1) && !radicand_bit(2 * top)) --top;
    scratch s(ws);
    const fixed remainder = s.take(n + 1);
    const fixed root = s.take(n + 1);
    const fixed trial = s.take(n + 1);
    for (int k = top; k >= 0; --k) {
        const u64 two_bits = (u64{radicand_bit(2 * k + 1)} << 1) | u64{radicand_bit(2 * k)};
        shift_in(remainder, 2, two_bits);
        copy(trial, root);
        shift_in(trial, 2, 1);  // 4 root + 1
        if (compare(remainder, trial) >= 0) {
            subtract(remainder, remainder, trial);
            shift_in(root, 1, 1);
        } else {
            shift_in(root, 1, 0);
        }
    }
    for (int i = 0; i < n; ++i) r.w[i] = root.w[i];
}

// log(2) for j = 0, L_j = -log(1 - 2^-j) for j = 1 to 64, summed at the
// precision of r plus a guard limb and truncated to r: L_j as the sum of
// 2^-jk / k over the k with jk <= F + 64, log(2) as L_1 (see the Method).
// Returns the error count in ulps: the result is below the constant by
// less than 2 ulps.
u64 summed_log_constant(const fixed& r, int j, workspace& ws)
{
    const int step = j == 0 ? 1 : j;
    scratch s(ws);
    const fixed sum = s.take(r.n + 1);
    const fixed term_limbs = s.take(r.n + 1);
    const int g_bits = fraction_bits(sum);
    for (int k = 1; k <= g_bits / step; ++k) {
        // 2^-jk, exact, then over k: only the limbs up to 2^-jk's hold
        // anything, so the term is worked on those alone.
        const int position = g_bits - step * k;  // of 2^-jk, as a bit of the integer sum 2^G
        const fixed term{term_limbs.w, position / 64 + 1};
        clear(term);
        set_bit(term, position);
        divide_small(term, term, static_cast<u64>(k));
        add_shorter(sum, term);
    }
    for (int i = 0; i < r.n; ++i) r.w[i] = sum.w[i + 1];  // without the guard limb
    return 2;
}

// The same constant truncated to F bits, with its error count: from the
// generated table up to 1024 bits (< 1 ulp), else summed.
u64 log_constant(const fixed& r, int j, workspace& ws)
{
    if (r.n > table_limbs) return summed_log_constant(r, j, ws);
    const u64* limbs = j == 0 ? ln2_fixed : log_factor_fixed[j - 1];
    clear(r);
    const int dropped = fixed_table_limbs - (r.n - 1);  // the table's limbs below 2^-F
    for (int i = dropped; i < fixed_table_limbs; ++i) r.w[i - dropped] = limbs[i];
    return 1;
}

// r = w - (w >> j), truncated: w (1 - 2^-j) rounded up by less than an ulp.
void shift_subtract(const fixed& r, const fixed& w, int j)
{
    const int n = w.n;
    const int limbs = j / 64;
    const int bits = j % 64;
    u64 borrow = 0;
    for (int i = 0; i < n; ++i) {
        u64 shifted = 0;
        if (i + limbs < n) {
            shifted = w.w[i + limbs] >> bits;
            if (bits != 0 && i + limbs + 1 < n) shifted |= w.w[i + limbs + 1] << (64 - bits);
        }
        const u64 d = w.w[i] - shifted;
        const u64 next_borrow = (w.w[i] < shifted) | (d < borrow);
        r.w[i] = d - borrow;
        borrow = next_borrow;
    }
}

// r = log(m) for 1 <= m < 2 (see the Method); adds its error in ulps to
// error.  r is not m.
void log_of_mantissa(const fixed& r, const fixed& m, u64& error, workspace& ws)
{
    const int n = m.n;
    scratch s(ws);
    fixed w = s.take(n);
    fixed candidate = s.take(n);
    const fixed factor = s.take(n);
    copy(w, m);
    clear(r);  // the sum of the L_j
    for (int j = 1; j <= log_factor_count; ++j) {
        u64 factor_error = 0;  // nonzero once L_j is in factor
        for (;;) {
            // w (1 - 2^-j) >= 1 needs w - 1 >= 2^-j: skip at once when the
            // top fraction limb shows w - 1 < 2^-j.
            if (j < 64 && (w.w[n - 2] >> (64 - j)) == 0) break;
            shift_subtract(candidate, w, j);
            if (candidate.w[n - 1] == 0) break;  // below 1
            std::swap(w, candidate);
            if (factor_error == 0) factor_error = log_constant(factor, j, ws);
            add(r, r, factor);
            error += 1 + factor_error;  // w's truncation and L_j's
        }
    }
    const fixed d = w;
    d.w[n - 1] = 0;  // w - 1
    const fixed series = s.take(n);
    const fixed power = s.take(n);
    const fixed term = s.take(n);
    copy(series, d);
    copy(power, d);
    u64 terms = 1;
    for (u64 k = 2;; ++k) {
        multiply(power, power, d, ws);
        if (is_zero(power)) break;
        divide_small(term, power, k);
        if (k % 2 == 0)
            subtract(series, series, term);
        else
            add(series, series, term);
        ++terms;
    }
    error += 2 * terms + 2;
    add(r, r, series);
}

// x = f 2^e, f in [1, 2).
struct normalised {
    u64 significand;  // f 2^63
    int e;
};

// Brings v (in [1, 8)) to [1, 2): adds the shift to E and the truncation
// to the error (the earlier error shrinks with the shift).
void to_mantissa(const fixed& v, int& big_e, u64& error)
{
    const int n = v.n;
    const int shift = v.w[n - 1] >= 4 ? 2 : v.w[n - 1] >= 2 ? 1 : 0;
    if (shift == 0) return;
    shift_right(v, v, shift);
    big_e += shift;
    error = (error >> shift) + 2;  // the earlier error over 2^shift (rounded up), plus the truncation
}

// The mantissa m (into m) and exponent E of the argument of the logarithm
// (see the Method), with m's error in ulps.
struct reduced {
    int big_e;
    u64 error;
};

reduced reduce(function f, normalised x, const fixed& m, workspace& ws)
{
    const int n = m.n;
    const int f_bits = fraction_bits(m);
    scratch s(ws);
    const fixed fx = s.take(n);
    set_scaled(fx, x.significand, -63);  // f, exact
    const fixed g = s.take(n);
    const fixed root = s.take(n);
    const fixed t = s.take(n);
    int big_e = 0;
    u64 error = 0;
    switch (f) {
    case function::asinh:
        if (x.e >= 1) {
            multiply(g, fx, fx, ws);  // exact: 126 fraction bits
            if (2 * x.e <= f_bits) {
                set_scaled(t, 1, -2 * x.e);
                add(g, g, t);
            }
            square_root(root, g, ws);
            add(m, fx, root);  // f + sqrt(f^2 + 4^-e): < 2 ulps
            error = 2;
            big_e = x.e;
        } else {
            set_scaled(t, x.significand, x.e - 63);  // x, exact: x >= 2^-64
            multiply(g, t, t, ws);
            g.w[n - 1] += 1;  // 1 + x^2: < 1 ulp
            square_root(root, g, ws);
            add(m, t, root);  // < 1 + 1/2 ulps
            error = 2;
        }
        break;
    case function::acosh:
        if (x.e >= 1) {
            multiply(g, fx, fx, ws);  // exact
            if (2 * x.e <= f_bits) {
                set_scaled(t, 1, -2 * x.e);
                subtract(g, g, t);
            }
            square_root(root, g, ws);
            add(m, fx, root);  // < 1 + 0.58 ulps
            error = 2;
            big_e = x.e;
        } else {
            copy(t, fx);
            t.w[n - 1] -= 1;  // x - 1, exact
            copy(root, fx);
            root.w[n - 1] += 1;         // x + 1
            multiply(g, t, root, ws);  // exact: 126 fraction bits
            square_root(root, g, ws);
            add(m, fx, root);  // < 1 ulp
            error = 1;
        }
        break;
    case function::atanh: {
        const fixed numerator = t;
        set_scaled(numerator, x.significand, x.e - 63);  // x, exact
        const fixed d = g;
        set_scaled(d, 1, 0);
        subtract(d, d, numerator);  // 1 - x, in (0, 1), exact
        numerator.w[n - 1] += 1;    // 1 + x
        int top = n - 2;
        while (d.w[top] == 0) --top;
        const int highest = 64 * top + 63 - std::countl_zero(d.w[top]);  // d's leading bit
        const int k = f_bits - highest;                                 // d 2^k in [1, 2)
        shift_left(d, d, k);                                            // exact
        if (compare(numerator, d) >= 0) {
            divide(m, numerator, d, ws);
            big_e = k;
        } else {
            shift_left(numerator, numerator, 1);
            divide(m, numerator, d, ws);
            big_e = k - 1;
        }
        error = 1;
        break;
    }
    case function::sinh:
    case function::cosh:
    case function::tanh: __builtin_trap();  // not logarithms: evaluate_forward takes them, a defect here
    }
    to_mantissa(m, big_e, error);
    return {big_e, error};
}

// The result of an evaluation: the value is within `error` ulps of R (in
// the step's fixed-point number), and the function's value is
// R 2^(scale - F).
struct evaluation {
    u64 error;
    int scale;
};

bool is_forward(function f) { return f == function::sinh || f == function::cosh || f == function::tanh; }

// The logarithmic functions: R (into value) and the error count B; the
// result is R 2^-F, R 2^-(F + 1) for atanh.
evaluation evaluate_logarithm(function f, normalised x, const fixed& value, workspace& ws)
{
    const int n = value.n;
    scratch s(ws);
    const fixed m = s.take(n);
    const reduced z = reduce(f, x, m, ws);
    u64 error = z.error + 1;  // m's error, scaled by 1/m <= 1, plus its share of the second order
    const fixed e_log2 = s.take(n);
    if (z.big_e != 0) {
        const u64 ln2_error = log_constant(e_log2, 0, ws);
        multiply_small(e_log2, e_log2, static_cast<u64>(z.big_e));
        error += ln2_error * static_cast<u64>(z.big_e);
    }
    log_of_mantissa(value, m, error, ws);
    add(value, value, e_log2);
    return {error, f == function::atanh ? -1 : 0};
}

// e^x = 2^k E for x in the format (exact) with 0 <= x < 2^15: E (into e,
// in [1, 2)) within the returned count of ulps of e^r, r = x - k log(2),
// and k.  See the Method: r' = x - k L in [0, L) (L = log(2) truncated),
// then the Taylor series of e^r'.  e is not x.
struct exponent_and_error {
    u64 k;
    u64 error;
};

exponent_and_error exponential(const fixed& e, const fixed& x, workspace& ws)
{
    const int n = e.n;
    scratch s(ws);
    const fixed ln2 = s.take(n);
    const fixed r = s.take(n);
    const fixed term = s.take(n);
    const u64 c = log_constant(ln2, 0, ws);
    // k = floor(x / L): a first guess from x's two top limbs, then moved
    // by one until 0 <= x - k L < L.
    const double x_top = static_cast<double>(x.w[n - 1]) + static_cast<double>(x.w[n - 2]) * 0x1p-64;
    const double k_guess = x_top * 0x1.71547652b82fep0;  // x / log(2), to a few ulps
    auto k = static_cast<u64>(k_guess);
    for (;;) {
        multiply_small(term, ln2, k);  // k L, exact
        if (compare(term, x) > 0) {
            --k;
            continue;
        }
        subtract(r, x, term);
        if (compare(r, ln2) >= 0) {
            ++k;
            continue;
        }
        break;
    }
    // E = 1 + r' + sum of T_i, T_i = floor(floor(T_(i-1) r') / i).
    set_scaled(e, 1, 0);
    add(e, e, r);
    copy(term, r);
    u64 terms = 0;
    for (u64 i = 2;; ++i) {
        multiply(term, term, r, ws);
        divide_small(term, term, i);
        if (is_zero(term)) break;
        add(e, e, term);
        ++terms;
    }
    return {k, 2 * terms + 3 + 2 * c * k};
}

// sinh(x) for x in the format (exact) with 0 < x < 1, by its series
// x + x^3/3! + x^5/5! + ... (into r); returns the count of ulps by which
// it lies below.  r is not x.
u64 sinh_series(const fixed& r, const fixed& x, workspace& ws)
{
    const int n = r.n;
    scratch s(ws);
    const fixed square = s.take(n);
    const fixed term = s.take(n);
    multiply(square, x, x, ws);  // < 1 ulp below x^2
    copy(r, x);
    copy(term, x);
    u64 terms = 0;
    for (u64 i = 1;; ++i) {
        multiply(term, term, square, ws);
        divide_small(term, term, (2 * i) * (2 * i + 1));
        if (is_zero(term)) break;
        add(r, r, term);
        ++terms;
    }
    return 2 * terms + 3;
}

// v = E + 2^-2k / E (cosh) or E - 2^-2k / E (sinh, for k >= 1), so that
// cosh or sinh of x is 2^(k - 1) v, with E's error count z.error; returns
// v's.  v is not e.
u64 combine(const fixed& v, const fixed& e, exponent_and_error z, bool subtract_it, workspace& ws)
{
    const int n = v.n;
    scratch s(ws);
    const fixed one = s.take(n);
    const fixed inverse = s.take(n);
    set_scaled(one, 1, 0);
    divide(inverse, one, e, ws);  // within e_E + 2 ulps of e^-r (see the Method)
    u64 inverse_error = z.error + 2;
    if (z.k != 0) {
        // Over 4^k (<= 1/4): the shift truncates (< 1 ulp), the earlier
        // error a quarter or less, rounded up (+ 1).
        const u64 shift = 2 * z.k;
        if (shift >= static_cast<u64>(64 * n))
            clear(inverse);
        else
            shift_right(inverse, inverse, static_cast<int>(shift));
        inverse_error = (inverse_error >> 2) + 2;
    }
    if (subtract_it)
        subtract(v, e, inverse);
    else
        add(v, e, inverse);
    return z.error + inverse_error;
}

// sinh, cosh and tanh of x (in the format, 2^-64 <= x < 2^15; tanh's
// arguments below 32, the larger ones being decided without evaluation).
evaluation evaluate_forward(function f, normalised x, const fixed& value, workspace& ws)
{
    const int n = value.n;
    if (x.e >= 15) __builtin_trap();  // beyond the engine's domain (k would pass 2^16): a defect of the caller
    scratch s(ws);
    const fixed fx = s.take(n);
    set_scaled(fx, x.significand, x.e - 63);  // x, exact (2^-64 <= x < 2^15)
    const fixed e = s.take(n);
    const exponent_and_error z = exponential(e, fx, ws);
    const int k = static_cast<int>(z.k);
    switch (f) {
    case function::sinh:
        if (k == 0) return {sinh_series(value, fx, ws), 0};  // x < log(2): the series, free of cancellation
        return {combine(value, e, z, true, ws), k - 1};
    case function::cosh: return {combine(value, e, z, false, ws), k - 1};
    case function::tanh: {
        // sinh / cosh, both as 2^(k - 1) times a number: their quotient.
        const fixed numerator = s.take(n);
        const fixed denominator = s.take(n);
        const u64 denominator_error = combine(denominator, e, z, false, ws);  // >= 1 (>= 2 for k = 0)
        u64 numerator_error = 0;
        if (k == 0) {
            // sinh(x) from the series, 2 sinh(x) against 2 cosh(x).
            numerator_error = 2 * sinh_series(numerator, fx, ws);
            shift_left(numerator, numerator, 1);
        } else {
            numerator_error = combine(numerator, e, z, true, ws);
        }
        // q = a / b with a < b, b >= 1: a's error moves q by at most as
        // much, b's by q (< 1) times as much, the division truncates.
        divide(value, numerator, denominator, ws);
        return {numerator_error + denominator_error + 2, 0};
    }
    case function::asinh:
    case function::acosh:
    case function::atanh: break;
    }
    __builtin_trap();  // the logarithmic functions go to evaluate_logarithm: a defect here
}

// R (into value), its error count and scale.
evaluation evaluate(function f, normalised x, const fixed& value, workspace& ws)
{
    return is_forward(f) ? evaluate_forward(f, x, value, ws) : evaluate_logarithm(f, x, value, ws);
}

// The number of significant bits of a (0 for a = 0).
int significant_bits(const fixed& a)
{
    int top = a.n - 1;
    while (top >= 0 && a.w[top] == 0) --top;
    return top < 0 ? 0 : 64 * top + 64 - std::countl_zero(a.w[top]);
}

// tanh(x) for x >= 2^tanh_one_exponent = 32 lies in (1 - 2 e^-64, 1),
// (1 - 2^-91, 1): above the midpoint 1 - 2^-(p + 1) between 1 and the
// value below it for every precision p <= 64, and never 1 itself (see the
// Method).
constexpr int tanh_one_exponent = 5;

// The rounding of a value in (1 - 2^-(precision + 1), 1) to `precision`
// bits in direction d: 1, or 1 - 2^-precision downward.
binary_value just_below_one(int precision, direction d)
{
    if (d == direction::down) {
        const u64 largest = precision == 64 ? ~u64{0} : (u64{1} << precision) - 1;
        return {largest, -precision};
    }
    return {u64{1} << (precision - 1), 1 - precision};
}

// x rounded to `precision` bits in direction d, x 2^scale being the value
// (x > 0, with more than precision + 1 significant bits).
binary_value round_fixed(const fixed& x, int scale, int precision, direction d)
{
    int top = x.n - 1;
    while (x.w[top] == 0) --top;
    const int length = 64 * top + 64 - std::countl_zero(x.w[top]);  // bits
    const int low = length - precision;                               // bits below the result
    u64 significand = 0;
    for (int i = length - 1; i >= low; --i) significand = (significand << 1) | u64{bit(x, i)};
    const bool half = bit(x, low - 1);
    bool below_half = false;
    for (int i = 0; i < low - 1 && !below_half; ++i) below_half = bit(x, i);
    bool up = false;
    switch (d) {
    case direction::to_nearest: up = half && (below_half || (significand & 1) != 0); break;
    case direction::up: up = half || below_half; break;
    case direction::down: up = false; break;
    }
    int exponent = low + scale;
    if (up) {
        const u64 largest = precision == 64 ? ~u64{0} : (u64{1} << precision) - 1;
        if (significand == largest) {
            significand = u64{1} << (precision - 1);
            exponent += 1;
        } else {
            significand += 1;
        }
    }
    return {significand, exponent};
}

}  // namespace

binary_value accurate_value_from(function f, binary_value x, int precision, direction d, int limbs)
{
    const int leading = std::countl_zero(x.significand);
    const normalised nx{x.significand << leading, x.exponent + 63 - leading};
    if (f == function::tanh && nx.e >= tanh_one_exponent) return just_below_one(precision, d);
    binary_value result{0, 0};  // no step yet
    for (int n = limbs;; n = 2 * n - 1) {
        workspace ws(n);
        if (!ws.ready()) return result;  // memory exhausted: the last step's rounding
        const fixed value = ws.take(n);
        const fixed bound = ws.take(n);
        const fixed end = ws.take(n);
        const evaluation v = evaluate(f, nx, value, ws);
        set_scaled(bound, v.error, -fraction_bits(value));
        const int scale = v.scale - fraction_bits(value);
        // The ends are rounded once the lower one holds more than
        // precision + 1 bits (tiny results may not, at the first steps).
        if (compare(value, bound) <= 0) continue;
        subtract(end, value, bound);
        if (significant_bits(end) <= precision + 1) continue;
        const binary_value low = round_fixed(end, scale, precision, d);
        add(end, value, bound);
        const binary_value high = round_fixed(end, scale, precision, d);
        if (low.significand == high.significand && low.exponent == high.exponent) return low;
        result = round_fixed(value, scale, precision, d);
    }
}

binary_value accurate_value(function f, binary_value x, int precision, direction d)
{
    return accurate_value_from(f, x, precision, d, first_limbs);
}

std::uint64_t accurate_summed_constant(int j, int limbs, std::uint64_t* out)
{
    workspace ws(limbs);
    if (!ws.ready()) return 0;
    const fixed r = ws.take(limbs);
    const u64 error = summed_log_constant(r, j, ws);
    for (int i = 0; i < limbs; ++i) out[i] = r.w[i];
    return error;
}

double accurate_double(function f, double x, rounding m)
{
    constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    // The result's sign: x's, but cosh is even.
    const bool negative = (bits & sign_bit) != 0 && f != function::cosh;
    const std::uint64_t magnitude = bits & ~sign_bit;
    // x is normal here (|x| >= 2^-30).
    const binary_value a{(magnitude & fraction_mask) | (fraction_mask + 1), static_cast<int>(magnitude >> 52) - 1075};
    const binary_value r = accurate_value(f, a, 53, direction_of(m, negative));
    // A normal double: the results exceed 2^-31, and the callers of sinh
    // and cosh send only arguments whose results are finite.
    const std::uint64_t result_bits =
        (static_cast<std::uint64_t>(r.exponent + 52 + 1023) << 52) | (r.significand & fraction_mask);
    return std::bit_cast<double>(result_bits | (negative ? sign_bit : 0));
}

}  // namespace invhyp::cr::detail
