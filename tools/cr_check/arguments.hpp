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
        case function::sinh: return signed_(forward_magnitude(kind));
        case function::cosh: return signed_(forward_magnitude(kind));
        case function::tanh: return signed_(tanh_magnitude(kind));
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

    // A double in [lo, hi], nearly uniform (lo + (hi - lo) u, rounded).
    double in_interval(double lo, double hi)
    {
        const double u = static_cast<double>(random_() >> 11) * 0x1p-53;  // in [0, 1), exact
        return lo + (hi - lo) * u;
    }

    // sinh and cosh overflow from log(2 DBL_MAX) = 710.4758600739439...:
    // arguments around and beyond it.
    static constexpr double sinh_cosh_upper = 0x1.633ce8fb9f87dp9;

    // sinh and cosh: tiny arguments (sinh's subnormal results, the
    // cancellation of e^x - e^-x), moderate ones, and those near overflow.
    double forward_magnitude(unsigned kind)
    {
        static constexpr double edges[] = {0x1p-26, 0x1p-9, 0.5, 1.0, 22.0, 0x1p-1022};
        if (kind < 15) return in_binades(-1074, 10);                    // anywhere, overflow included
        if (kind < 45) return in_binades(-30, 5);                       // moderate
        if (kind < 60) return in_binades(-27, -8);                      // the series near 0
        if (kind < 70) return around_one_of(edges);                     // the edges of the ranges
        if (kind < 80) return in_binades(-1074, -960);                  // subnormal and tiny
        if (kind < 90) return around(sinh_cosh_upper);                  // the overflow threshold
        return in_interval(sinh_cosh_upper - 16.0, sinh_cosh_upper + 2.0);  // near overflow
    }

    // tanh: tiny arguments (subnormal results, the cancellation of
    // e^2x - 1), moderate ones, and those whose result is within a few
    // ulps of 1 or rounds to it (|x| from about 10 on).
    double tanh_magnitude(unsigned kind)
    {
        static constexpr double edges[] = {0x1p-26, 0x1p-9, 0.5, 1.0, 19.0, 0x1p-1022};
        if (kind < 15) return in_binades(-1074, 1023);  // anywhere
        if (kind < 40) return in_binades(-30, 4);       // moderate
        if (kind < 55) return in_binades(-27, -8);      // the series near 0
        if (kind < 65) return around_one_of(edges);     // the edges of the ranges
        if (kind < 75) return in_binades(-1074, -960);  // subnormal and tiny
        if (kind < 95) return in_interval(8.0, 24.0);   // near 1
        return in_binades(4, 10);                       // 1 after rounding
    }

    function f_;
    std::mt19937_64 random_;
};

}  // namespace invhyp::cr_check
