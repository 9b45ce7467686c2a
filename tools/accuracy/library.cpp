#include "tools/accuracy/library.hpp"

#include "tools/accuracy/failure.hpp"
#include "tools/accuracy/identity.hpp"
#include "tools/accuracy/text.hpp"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace invhyp::accuracy {

namespace {

// The C name of a family: its C library row's function.
const candidate* c_row(const family& f)
{
    for (const candidate& c : f.candidates)
        if (c.from == origin::c_library) return &c;
    return nullptr;
}

std::string resolved(const std::string& path)
{
    std::array<char, PATH_MAX> out{};
    return ::realpath(path.c_str(), out.data()) != nullptr ? std::string(out.data()) : path;
}

}  // namespace

loaded_library load_library(const std::string& path, const std::vector<std::pair<std::string, std::string>>& renames,
                            const std::vector<family>& families)
{
    loaded_library lib;
    lib.path = path;
    const auto slash = path.find_last_of('/');
    lib.name = slash == std::string::npos ? path : path.substr(slash + 1);

    // Its bytes, for the identity.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw bad_input("--library: cannot read " + path + ": " + std::strerror(errno));
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(fd);
        throw bad_input("--library: " + path + " is not a regular file");
    }
    std::uint64_t h = 0xcbf29ce484222325u;
    std::array<char, 65536> buffer{};
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw bad_input("--library: cannot read " + path + ": " + std::strerror(error));
        }
        h = fnv1a(buffer.data(), static_cast<std::size_t>(n), h);
        lib.size += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    lib.hash = h;

    // A path without a slash would be searched for in the system's
    // folders: the file named is the one loaded.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        std::string line = why != nullptr ? why : "unknown error";
        for (char& c : line)
            if (c == '\n') c = ' ';
        throw bad_input("--library: cannot load " + path + ": " + line);
    }
    const std::string own = resolved(file);

    for (const auto& [name, symbol] : renames) {
        bool known = false;
        for (const family& f : families)
            if (const candidate* c = c_row(f); c != nullptr && c->function == name) known = true;
        if (!known) throw bad_input("--symbol " + name + "=" + symbol + ": " + name + " is not a C name of the table");
    }
    for (const family& f : families) {
        const candidate* c = c_row(f);
        if (c == nullptr) continue;
        std::string symbol = c->function;
        bool renamed = false;
        for (const auto& [name, s] : renames)
            if (name == c->function) {
                symbol = s;
                renamed = true;
            }
        void* address = ::dlsym(handle, symbol.c_str());
        Dl_info info{};
        const bool its_own = address != nullptr && ::dladdr(address, &info) != 0 && info.dli_fname != nullptr &&
                             resolved(info.dli_fname) == own;
        if (!its_own) {
            if (renamed) throw bad_input("--symbol " + c->function + "=" + symbol + ": " + path + " has no function " + symbol);
            continue;
        }
        lib.symbols.emplace_back(c->function, symbol);
        lib.addresses.push_back(address);
    }
    if (lib.symbols.empty()) throw bad_input("--library: " + path + " defines none of the functions measured");
    return lib;
}

void add_rows(std::vector<family>& families, const loaded_library& library)
{
    for (family& f : families) {
        const candidate* c = c_row(f);
        if (c == nullptr) continue;
        for (std::size_t k = 0; k < library.symbols.size(); ++k) {
            if (library.symbols[k].first != c->function) continue;
            candidate row{c->function, library.name, nullptr, -1, origin::loaded};
            // POSIX makes a function's address from dlsym callable as its type.
            if (f.result_format == &double_format)
                row.double_function = reinterpret_cast<double (*)(double)>(library.addresses[k]);
            else
                row.extended_function = reinterpret_cast<long double (*)(long double)>(library.addresses[k]);
            std::size_t at = 0;
            while (at < f.candidates.size() && f.candidates[at].from != origin::c_library) ++at;
            f.candidates.insert(f.candidates.begin() + static_cast<std::ptrdiff_t>(at + 1), row);
            // A row that rounds an earlier one's result keeps pointing at it.
            for (candidate& other : f.candidates)
                if (other.rounds > static_cast<int>(at)) ++other.rounds;
            break;
        }
    }
}

std::string identity_of(const loaded_library& library)
{
    std::string out;
    append(out, "%s size %llu fnv1a 0x%016llx", library.name.c_str(), static_cast<unsigned long long>(library.size),
           static_cast<unsigned long long>(library.hash));
    for (const auto& [name, symbol] : library.symbols) out += " " + name + "=" + symbol;
    return out;
}

}  // namespace invhyp::accuracy
