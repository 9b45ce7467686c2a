// A figure of the benchmarks' summaries: two decimals and a suffix ("x"
// for a ratio), or "-" for a figure whose benchmark did not run (a
// filtered run).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace invhyp::bench {

inline std::string figure(std::optional<double> v, const char* suffix = "")
{
    char text[32];
    if (v)
        std::snprintf(text, sizeof text, "%.2f%s", *v, suffix);
    else
        std::snprintf(text, sizeof text, "-");
    return text;
}

}  // namespace invhyp::bench
