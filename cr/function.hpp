// The functions of the correctly rounded family, whatever the format: the
// one enumeration that the registry (registry.hpp), the accurate path, the
// tests, the long checks, the searches and the tools name them by.
#pragma once

namespace invhyp::cr {

enum class function { asinh, acosh, atanh };

// The function's name in C, without a format suffix.
constexpr const char* name(function f)
{
    switch (f) {
    case function::asinh: return "asinh";
    case function::acosh: return "acosh";
    case function::atanh: return "atanh";
    }
    return "?";
}

}  // namespace invhyp::cr
