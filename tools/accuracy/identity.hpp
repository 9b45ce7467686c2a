// What a run's figures depend on beyond its options: the tool's version
// and build, the C library, and any library loaded with --library.  These
// go into every partial file, so that shards of different builds or made
// against different libraries are never folded into one table.
#pragma once

#include <cstdint>
#include <string>

namespace invhyp::accuracy {

// "invhyp_accuracy (invhyp) 0.1.0".
std::string tool_version();

// The compiler and its version, the build type and the options that change
// results, and MPFR's version, on one line.
std::string build_identity();

// The C library's name and version, as it reports them at run time.
std::string c_library_identity();

// FNV-1a over bytes, 64 bits.
std::uint64_t fnv1a(const char* bytes, std::size_t n, std::uint64_t h = 0xcbf29ce484222325u);

}  // namespace invhyp::accuracy
