// Random float arguments for the correctly rounded family, weighted to
// where errors hide: every binade of the domain (subnormals included), the
// arguments near 1 of acosh and atanh, the tiny ones, the huge ones, and
// the edges of the methods' ranges (asinhf.cpp, acoshf.cpp, atanhf.cpp).
// The sequence depends on the seed only.  Used by the tests in tests/cr
// (the long check takes every float instead).
#pragma once

#include "tools/cr_check/arguments.hpp"

#include <bit>
#include <cstdint>
#include <random>

namespace invhyp::cr_check {

template <>
class argument_source<float> {
public:
    argument_source(function f, std::uint64_t seed) : f_(f), random_(seed) {}

    float next()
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
    // A float with uniformly random significand bits and a binary exponent
    // uniform in [lo, hi] (subnormal for exponents below -126).
    float in_binades(int lo, int hi)
    {
        const int e = lo + static_cast<int>(random_() % static_cast<std::uint64_t>(hi - lo + 1));
        const auto fraction = static_cast<std::uint32_t>(random_() & 0x7fffff);
        if (e < -126) {  // subnormal: 2^e <= x < 2^(e+1)
            const int shift = -126 - e;
            return std::bit_cast<float>((std::uint32_t{0x800000} | fraction) >> shift);
        }
        return std::bit_cast<float>((static_cast<std::uint32_t>(e + 127) << 23) | fraction);
    }

    // One of the 4001 floats around the edge t (a normal float), t's
    // encoding plus k for a random k of either sign.
    float around(float t)
    {
        const auto k = static_cast<std::int32_t>(random_() % 4001) - 2000;
        return std::bit_cast<float>(static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(t) + k));
    }

    template <std::size_t n>
    float around_one_of(const float (&edges)[n])
    {
        return around(edges[random_() % n]);
    }

    // k log-uniform in [1, 2^23), for 1 + k 2^-23 and 1 - k 2^-24.
    std::uint32_t log_uniform_count()
    {
        const std::uint32_t top = std::uint32_t{1} << (random_() % 23);
        return top | (static_cast<std::uint32_t>(random_()) & (top - 1));
    }

    float signed_(float magnitude) { return (random_() & 1) != 0 ? -magnitude : magnitude; }

    float asinh_magnitude(unsigned kind)
    {
        static constexpr float edges[] = {0x1p-12f, 0x1p-4f, 0x1p8f, 0x1p-125f, 0x1p-124f, 0x1p127f};
        if (kind < 20) return in_binades(-149, 127);  // anywhere
        if (kind < 50) return in_binades(-13, 13);    // the series and the logarithms
        if (kind < 65) return in_binades(-149, -120);  // subnormal and tiny
        if (kind < 80) return around_one_of(edges);   // the edges of the ranges
        return in_binades(8, 127);                    // large
    }

    float acosh_argument(unsigned kind)
    {
        static constexpr float edges[] = {0x1p8f, 2.0f, 0x1p24f, 0x1p126f};
        if (kind < 30) return 1.0f + static_cast<float>(log_uniform_count()) * 0x1p-23f;  // near 1, exact
        if (kind < 55) return in_binades(0, 12);
        if (kind < 75) return in_binades(0, 127);
        return around_one_of(edges);
    }

    float atanh_magnitude(unsigned kind)
    {
        static constexpr float edges[] = {0x1p-12f, 0x1p-4f, 0x1p-125f, 0x1p-124f, 0.5f};
        if (kind < 30) return 1.0f - static_cast<float>(log_uniform_count()) * 0x1p-24f;  // near 1, exact
        if (kind < 55) return in_binades(-13, -1);
        if (kind < 70) return in_binades(-149, -1);
        if (kind < 85) return around_one_of(edges);
        return in_binades(-149, -120);
    }

    // sinh and cosh overflow from log(2 FLT_MAX) = 89.4159862...: arguments
    // around and beyond it.
    static constexpr float sinh_cosh_upper = 0x1.65a9f8p6f;

    // sinh and cosh: tiny arguments (sinh's subnormal results, the
    // cancellation of e^x - e^-x), moderate ones, and those near overflow.
    float forward_magnitude(unsigned kind)
    {
        static constexpr float edges[] = {0x1p-12f, 0x1p-5f, 0.5f, 1.0f, 9.0f, 0x1p-126f, sinh_cosh_upper};
        if (kind < 15) return in_binades(-149, 7);    // anywhere, overflow included
        if (kind < 45) return in_binades(-14, 4);     // moderate
        if (kind < 60) return in_binades(-13, -4);    // the series near 0
        if (kind < 70) return around_one_of(edges);   // the edges of the ranges
        if (kind < 80) return in_binades(-149, -120); // subnormal and tiny
        return in_binades(6, 6);                      // 64 to 128: near overflow
    }

    // tanh: tiny arguments, moderate ones, and those whose result is within
    // a few ulps of 1 or rounds to it (|x| from about 4 on).
    float tanh_magnitude(unsigned kind)
    {
        static constexpr float edges[] = {0x1p-12f, 0x1p-5f, 0.5f, 1.0f, 9.0f, 0x1p-126f};
        if (kind < 15) return in_binades(-149, 127);  // anywhere
        if (kind < 40) return in_binades(-14, 2);     // moderate
        if (kind < 55) return in_binades(-13, -4);    // the series near 0
        if (kind < 65) return around_one_of(edges);   // the edges of the ranges
        if (kind < 75) return in_binades(-149, -120); // subnormal and tiny
        if (kind < 95) return in_binades(2, 3);       // 4 to 16: near 1
        return in_binades(4, 7);                      // 1 after rounding
    }

    function f_;
    std::mt19937_64 random_;
};

}  // namespace invhyp::cr_check
