#include "tools/accuracy/identity.hpp"

#include "tools/accuracy/text.hpp"

#include <invhyp/version.h>

#include <gnu/libc-version.h>
#include <mpfr.h>

namespace invhyp::accuracy {

std::string tool_version() { return std::string("invhyp_accuracy (invhyp) ") + INVHYP_VERSION_STRING; }

std::string build_identity()
{
    std::string out;
#if defined(__clang__)
    append(out, "clang %d.%d.%d", __clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
    append(out, "gcc %d.%d.%d", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#endif
    out += ", " INVHYP_ACCURACY_BUILD_TYPE ", -ffp-contract=off, candidates called with -frounding-math";
#if INVHYP_ACCURACY_SANITIZED
    out += ", sanitizers";
#endif
    out += std::string(", MPFR ") + mpfr_get_version();
    return out;
}

std::string c_library_identity() { return std::string("glibc ") + gnu_get_libc_version() + " " + gnu_get_libc_release(); }

std::uint64_t fnv1a(const char* bytes, std::size_t n, std::uint64_t h)
{
    for (std::size_t k = 0; k < n; ++k) h = (h ^ static_cast<unsigned char>(bytes[k])) * 0x100000001b3u;
    return h;
}

}  // namespace invhyp::accuracy
