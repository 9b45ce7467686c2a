// The functions of the correctly rounded family, whatever the format: the
// one enumeration that the registry (registry.hpp), the accurate path, the
// tests, the long checks, the searches and the tools name them by.
#pragma once

namespace invhyp::cr {

enum class function { asinh, acosh, atanh, sinh, cosh, tanh };

// The function's name in C, without a format suffix.
constexpr const char* name(function f)
{
    switch (f) {
    case function::asinh: return "asinh";
    case function::acosh: return "acosh";
    case function::atanh: return "atanh";
    case function::sinh: return "sinh";
    case function::cosh: return "cosh";
    case function::tanh: return "tanh";
    }
    return "?";
}

}  // namespace invhyp::cr
