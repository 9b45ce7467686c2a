// Random arguments for the correctly rounded family, weighted to where
// errors hide: every binade of the domain (subnormals included), the tiny
// and near-1 arguments, the huge ones, and the edges of the methods'
// ranges.  The sequence depends on the seed only.  Used by invhyp_cr_check
// and by the tests in tests/cr.
#pragma once

#include "tools/cr_check/reference.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>

namespace invhyp::cr_check {

// The arguments of format T (double here, long double in
// arguments_extended.hpp) for function f.
template <class T>
class argument_source;

template <>
class argument_source<double> {
public:
    argument_source(function f, std::uint64_t seed) : f_(f), random_(seed) {}

    double next()
    {
        const unsigned kind = static_cast<unsigned>(random_() % 100);
        switch (f_) {
        case function::asinh: return signed_(asinh_magnitude(kind));
        case function::acosh: return acosh_argument(kind);
        case function::atanh: return signed_(atanh_magnitude(kind));
        }
        return 0;
    }

private:
    // A double with uniformly random significand bits and a binary
    // exponent uniform in [lo, hi] (subnormal for exponents below -1022).
    double in_binades(int lo, int hi)
    {
        const int e = lo + static_cast<int>(random_() % static_cast<std::uint64_t>(hi - lo + 1));
        const std::uint64_t fraction = random_() & ((std::uint64_t{1} << 52) - 1);
        if (e < -1022) {  // subnormal: 2^e <= x < 2^(e+1)
            const int shift = -1022 - e;
            const std::uint64_t bits = ((std::uint64_t{1} << 52) | fraction) >> shift;
            return std::bit_cast<double>(bits);
        }
        return std::bit_cast<double>((static_cast<std::uint64_t>(e + 1023) << 52) | fraction);
    }

    // t (1 + k 2^-52) for a random small k of either sign: the doubles
    // around an edge t.
    double around(double t)
    {
        const auto k = static_cast<std::int64_t>(random_() % 4001) - 2000;
        const double ulp = std::ldexp(1.0, std::ilogb(t) - 52);
        return t + static_cast<double>(k) * ulp;  // exact
    }

    template <std::size_t n>
    double around_one_of(const double (&edges)[n])
    {
        return around(edges[random_() % n]);
    }

    // k log-uniform in [1, 2^52), for 1 + k 2^-52 and 1 - k 2^-53.
    std::uint64_t log_uniform_count()
    {
        const std::uint64_t top = std::uint64_t{1} << (random_() % 52);
        return top | (random_() & (top - 1));
    }

    double signed_(double magnitude) { return (random_() & 1) != 0 ? -magnitude : magnitude; }

    double asinh_magnitude(unsigned kind)
    {
        static constexpr double edges[] = {0x1p-26, 0x1p-9, 0.75, 0x1p8, 0x1p500, 0x1p-960, 0x1p-1022};
        if (kind < 20) return in_binades(-1074, 1023);   // anywhere
        if (kind < 50) return in_binades(-30, 30);       // the logarithm and series paths
        if (kind < 65) return in_binades(-27, -8);       // the series and tiny edges
        if (kind < 75) return around_one_of(edges);      // the edges of the ranges
        if (kind < 85) return in_binades(-1074, -960);   // subnormal and tiny
        return in_binades(8, 64);                        // large
    }

    double acosh_argument(unsigned kind)
    {
        static constexpr double edges[] = {1.25, 0x1p8, 0x1p500, 2.0};
        if (kind < 30) return 1.0 + static_cast<double>(log_uniform_count()) * 0x1p-52;  // near 1
        if (kind < 55) return in_binades(0, 30);
        if (kind < 70) return in_binades(0, 1023);
        if (kind < 80) return around_one_of(edges);
        return in_binades(0, 9);
    }

    double atanh_magnitude(unsigned kind)
    {
        static constexpr double edges[] = {0x1p-27, 0x1p-9, 0.34, 0.5, 0x1p-960, 0x1p-1022};
        if (kind < 30) return 1.0 - static_cast<double>(log_uniform_count()) * 0x1p-53;  // near 1
        if (kind < 55) return in_binades(-30, -1);
        if (kind < 70) return in_binades(-1074, -1);
        if (kind < 80) return around_one_of(edges);
        if (kind < 90) return in_binades(-28, -8);
        return in_binades(-1074, -960);
    }

    function f_;
    std::mt19937_64 random_;
};

}  // namespace invhyp::cr_check
