// Bit-level comparison and hexadecimal text of results, for the tests and the tools.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace invhyp::testkit {

// The 80 bits of an extended value (the type's other 48 bits are padding).
inline bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

inline bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

inline bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline std::string hex(long double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

inline std::string hex(float x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%af", static_cast<double>(x));  // the suffix says the value is a float
    return text;
}

inline std::string hex(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

}  // namespace invhyp::testkit
