#include "tools/accuracy/staged_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace invhyp::accuracy {

namespace {

[[noreturn]] void fail(const std::string& path, int error)
{
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

staged_file::staged_file(std::string path) : path_(std::move(path))
{
    // Beside the target, so that the rename stays within one file system.
    staging_ = path_ + ".XXXXXX";
    std::vector<char> name(staging_.begin(), staging_.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) fail(path_, errno);
    staging_.assign(name.data());
    // mkstemp creates the file 0600; give it the mode a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

staged_file::~staged_file()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(staging_.c_str());
    }
}

void staged_file::commit(const std::string& text)
{
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(path_, n < 0 ? errno : EIO);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd_) != 0) fail(path_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(staging_.c_str());
        fail(path_, error);
    }
    if (std::rename(staging_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging_.c_str());
        fail(path_, error);
    }
}

}  // namespace invhyp::accuracy
