// --library PATH: another build's functions, measured beside the C
// library's and the correctly rounded family's.  The library is loaded
// with dlopen and each family's C name (asinh, asinhl, sinhl, ...) is
// looked up in it, or the symbol --symbol NAME=SYMBOL gives for it; a
// symbol that the library takes from another one (libm, say) is not its
// own and gives no row.  Each function found is a row of its family named
// as the C function, whose build is the library's file name.
#pragma once

#include "tools/accuracy/measure.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace invhyp::accuracy {

struct loaded_library {
    std::string path;  // as given
    std::string name;  // its file name: the rows' build
    std::uint64_t size = 0;
    std::uint64_t hash = 0;  // FNV-1a of its bytes
    std::vector<std::pair<std::string, std::string>> symbols;  // C name, symbol, per row
    std::vector<void*> addresses;
};

// Loads the library and finds its functions; bad_input naming the problem
// (a file that cannot be read or loaded, a --symbol for no C name or
// naming no symbol of the library, a library with none of the functions).
loaded_library load_library(const std::string& path, const std::vector<std::pair<std::string, std::string>>& renames,
                            const std::vector<family>& families);

// Adds the library's rows to the families, each after its C library row.
void add_rows(std::vector<family>& families, const loaded_library& library);

// The library's identity in a partial file's words, one line without
// "library ": NAME size N fnv1a 0xH C=SYMBOL ...
std::string identity_of(const loaded_library& library);

}  // namespace invhyp::accuracy
