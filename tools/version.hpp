// --version for the tools whose command line is not read by CLI11: printed,
// as every program of the project prints it, when it is the only argument.
#pragma once

#include <invhyp/version.h>

#include <cstdio>
#include <cstring>

namespace invhyp {

// Whether the command line is `program --version` (the version then printed).
inline bool printed_version(int argc, char** argv, const char* program)
{
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
    std::printf("%s (invhyp) %s\n", program, INVHYP_VERSION_STRING);
    return true;
}

}  // namespace invhyp
