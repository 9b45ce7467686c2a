#include "tools/accuracy/staged_file.hpp"

#include "tools/accuracy/failure.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace invhyp::accuracy {

namespace {

std::string reason(const std::string& path, int error) { return "cannot write " + path + ": " + std::strerror(error); }

// The temporaries (and the earlier files' links during the renames) that
// exist, for the signal handler.  Fixed storage: the handler may only read
// memory and call async-signal-safe functions.
constexpr std::size_t max_staged = 32;
std::array<std::array<char, PATH_MAX>, max_staged> staged_names{};
std::array<std::atomic<bool>, max_staged> staged_used{};
// Every signal whose default action ends the program and that a handler
// can catch.
constexpr int cleanup_signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1,
                                   SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGABRT, SIGBUS,
                                   SIGFPE,  SIGILL,  SIGSEGV, SIGSYS,  SIGTRAP};

extern "C" void remove_temporaries(int signal)
{
    remove_staged_files();
    // Die of the signal as the program would have without this handler.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void install_handler_once()
{
    static const bool installed = [] {
        struct sigaction a {};
        a.sa_handler = remove_temporaries;
        sigemptyset(&a.sa_mask);
        for (const int s : cleanup_signals) sigaddset(&a.sa_mask, s);
        for (const int s : cleanup_signals) {
            struct sigaction old {};
            ::sigaction(s, nullptr, &old);
            if (old.sa_handler != SIG_IGN) ::sigaction(s, &a, nullptr);  // a signal ignored stays ignored
        }
        return true;
    }();
    (void)installed;
}

// Blocks the cleanup signals while a temporary is being created and listed.
class signals_blocked {
public:
    signals_blocked()
    {
        sigset_t s;
        sigemptyset(&s);
        for (const int sig : cleanup_signals) sigaddset(&s, sig);
        ::pthread_sigmask(SIG_BLOCK, &s, &old_);
    }
    ~signals_blocked() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    signals_blocked(const signals_blocked&) = delete;
    signals_blocked& operator=(const signals_blocked&) = delete;

private:
    sigset_t old_;
};

// A free slot of the handler's list for `name`, listed; -1 when full.
int list_name(const std::string& name)
{
    std::size_t slot = 0;
    while (slot < max_staged && staged_used[slot].load()) ++slot;
    if (slot == max_staged || name.size() >= PATH_MAX) return -1;
    std::memcpy(staged_names[slot].data(), name.c_str(), name.size() + 1);
    staged_used[slot].store(true);
    return static_cast<int>(slot);
}

void unlist(int& slot)
{
    if (slot >= 0) staged_used[static_cast<std::size_t>(slot)].store(false);
    slot = -1;
}

std::string directory_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor N of /proc/self/fd/N or /dev/fd/N, or -1.
int process_descriptor(const std::string& path)
{
    for (const std::string_view prefix : {std::string_view("/proc/self/fd/"), std::string_view("/dev/fd/")}) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = path.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return -1;
        return std::atoi(digits.c_str());
    }
    return -1;
}

// Follows symbolic links from `path` to the file they lead to, stopping at
// a descriptor of the process (*fd set).  Bad input for a loop of links.
std::string follow_links(const std::string& option, const std::string& path, int* fd)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        if ((*fd = process_descriptor(p)) >= 0) return p;
        struct stat s {};
        if (::lstat(p.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return p;
        std::array<char, PATH_MAX> to{};
        const ssize_t n = ::readlink(p.c_str(), to.data(), to.size() - 1);
        if (n < 0) throw bad_input(option + ": " + reason(path, errno));
        const std::string next(to.data(), static_cast<std::size_t>(n));
        p = next.front() == '/' ? next : directory_of(p) + "/" + next;
    }
    throw bad_input(option + ": " + reason(path, ELOOP));
}

void write_all(int fd, std::string_view text, const std::string& path)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw machine_failure(reason(path, n < 0 ? errno : EIO));
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The inode flags of a file (0 where they cannot be read).
long inode_flags(const std::string& path, bool directory)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0) return 0;
    long flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
    ::close(fd);
    return flags;
}

// Why a rename into `dir` over `file` (absent when !exists) would be
// refused, or nothing: the checks rename(2) makes that an open does not.
const char* rename_refusal(const std::string& dir, const std::string& file, bool exists, const struct stat& s)
{
    struct stat d {};
    if (::stat(dir.c_str(), &d) != 0) return nullptr;  // the temporary's creation says why
    const long dir_flags = inode_flags(dir, true);
    if ((dir_flags & FS_IMMUTABLE_FL) != 0) return "its directory is immutable";
    if ((dir_flags & FS_APPEND_FL) != 0) return "its directory is append-only";
    if (!exists) return nullptr;
    const long flags = inode_flags(file, false);
    if ((flags & FS_IMMUTABLE_FL) != 0) return "it is immutable";
    if ((flags & FS_APPEND_FL) != 0) return "it is append-only";
    // In a sticky directory only the file's owner, the directory's or a
    // privileged user may replace it (root stands for the privilege).
    const uid_t me = ::geteuid();
    if ((d.st_mode & S_ISVTX) != 0 && me != 0 && me != s.st_uid && me != d.st_uid)
        return "another user's file in a sticky directory";
    return nullptr;
}

// A descriptor above the standard streams' for fd, which is closed.
int above_standard_streams(int fd)
{
    if (fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

}  // namespace

void reserve_standard_streams()
{
    for (int fd = 0; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
}

void remove_staged_files() noexcept
{
    for (std::size_t k = 0; k < max_staged; ++k)
        if (staged_used[k].load()) ::unlink(staged_names[k].data());
}

std::size_t output_set::add(const std::string& option, const std::string& path)
{
    target t;
    t.option = option;
    t.path = path;
    if (path.empty()) throw bad_input(option + ": an empty file name");
    int fd = -1;
    t.final_path = follow_links(option, path, &fd);

    struct stat s {};
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) throw bad_input(option + ": " + reason(path, EBADF));
        ::fstat(fd, &s);
        t.in_place = true;
        t.fd = fd;
        t.owns_fd = false;
        t.exists = true;
    } else if (::stat(t.final_path.c_str(), &s) == 0) {
        t.exists = true;
        if (S_ISDIR(s.st_mode)) throw bad_input(option + ": " + reason(path, EISDIR));
        if (::access(t.final_path.c_str(), W_OK) != 0) throw bad_input(option + ": " + reason(path, errno));
        t.in_place = !S_ISREG(s.st_mode);
    } else if (errno != ENOENT) {
        throw bad_input(option + ": " + reason(path, errno));
    }
    if (t.exists) {
        t.device = s.st_dev;
        t.inode = s.st_ino;
    }

    // The directory, resolved, names a file not yet there.
    if (!t.exists) {
        std::array<char, PATH_MAX> dir{};
        if (::realpath(directory_of(t.final_path).c_str(), dir.data()) == nullptr)
            throw bad_input(option + ": " + reason(path, errno));
        t.final_path = std::string(dir.data()) + "/" + base_of(t.final_path);
    }
    for (const target& other : targets_) {
        const bool same = t.exists && other.exists ? t.device == other.device && t.inode == other.inode
                                                   : t.final_path == other.final_path;
        if (same) throw bad_input(other.option + " and " + option + " name the same file (" + path + ")");
    }
    // The table would go to the file and be replaced by this output.
    struct stat out {};
    if (fd < 0 && t.exists && S_ISREG(s.st_mode) && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
        out.st_dev == s.st_dev && out.st_ino == s.st_ino)
        throw bad_input(option + " and the standard output name the same file (" + path + ")");

    if (!t.in_place) {
        if (const char* why = rename_refusal(directory_of(t.final_path), t.final_path, t.exists, s))
            throw bad_input(option + ": cannot replace " + path + ": " + why);
        // A short name beside the target, within the name length limit
        // whatever the target's; the rename then stays on one file system.
        constexpr std::size_t kept = 200;
        std::string name = directory_of(t.final_path) + "/." + base_of(t.final_path).substr(0, kept) + ".XXXXXX";
        if (name.size() >= PATH_MAX) throw bad_input(option + ": " + reason(path, ENAMETOOLONG));
        install_handler_once();
        {
            const signals_blocked blocked;
            t.fd = ::mkstemp(name.data());
            if (t.fd >= 0) t.fd = above_standard_streams(t.fd);
            if (t.fd < 0) {
                const int error = errno;
                ::unlink(name.c_str());
                throw bad_input(option + ": " + reason(path, error));
            }
            t.slot = list_name(name);
            if (t.slot < 0) {
                ::close(t.fd);
                ::unlink(name.c_str());
                throw bad_input(option + ": too many output files");
            }
        }
        t.staging = name;
        // mkstemp makes the file 0600: give it the target's mode, or the
        // mode a new file would get.
        mode_t mode = s.st_mode & 07777;
        if (!t.exists) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(t.fd, mode);
    }
    targets_.push_back(std::move(t));
    return targets_.size() - 1;
}

void output_set::set_text(std::size_t index, std::string text) { targets_.at(index).text = std::move(text); }

std::string output_set::option_naming(unsigned long long device, unsigned long long inode) const
{
    for (const target& t : targets_)
        if (t.exists && t.device == device && t.inode == inode) return t.option;
    return {};
}

void output_set::discard(target& t)
{
    if (t.in_place) return;
    if (t.fd >= 0) ::close(t.fd);
    t.fd = -1;
    if (t.slot >= 0) {
        ::unlink(t.staging.c_str());
        unlist(t.slot);
    }
    if (t.backup_slot >= 0) {
        ::unlink(t.backup.c_str());
        unlist(t.backup_slot);
    }
}

output_set::~output_set()
{
    for (target& t : targets_) discard(t);
}

void output_set::commit(const std::string& standard_output)
{
    for (target& t : targets_) {
        if (t.in_place) continue;
        write_all(t.fd, t.text, t.path);
        if (::fsync(t.fd) != 0) throw machine_failure(reason(t.path, errno));
        const int fd = t.fd;
        t.fd = -1;
        if (::close(fd) != 0) throw machine_failure(reason(t.path, errno));
    }
    for (target& t : targets_) {
        if (!t.in_place) continue;
        if (t.owns_fd) {
            // A FIFO's open waits for its reader, as a redirection does.
            t.fd = ::open(t.final_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (t.fd < 0) throw machine_failure(reason(t.path, errno));
        }
        const int fd = t.fd;
        t.fd = -1;
        write_all(fd, t.text, t.path);
        if (t.owns_fd && ::close(fd) != 0) throw machine_failure(reason(t.path, errno));
    }
    if (std::fputs(standard_output.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        throw machine_failure(std::string("cannot write the standard output: ") + std::strerror(errno));
    rename_all();
}

void output_set::rename_all()
{
    // Each earlier file is kept as a hard link until every rename is done,
    // so that a failed rename can put back the ones before it.
    for (target& t : targets_) {
        if (t.in_place || !t.exists) continue;
        for (int attempt = 0; attempt < 100 && t.backup_slot < 0; ++attempt) {
            std::string name = directory_of(t.final_path) + "/." + base_of(t.final_path).substr(0, 200) + ".XXXXXX";
            const signals_blocked blocked;
            const int fd = ::mkstemp(name.data());
            if (fd < 0) break;
            ::close(fd);
            ::unlink(name.c_str());
            if (::link(t.final_path.c_str(), name.c_str()) != 0) {
                if (errno == EEXIST) continue;
                break;  // no link: this target cannot be put back
            }
            t.backup_slot = list_name(name);
            if (t.backup_slot < 0) {
                ::unlink(name.c_str());
                break;
            }
            t.backup = name;
        }
    }
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        target& t = targets_[k];
        if (t.in_place) continue;
        if (std::rename(t.staging.c_str(), t.final_path.c_str()) == 0) {
            unlist(t.slot);
            continue;
        }
        const int error = errno;
        for (std::size_t j = 0; j < k; ++j) {
            target& done = targets_[j];
            if (done.in_place) continue;
            if (done.backup_slot >= 0 && std::rename(done.backup.c_str(), done.final_path.c_str()) == 0)
                unlist(done.backup_slot);
            else if (!done.exists)
                ::unlink(done.final_path.c_str());
        }
        throw machine_failure(reason(t.path, error));
    }
    for (target& t : targets_)
        if (t.backup_slot >= 0) {
            ::unlink(t.backup.c_str());
            unlist(t.backup_slot);
        }
}

}  // namespace invhyp::accuracy
