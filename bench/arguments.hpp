// The arguments every benchmark of one function runs over: the same set for
// the library in each profile, its floor and the C library's counterpart.
// Magnitudes are spread log-uniformly over the function's domain, both signs
// where it has them, in a fixed shuffled order so that no branch sees a
// pattern.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace invhyp::bench {

inline constexpr std::size_t argument_count = 512;

template <class T>
std::vector<T> spread(long double lo, long double hi, bool both_signs)
{
    std::vector<T> xs;
    const long double lo2 = std::log2(lo);
    const long double hi2 = std::log2(hi);
    for (std::size_t k = 0; k < argument_count; ++k) {
        const long double t = static_cast<long double>(k) / (argument_count - 1);
        long double x = std::exp2(lo2 + (hi2 - lo2) * t);
        x = x < lo ? lo : x > hi ? hi : x;
        xs.push_back(static_cast<T>(both_signs && k % 2 == 1 ? -x : x));
    }
    // A fixed shuffle (a linear congruential generator's sequence).
    std::uint64_t state = 0x2545f4914f6cdd1du;
    for (std::size_t k = xs.size() - 1; k > 0; --k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        std::swap(xs[k], xs[(state >> 33) % (k + 1)]);
    }
    return xs;
}

inline constexpr long double two_to_40 = 1099511627776.0L;
inline constexpr long double two_to_minus_40 = 1 / two_to_40;

inline const std::vector<double>& arcsinh_arguments()
{
    static const auto xs = spread<double>(two_to_minus_40, two_to_40, true);
    return xs;
}
inline const std::vector<double>& arccosh_arguments()
{
    static const auto xs = spread<double>(1 + 0x1p-52L, two_to_40, false);
    return xs;
}
inline const std::vector<double>& arctanh_arguments()
{
    static const auto xs = spread<double>(two_to_minus_40, 1 - 0x1p-53L, true);
    return xs;
}
inline const std::vector<long double>& arcsinhl_arguments()
{
    static const auto xs = spread<long double>(two_to_minus_40, two_to_40, true);
    return xs;
}
inline const std::vector<long double>& arccoshl_arguments()
{
    static const auto xs = spread<long double>(1 + 0x1p-63L, two_to_40, false);
    return xs;
}
inline const std::vector<long double>& arctanhl_arguments()
{
    static const auto xs = spread<long double>(two_to_minus_40, 1 - 0x1p-64L, true);
    return xs;
}
// Below ln(LDBL_MAX), where expl overflows.
inline const std::vector<long double>& exp_arguments()
{
    static const auto xs = spread<long double>(two_to_minus_40, 11356.0L, true);
    return xs;
}

// Runs f over every argument per iteration; the time per call is the
// iteration time divided by the count of arguments.
template <class T, class F>
void over(benchmark::State& state, const std::vector<T>& xs, F f)
{
    for (auto _ : state)
        for (const T x : xs) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

// Same, over precomputed pairs (x, the first call's argument).
template <class T, class A, class F>
void over_pairs(benchmark::State& state, const std::vector<T>& xs, const std::vector<A>& first, F f)
{
    for (auto _ : state)
        for (std::size_t k = 0; k < xs.size(); ++k) benchmark::DoNotOptimize(f(xs[k], first[k]));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

}  // namespace invhyp::bench
