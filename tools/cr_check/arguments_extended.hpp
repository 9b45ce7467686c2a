// Random arguments for the extended-precision functions, weighted to where
// errors hide: every binade of the domain (subnormals included), the tiny
// and near-1 arguments, the huge ones up to the largest finite value, and
// the edges of the methods' ranges.  The sequence depends on the seed
// only.  Used by invhyp_crl_check and by the tests in tests/cr.
#pragma once

#include "tools/cr_check/arguments.hpp"
#include "tools/cr_check/reference.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace invhyp::cr_check {

template <>
class argument_source<long double> {
public:
    argument_source(function f, std::uint64_t seed) : f_(f), random_(seed) {}

    long double next()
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
    static long double encode(std::uint64_t significand, int biased)
    {
        long double x = 0.0L;
        const auto top = static_cast<std::uint16_t>(biased);
        std::memcpy(&x, &significand, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &top, 2);
        return x;
    }

    // Uniformly random significand bits and a binary exponent uniform in
    // [lo, hi] (subnormal below -16382).
    long double in_binades(int lo, int hi)
    {
        const int e = lo + static_cast<int>(random_() % static_cast<std::uint64_t>(hi - lo + 1));
        const std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
        if (e < -16382) return encode(significand >> (-16382 - e), 0);
        return encode(significand, e + 16383);
    }

    // t (1 + k 2^-63) for a random small k of either sign.
    long double around(long double t)
    {
        const auto k = static_cast<std::int64_t>(random_() % 4001) - 2000;
        return t + static_cast<long double>(k) * std::ldexp(1.0L, std::ilogb(t) - 63);  // exact
    }

    template <std::size_t n>
    long double around_one_of(const long double (&edges)[n])
    {
        return around(edges[random_() % n]);
    }

    // k log-uniform in [1, 2^63), for 1 + k 2^-63 and 1 - k 2^-64.
    std::uint64_t log_uniform_count()
    {
        const std::uint64_t top = std::uint64_t{1} << (random_() % 63);
        return top | (random_() & (top - 1));
    }

    long double signed_(long double magnitude) { return (random_() & 1) != 0 ? -magnitude : magnitude; }

    long double asinh_magnitude(unsigned kind)
    {
        static constexpr long double edges[] = {0x1p-32L, 0x1p-16300L, 0.5L, 0x1p32L, 0x1p64L, 0x1p-16382L, 0x1p-9L};
        if (kind < 20) return in_binades(-16445, 16383);  // anywhere
        if (kind < 50) return in_binades(-34, 34);        // the logarithms
        if (kind < 65) return in_binades(-33, -8);        // log1p and the tiny edge
        if (kind < 75) return around_one_of(edges);       // the edges of the ranges
        if (kind < 85) return in_binades(-16445, -16290); // subnormal and tiny
        return in_binades(30, 70);                        // large
    }

    long double acosh_argument(unsigned kind)
    {
        static constexpr long double edges[] = {2.0L, 0x1p32L, 0x1p64L, 1.0L + 0x1p-8L};
        if (kind < 30) return 1.0L + static_cast<long double>(log_uniform_count()) * 0x1p-63L;  // near 1
        if (kind < 55) return in_binades(0, 34);
        if (kind < 70) return in_binades(0, 16383);
        if (kind < 80) {
            const long double x = around_one_of(edges);
            return x < 1.0L ? 2.0L - x : x;
        }
        return in_binades(0, 9);
    }

    long double atanh_magnitude(unsigned kind)
    {
        static constexpr long double edges[] = {0x1p-32L, 0x1p-9L, 0.5L, 0x1p-16300L, 0x1p-16382L, 0x1.ffp-11L};
        if (kind < 30) return 1.0L - static_cast<long double>(log_uniform_count()) * 0x1p-64L;  // near 1
        if (kind < 55) return in_binades(-34, -1);
        if (kind < 70) return in_binades(-16445, -1);
        if (kind < 80) return around_one_of(edges);
        if (kind < 90) return in_binades(-34, -8);
        return in_binades(-16445, -16290);
    }

    // A long double in [lo, hi], nearly uniform (lo + (hi - lo) u, rounded).
    long double in_interval(long double lo, long double hi)
    {
        const long double u = static_cast<long double>(random_()) * 0x1p-64L;  // in [0, 1), exact
        return lo + (hi - lo) * u;
    }

    // sinh and cosh overflow from log(2 LDBL_MAX) = 11357.2165...
    // (e^x alone from log(LDBL_MAX) = 11356.5234...): arguments around
    // and beyond them.
    static constexpr long double sinh_cosh_upper = 11357.216553474703895L;
    static constexpr long double exp_upper = 11356.523406294143949L;

    // sinh and cosh: tiny arguments (sinh's subnormal results, the
    // cancellation of e^x - e^-x), moderate ones, and those near overflow.
    long double forward_magnitude(unsigned kind)
    {
        static constexpr long double edges[] = {0x1p-32L, 0x1p-9L, 0.5L, 1.0L, 23.0L, 0x1p-16382L, exp_upper};
        if (kind < 15) return in_binades(-16445, 14);                       // anywhere, overflow included
        if (kind < 45) return in_binades(-34, 5);                           // moderate
        if (kind < 60) return in_binades(-33, -8);                          // the series near 0
        if (kind < 70) return around_one_of(edges);                         // the edges of the ranges
        if (kind < 80) return in_binades(-16445, -16290);                   // subnormal and tiny
        if (kind < 90) return around(sinh_cosh_upper);                      // the overflow threshold
        return in_interval(sinh_cosh_upper - 16.0L, sinh_cosh_upper + 2.0L);  // near overflow
    }

    // tanh: tiny arguments (subnormal results, the cancellation of
    // e^2x - 1), moderate ones, and those whose result is within a few
    // ulps of 1 or rounds to it (|x| from about 11 on).
    long double tanh_magnitude(unsigned kind)
    {
        static constexpr long double edges[] = {0x1p-32L, 0x1p-9L, 0.5L, 1.0L, 22.5L, 0x1p-16382L};
        if (kind < 15) return in_binades(-16445, 16383);   // anywhere
        if (kind < 40) return in_binades(-34, 4);          // moderate
        if (kind < 55) return in_binades(-33, -8);         // the series near 0
        if (kind < 65) return around_one_of(edges);        // the edges of the ranges
        if (kind < 75) return in_binades(-16445, -16290);  // subnormal and tiny
        if (kind < 95) return in_interval(10.0L, 28.0L);   // near 1
        return in_binades(4, 14);                          // 1 after rounding
    }

    function f_;
    std::mt19937_64 random_;
};

}  // namespace invhyp::cr_check
