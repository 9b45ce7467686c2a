// The vector steps' arithmetic: doubles side by side in one register
// ("lanes") and the operations the steps (log_lanes.hpp, asinh_lanes.hpp,
// ...) use on them, with one interface for each instruction set:
// avx512_lanes (AVX-512F, eight lanes) and avx2_lanes (AVX2, four), and
// paired_lanes, two registers of either taken as one.
//
// This header is included only by the translation units compiled for
// that instruction set (array_avx512.cpp, array_avx2.cpp).  Everything
// they define has internal linkage, and they call no inline function of
// another header at run time, so that no code compiled for the wider
// instruction set can be shared with (and run by) code compiled for the
// plain processor.
//
// Rounding and exceptions.  The AVX-512F lanes give every arithmetic
// operation its own rounding, to nearest, and suppress every exception
// (the instruction's embedded rounding): a vector step computes the same
// values and raises no flag whatever MXCSR holds, and its final addition
// can round in any mode asked (add_in).  The AVX2 lanes have no embedded
// rounding: their operations round in MXCSR's mode, which the caller
// makes sure is to nearest (array.cpp), and raise what IEEE 754 says, so
// the steps give every lane an argument that raises nothing but
// FE_INEXACT; their add_in rounds in M by the exact error of the sum
// (Fast2Sum), as sum_rounded does in rounding.hpp.
//
// Each operation is one IEEE operation per lane, rounded as said above;
// mul_add and mul_sub are fused (one rounding), and the bit operations
// act on the lanes' 64-bit patterns.
#pragma once

#include <invhyp/cr.hpp>

#include <immintrin.h>

#include <cstdint>

#define INVHYP_CR_LANES_INLINE [[gnu::always_inline]] inline
#define INVHYP_CR_LANES_LAMBDA_INLINE __attribute__((always_inline))

namespace invhyp::cr::detail {
namespace {

#if defined(__AVX512F__) && defined(__FMA__)
struct avx512_lanes {
    static constexpr int width = 8;
    // Whether the operations ignore MXCSR's rounding mode (see above).
    static constexpr bool own_rounding = true;
    using real = __m512d;
    using bits = __m512i;
    using mask = __mmask8;
    static constexpr int nearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

    INVHYP_CR_LANES_INLINE static real load(const double* p) { return _mm512_loadu_pd(p); }
    // The first count lanes from p, the others zero (nothing read beyond).
    INVHYP_CR_LANES_INLINE static real load_first(const double* p, int count)
    {
        return _mm512_maskz_loadu_pd(static_cast<mask>((1u << count) - 1), p);
    }
    INVHYP_CR_LANES_INLINE static void store(double* p, real v) { _mm512_storeu_pd(p, v); }
    INVHYP_CR_LANES_INLINE static void store_first(double* p, int count, real v)
    {
        _mm512_mask_storeu_pd(p, static_cast<mask>((1u << count) - 1), v);
    }
    INVHYP_CR_LANES_INLINE static real constant(double v) { return _mm512_set1_pd(v); }
    INVHYP_CR_LANES_INLINE static bits constant_bits(std::int64_t v) { return _mm512_set1_epi64(v); }

    INVHYP_CR_LANES_INLINE static real add(real a, real b) { return _mm512_add_round_pd(a, b, nearest); }
    INVHYP_CR_LANES_INLINE static real sub(real a, real b) { return _mm512_sub_round_pd(a, b, nearest); }
    INVHYP_CR_LANES_INLINE static real mul(real a, real b) { return _mm512_mul_round_pd(a, b, nearest); }
    INVHYP_CR_LANES_INLINE static real div(real a, real b) { return _mm512_div_round_pd(a, b, nearest); }
    INVHYP_CR_LANES_INLINE static real sqrt(real a) { return _mm512_sqrt_round_pd(a, nearest); }
    // a b + c and a b - c, rounded once.
    INVHYP_CR_LANES_INLINE static real mul_add(real a, real b, real c) { return _mm512_fmadd_round_pd(a, b, c, nearest); }
    INVHYP_CR_LANES_INLINE static real mul_sub(real a, real b, real c) { return _mm512_fmsub_round_pd(a, b, c, nearest); }
    // c - a b, rounded once (the value of mul_add(-a, b, c)).
    INVHYP_CR_LANES_INLINE static real negated_mul_add(real a, real b, real c)
    {
        return _mm512_fnmadd_round_pd(a, b, c, nearest);
    }
    INVHYP_CR_LANES_INLINE static real min(real a, real b) { return _mm512_min_round_pd(a, b, _MM_FROUND_NO_EXC); }
    INVHYP_CR_LANES_INLINE static real max(real a, real b) { return _mm512_max_round_pd(a, b, _MM_FROUND_NO_EXC); }
    INVHYP_CR_LANES_INLINE static mask equal(real a, real b)
    {
        return _mm512_cmp_round_pd_mask(a, b, _CMP_EQ_OQ, _MM_FROUND_NO_EXC);
    }
    // a + b rounded in the mode M.
    template <rounding M>
    INVHYP_CR_LANES_INLINE static real add_in(real a, real b)
    {
        if constexpr (M == rounding::to_nearest)
            return _mm512_add_round_pd(a, b, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        else if constexpr (M == rounding::upward)
            return _mm512_add_round_pd(a, b, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        else if constexpr (M == rounding::downward)
            return _mm512_add_round_pd(a, b, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        else
            return _mm512_add_round_pd(a, b, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }

    // if_set where m is set, if_clear elsewhere.
    INVHYP_CR_LANES_INLINE static real select(mask m, real if_set, real if_clear)
    {
        return _mm512_mask_blend_pd(m, if_clear, if_set);
    }
    INVHYP_CR_LANES_INLINE static bits select_bits(mask m, bits if_set, bits if_clear)
    {
        return _mm512_mask_blend_epi64(m, if_clear, if_set);
    }
    INVHYP_CR_LANES_INLINE static bits bits_of(real v) { return _mm512_castpd_si512(v); }
    INVHYP_CR_LANES_INLINE static real real_of(bits v) { return _mm512_castsi512_pd(v); }
    INVHYP_CR_LANES_INLINE static bits add_bits(bits a, bits b) { return _mm512_add_epi64(a, b); }
    INVHYP_CR_LANES_INLINE static bits sub_bits(bits a, bits b) { return _mm512_sub_epi64(a, b); }
    INVHYP_CR_LANES_INLINE static bits and_bits(bits a, bits b) { return _mm512_and_si512(a, b); }
    INVHYP_CR_LANES_INLINE static bits xor_bits(bits a, bits b) { return _mm512_xor_si512(a, b); }
    template <int n>
    INVHYP_CR_LANES_INLINE static bits shift_right(bits a)
    {
        return _mm512_srli_epi64(a, n);
    }
    template <int n>
    INVHYP_CR_LANES_INLINE static bits shift_left(bits a)
    {
        return _mm512_slli_epi64(a, n);
    }
    // a < b as signed 64-bit integers.
    INVHYP_CR_LANES_INLINE static mask less(bits a, bits b) { return _mm512_cmplt_epi64_mask(a, b); }
    // The first three columns of the rows index[k] of a table of rows of
    // four doubles, 32-byte aligned: one load a row, then a transposition
    // (a gather instruction a column costs more on the processors
    // measured here).
    INVHYP_CR_LANES_INLINE static void rows(const double* table, bits index, real& first, real& second, real& third)
    {
        const bits offset = _mm512_slli_epi64(index, 5);  // 32 bytes a row
        const __m128i i01 = _mm512_castsi512_si128(offset);
        const __m128i i23 = _mm512_extracti32x4_epi32(offset, 1);
        const __m128i i45 = _mm512_extracti32x4_epi32(offset, 2);
        const __m128i i67 = _mm512_extracti32x4_epi32(offset, 3);
        const char* rows_start = reinterpret_cast<const char*>(table);
        const auto row = [rows_start](std::int64_t at) INVHYP_CR_LANES_LAMBDA_INLINE {
            return _mm256_load_pd(reinterpret_cast<const double*>(rows_start + at));
        };
        const auto two_rows = [&row](__m128i at) INVHYP_CR_LANES_LAMBDA_INLINE {
            return _mm512_insertf64x4(_mm512_castpd256_pd512(row(_mm_cvtsi128_si64(at))), row(_mm_extract_epi64(at, 1)), 1);
        };
        // Rows k and k + 1 (a b c d): e01 = a0 b0 c0 d0 a1 b1 c1 d1, ...
        const real e01 = two_rows(i01);
        const real e23 = two_rows(i23);
        const real e45 = two_rows(i45);
        const real e67 = two_rows(i67);
        // low = a0 a2 c0 c2 a1 a3 c1 c3, high = b0 b2 d0 d2 b1 b3 d1 d3, and
        // the same for rows 4 to 7.
        const real low03 = _mm512_unpacklo_pd(e01, e23);
        const real low47 = _mm512_unpacklo_pd(e45, e67);
        const real high03 = _mm512_unpackhi_pd(e01, e23);
        const real high47 = _mm512_unpackhi_pd(e45, e67);
        const bits first_columns = _mm512_setr_epi64(0, 4, 1, 5, 8, 12, 9, 13);
        const bits third_columns = _mm512_setr_epi64(2, 6, 3, 7, 10, 14, 11, 15);
        first = _mm512_permutex2var_pd(low03, first_columns, low47);
        second = _mm512_permutex2var_pd(high03, first_columns, high47);
        third = _mm512_permutex2var_pd(low03, third_columns, low47);
    }

    INVHYP_CR_LANES_INLINE static mask no_lanes() { return 0; }
    INVHYP_CR_LANES_INLINE static mask both(mask a, mask b) { return static_cast<mask>(a & b); }
    INVHYP_CR_LANES_INLINE static mask either(mask a, mask b) { return static_cast<mask>(a | b); }
    INVHYP_CR_LANES_INLINE static mask but_not(mask a, mask b) { return static_cast<mask>(a & ~b); }
    // The lanes as bits of an integer, lane 0 the lowest.
    INVHYP_CR_LANES_INLINE static std::uint64_t lanes_of(mask m) { return m; }
    INVHYP_CR_LANES_INLINE static bool any(mask m) { return m != 0; }
};
#endif

#if defined(__AVX2__) && defined(__FMA__)
struct avx2_lanes {
    static constexpr int width = 4;
    static constexpr bool own_rounding = false;
    using real = __m256d;
    using bits = __m256i;
    using mask = __m256i;  // all ones in the lanes set

    INVHYP_CR_LANES_INLINE static mask first_lanes(int count)
    {
        return _mm256_cmpgt_epi64(_mm256_set1_epi64x(count), _mm256_setr_epi64x(0, 1, 2, 3));
    }
    INVHYP_CR_LANES_INLINE static real load(const double* p) { return _mm256_loadu_pd(p); }
    INVHYP_CR_LANES_INLINE static real load_first(const double* p, int count)
    {
        return _mm256_maskload_pd(p, first_lanes(count));
    }
    INVHYP_CR_LANES_INLINE static void store(double* p, real v) { _mm256_storeu_pd(p, v); }
    INVHYP_CR_LANES_INLINE static void store_first(double* p, int count, real v)
    {
        _mm256_maskstore_pd(p, first_lanes(count), v);
    }
    INVHYP_CR_LANES_INLINE static real constant(double v) { return _mm256_set1_pd(v); }
    INVHYP_CR_LANES_INLINE static bits constant_bits(std::int64_t v) { return _mm256_set1_epi64x(v); }

    INVHYP_CR_LANES_INLINE static real add(real a, real b) { return _mm256_add_pd(a, b); }
    INVHYP_CR_LANES_INLINE static real sub(real a, real b) { return _mm256_sub_pd(a, b); }
    INVHYP_CR_LANES_INLINE static real mul(real a, real b) { return _mm256_mul_pd(a, b); }
    INVHYP_CR_LANES_INLINE static real div(real a, real b) { return _mm256_div_pd(a, b); }
    INVHYP_CR_LANES_INLINE static real sqrt(real a) { return _mm256_sqrt_pd(a); }
    INVHYP_CR_LANES_INLINE static real mul_add(real a, real b, real c) { return _mm256_fmadd_pd(a, b, c); }
    INVHYP_CR_LANES_INLINE static real mul_sub(real a, real b, real c) { return _mm256_fmsub_pd(a, b, c); }
    INVHYP_CR_LANES_INLINE static real negated_mul_add(real a, real b, real c) { return _mm256_fnmadd_pd(a, b, c); }
    INVHYP_CR_LANES_INLINE static real min(real a, real b) { return _mm256_min_pd(a, b); }
    INVHYP_CR_LANES_INLINE static real max(real a, real b) { return _mm256_max_pd(a, b); }
    INVHYP_CR_LANES_INLINE static mask equal(real a, real b) { return _mm256_castpd_si256(_mm256_cmp_pd(a, b, _CMP_EQ_OQ)); }
    // a + b rounded in M, computed to nearest, for |b| < |a| and a sum
    // that is normal, finite and not zero (as every vector step's is):
    // s + e = a + b exactly (Fast2Sum), the exact sum lies beyond s in the
    // direction of e and less than an ulp from it, so its rounding in M
    // is s or s's neighbour on that side (rounding.hpp, sum_rounded).
    template <rounding M>
    INVHYP_CR_LANES_INLINE static real add_in(real a, real b)
    {
        const real s = add(a, b);
        if constexpr (M == rounding::to_nearest) {
            return s;
        } else {
            const real e = sub(b, sub(s, a));
            const real zero = _mm256_setzero_pd();
            const bits positive = _mm256_castpd_si256(_mm256_cmp_pd(s, zero, _CMP_GT_OQ));
            // Toward +inf (e > 0 moves s) or toward -inf (e < 0 moves it).
            bits toward_plus;
            if constexpr (M == rounding::upward)
                toward_plus = _mm256_set1_epi64x(-1);
            else if constexpr (M == rounding::downward)
                toward_plus = _mm256_setzero_si256();
            else
                toward_plus = _mm256_xor_si256(positive, _mm256_set1_epi64x(-1));
            const bits e_positive = _mm256_castpd_si256(_mm256_cmp_pd(e, zero, _CMP_GT_OQ));
            const bits e_negative = _mm256_castpd_si256(_mm256_cmp_pd(e, zero, _CMP_LT_OQ));
            const bits moves = _mm256_blendv_epi8(e_negative, e_positive, toward_plus);
            // One step up in the bits of a positive number is toward +inf,
            // in those of a negative one toward -inf: s's bits move by +1
            // where toward_plus equals positive, by -1 elsewhere, and only
            // where s moves.
            const bits up = _mm256_cmpeq_epi64(toward_plus, positive);
            const bits plus_or_minus_one = _mm256_or_si256(_mm256_and_si256(up, _mm256_set1_epi64x(1)),
                                                           _mm256_xor_si256(up, _mm256_set1_epi64x(-1)));
            const bits stepped = _mm256_add_epi64(_mm256_castpd_si256(s), _mm256_and_si256(moves, plus_or_minus_one));
            return _mm256_castsi256_pd(stepped);
        }
    }

    INVHYP_CR_LANES_INLINE static real select(mask m, real if_set, real if_clear)
    {
        return _mm256_blendv_pd(if_clear, if_set, _mm256_castsi256_pd(m));
    }
    INVHYP_CR_LANES_INLINE static bits select_bits(mask m, bits if_set, bits if_clear)
    {
        return _mm256_blendv_epi8(if_clear, if_set, m);
    }
    INVHYP_CR_LANES_INLINE static bits bits_of(real v) { return _mm256_castpd_si256(v); }
    INVHYP_CR_LANES_INLINE static real real_of(bits v) { return _mm256_castsi256_pd(v); }
    INVHYP_CR_LANES_INLINE static bits add_bits(bits a, bits b) { return _mm256_add_epi64(a, b); }
    INVHYP_CR_LANES_INLINE static bits sub_bits(bits a, bits b) { return _mm256_sub_epi64(a, b); }
    INVHYP_CR_LANES_INLINE static bits and_bits(bits a, bits b) { return _mm256_and_si256(a, b); }
    INVHYP_CR_LANES_INLINE static bits xor_bits(bits a, bits b) { return _mm256_xor_si256(a, b); }
    template <int n>
    INVHYP_CR_LANES_INLINE static bits shift_right(bits a)
    {
        return _mm256_srli_epi64(a, n);
    }
    template <int n>
    INVHYP_CR_LANES_INLINE static bits shift_left(bits a)
    {
        return _mm256_slli_epi64(a, n);
    }
    INVHYP_CR_LANES_INLINE static mask less(bits a, bits b) { return _mm256_cmpgt_epi64(b, a); }
    INVHYP_CR_LANES_INLINE static void rows(const double* table, bits index, real& first, real& second, real& third)
    {
        const bits offset = _mm256_slli_epi64(index, 5);  // 32 bytes a row
        const __m128i i01 = _mm256_castsi256_si128(offset);
        const __m128i i23 = _mm256_extracti128_si256(offset, 1);
        const char* rows_start = reinterpret_cast<const char*>(table);
        const auto row = [rows_start](std::int64_t at) INVHYP_CR_LANES_LAMBDA_INLINE {
            return _mm256_load_pd(reinterpret_cast<const double*>(rows_start + at));
        };
        const real e0 = row(_mm_cvtsi128_si64(i01));  // a0 b0 c0 d0
        const real e1 = row(_mm_extract_epi64(i01, 1));
        const real e2 = row(_mm_cvtsi128_si64(i23));
        const real e3 = row(_mm_extract_epi64(i23, 1));
        const real low01 = _mm256_unpacklo_pd(e0, e1);   // a0 a1 c0 c1
        const real low23 = _mm256_unpacklo_pd(e2, e3);   // a2 a3 c2 c3
        const real high01 = _mm256_unpackhi_pd(e0, e1);  // b0 b1 d0 d1
        const real high23 = _mm256_unpackhi_pd(e2, e3);  // b2 b3 d2 d3
        first = _mm256_permute2f128_pd(low01, low23, 0x20);
        second = _mm256_permute2f128_pd(high01, high23, 0x20);
        third = _mm256_permute2f128_pd(low01, low23, 0x31);
    }

    INVHYP_CR_LANES_INLINE static mask no_lanes() { return _mm256_setzero_si256(); }
    INVHYP_CR_LANES_INLINE static mask both(mask a, mask b) { return _mm256_and_si256(a, b); }
    INVHYP_CR_LANES_INLINE static mask either(mask a, mask b) { return _mm256_or_si256(a, b); }
    INVHYP_CR_LANES_INLINE static mask but_not(mask a, mask b) { return _mm256_andnot_si256(b, a); }
    INVHYP_CR_LANES_INLINE static std::uint64_t lanes_of(mask m)
    {
        return static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_castsi256_pd(m)));
    }
    INVHYP_CR_LANES_INLINE static bool any(mask m) { return _mm256_testz_si256(m, m) == 0; }
};
#endif


// Two sets of lanes L side by side, as one set of 2 L::width lanes: each
// operation is L's on both halves.  A vector step written once runs on
// pairs (and pairs of pairs), which lets the processor overlap independent
// parts of every chain: the steps are long chains of dependent operations
// (a quotient or a root, the table's loads), and one register's worth of
// them leaves most of the arithmetic units idle.  At most 64 lanes.
template <class L>
struct paired_lanes {
    static constexpr int width = 2 * L::width;
    static constexpr bool own_rounding = L::own_rounding;
    struct real {
        typename L::real low;  // lanes 0 to L::width - 1
        typename L::real high;
    };
    struct bits {
        typename L::bits low;
        typename L::bits high;
    };
    struct mask {
        typename L::mask low;
        typename L::mask high;
    };

    INVHYP_CR_LANES_INLINE static real load(const double* p) { return {L::load(p), L::load(p + L::width)}; }
    INVHYP_CR_LANES_INLINE static real load_first(const double* p, int count)
    {
        if (count <= L::width) return {L::load_first(p, count), L::constant(0.0)};
        return {L::load(p), L::load_first(p + L::width, count - L::width)};
    }
    INVHYP_CR_LANES_INLINE static void store(double* p, real v)
    {
        L::store(p, v.low);
        L::store(p + L::width, v.high);
    }
    INVHYP_CR_LANES_INLINE static void store_first(double* p, int count, real v)
    {
        if (count <= L::width) {
            L::store_first(p, count, v.low);
            return;
        }
        L::store(p, v.low);
        L::store_first(p + L::width, count - L::width, v.high);
    }
    INVHYP_CR_LANES_INLINE static real constant(double v) { return {L::constant(v), L::constant(v)}; }
    INVHYP_CR_LANES_INLINE static bits constant_bits(std::int64_t v) { return {L::constant_bits(v), L::constant_bits(v)}; }

    INVHYP_CR_LANES_INLINE static real add(real a, real b) { return {L::add(a.low, b.low), L::add(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static real sub(real a, real b) { return {L::sub(a.low, b.low), L::sub(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static real mul(real a, real b) { return {L::mul(a.low, b.low), L::mul(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static real div(real a, real b) { return {L::div(a.low, b.low), L::div(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static real sqrt(real a) { return {L::sqrt(a.low), L::sqrt(a.high)}; }
    INVHYP_CR_LANES_INLINE static real mul_add(real a, real b, real c)
    {
        return {L::mul_add(a.low, b.low, c.low), L::mul_add(a.high, b.high, c.high)};
    }
    INVHYP_CR_LANES_INLINE static real mul_sub(real a, real b, real c)
    {
        return {L::mul_sub(a.low, b.low, c.low), L::mul_sub(a.high, b.high, c.high)};
    }
    INVHYP_CR_LANES_INLINE static real negated_mul_add(real a, real b, real c)
    {
        return {L::negated_mul_add(a.low, b.low, c.low), L::negated_mul_add(a.high, b.high, c.high)};
    }
    INVHYP_CR_LANES_INLINE static real min(real a, real b) { return {L::min(a.low, b.low), L::min(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static real max(real a, real b) { return {L::max(a.low, b.low), L::max(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static mask equal(real a, real b) { return {L::equal(a.low, b.low), L::equal(a.high, b.high)}; }
    template <rounding M>
    INVHYP_CR_LANES_INLINE static real add_in(real a, real b)
    {
        return {L::template add_in<M>(a.low, b.low), L::template add_in<M>(a.high, b.high)};
    }

    INVHYP_CR_LANES_INLINE static real select(mask m, real if_set, real if_clear)
    {
        return {L::select(m.low, if_set.low, if_clear.low), L::select(m.high, if_set.high, if_clear.high)};
    }
    INVHYP_CR_LANES_INLINE static bits select_bits(mask m, bits if_set, bits if_clear)
    {
        return {L::select_bits(m.low, if_set.low, if_clear.low), L::select_bits(m.high, if_set.high, if_clear.high)};
    }
    INVHYP_CR_LANES_INLINE static bits bits_of(real v) { return {L::bits_of(v.low), L::bits_of(v.high)}; }
    INVHYP_CR_LANES_INLINE static real real_of(bits v) { return {L::real_of(v.low), L::real_of(v.high)}; }
    INVHYP_CR_LANES_INLINE static bits add_bits(bits a, bits b) { return {L::add_bits(a.low, b.low), L::add_bits(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static bits sub_bits(bits a, bits b) { return {L::sub_bits(a.low, b.low), L::sub_bits(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static bits and_bits(bits a, bits b) { return {L::and_bits(a.low, b.low), L::and_bits(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static bits xor_bits(bits a, bits b) { return {L::xor_bits(a.low, b.low), L::xor_bits(a.high, b.high)}; }
    template <int n>
    INVHYP_CR_LANES_INLINE static bits shift_right(bits a)
    {
        return {L::template shift_right<n>(a.low), L::template shift_right<n>(a.high)};
    }
    template <int n>
    INVHYP_CR_LANES_INLINE static bits shift_left(bits a)
    {
        return {L::template shift_left<n>(a.low), L::template shift_left<n>(a.high)};
    }
    INVHYP_CR_LANES_INLINE static mask less(bits a, bits b) { return {L::less(a.low, b.low), L::less(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static void rows(const double* table, bits index, real& first, real& second, real& third)
    {
        L::rows(table, index.low, first.low, second.low, third.low);
        L::rows(table, index.high, first.high, second.high, third.high);
    }

    INVHYP_CR_LANES_INLINE static mask no_lanes() { return {L::no_lanes(), L::no_lanes()}; }
    INVHYP_CR_LANES_INLINE static mask both(mask a, mask b) { return {L::both(a.low, b.low), L::both(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static mask either(mask a, mask b) { return {L::either(a.low, b.low), L::either(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static mask but_not(mask a, mask b) { return {L::but_not(a.low, b.low), L::but_not(a.high, b.high)}; }
    INVHYP_CR_LANES_INLINE static std::uint64_t lanes_of(mask m) { return L::lanes_of(m.low) | L::lanes_of(m.high) << L::width; }
    INVHYP_CR_LANES_INLINE static bool any(mask m) { return L::any(L::either(m.low, m.high)); }
};

}  // namespace
}  // namespace invhyp::cr::detail
