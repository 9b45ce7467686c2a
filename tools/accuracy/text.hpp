// printf-style formatting appended to a std::string.
#pragma once

#include "tools/accuracy/ulp.hpp"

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

// A value of format f, exactly and as it can be typed back: %a for a
// double (the value is one, so narrowing it is exact), %La otherwise.
inline std::string exact_text(const format& f, long double x)
{
    std::string out;
    if (&f == &double_format)
        append(out, "%a", static_cast<double>(x));
    else
        append(out, "%La", x);
    return out;
}

}  // namespace invhyp::accuracy
