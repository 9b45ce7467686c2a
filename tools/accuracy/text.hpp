// printf-style formatting appended to a std::string.
#pragma once

#include <cstdio>
#include <string>

namespace invhyp::accuracy {

template <class... Values>
void append(std::string& out, const char* format, Values... values)
{
    const int n = std::snprintf(nullptr, 0, format, values...);
    if (n <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, values...);
    out.resize(at + static_cast<std::size_t>(n));
}

}  // namespace invhyp::accuracy
