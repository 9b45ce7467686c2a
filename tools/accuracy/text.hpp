// printf-style formatting appended to a std::string, and text for SVG.
#pragma once

#include "tools/accuracy/ulp.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace invhyp::accuracy {

[[gnu::format(printf, 2, 3)]] inline void append(std::string& out, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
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

// Text made safe inside an SVG (XML) element or attribute.
inline std::string escaped(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace invhyp::accuracy
