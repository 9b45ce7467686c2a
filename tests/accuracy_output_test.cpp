// invhyp_accuracy's output files, each fault tried on a fixture: targets
// that are not regular files are written in place, a symbolic link keeps
// pointing at the file it leads to, nothing is replaced when any output
// fails, bad targets are refused before anything is measured, long names
// are taken, and the temporaries go away when a signal ends the run.
#include "tests/run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using invhyp::testkit::run_program;
using invhyp::testkit::slurp;
namespace fs = std::filesystem;

const std::string tool = std::string(INVHYP_BIN_DIR) + "/invhyp_accuracy";

class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/invhyp-output-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& file) const { return (path_ / file).string(); }
    std::string path() const { return path_.string(); }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A short run whose CSV is a header and three rows.
const std::vector<std::string> short_run = {"--function", "arcsinh", "--samples", "10"};
constexpr const char* csv_header =
    "function,build,format,rounding,samples,max_ulps,max_at,mean_ulps,within_half_ulp,correctly_rounded\n";

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more)
{
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(AccuracyOutputInPlace, DevicesFifosAndStdoutStayWhatTheyAre)
{
    // A null device stays a device (a rename would make it a regular
    // file).  As root, a node of its own, so that a fault does not replace
    // the system's /dev/null.
    TempDir dir;
    std::string null_device = "/dev/null";
    if (::geteuid() == 0 && ::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) null_device = dir / "null";
    const auto null = run_program(tool, "", with(short_run, {"--csv", null_device}));
    EXPECT_EQ(null.exit_status, 0) << null.err;
    struct stat s {};
    ASSERT_EQ(::stat(null_device.c_str(), &s), 0);
    EXPECT_TRUE(S_ISCHR(s.st_mode));
    if (null_device != "/dev/null") fs::remove(null_device);

    // A FIFO with a reader gets the CSV and stays a FIFO.
    const std::string fifo = dir / "csv.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = slurp(fifo); });
    const auto piped = run_program(tool, "", with(short_run, {"--csv", fifo}));
    reader.join();
    EXPECT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(received.rfind(csv_header, 0), 0u) << received;
    ASSERT_EQ(::lstat(fifo.c_str(), &s), 0);
    EXPECT_TRUE(S_ISFIFO(s.st_mode));

    // /dev/stdout, standard output being a regular file: the CSV, then the
    // table, in that one file.
    const std::string out = dir / "out.txt";
    write_file(out, "");
    const auto to_stdout = run_program(tool, out, with(short_run, {"--csv", "/dev/stdout"}));
    EXPECT_EQ(to_stdout.exit_status, 0) << to_stdout.err;
    const std::string both = slurp(out);
    EXPECT_EQ(both.rfind(csv_header, 0), 0u) << both;
    EXPECT_NE(both.find("Errors in ulps"), std::string::npos) << both;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"csv.fifo", "out.txt"}));
}

TEST(AccuracyOutputInPlace, ASymbolicLinkIsKeptAndItsFileReplaced)
{
    TempDir dir;
    fs::create_directory(dir / "data");
    write_file(dir / "data/table.csv", "earlier\n");
    fs::create_symlink("data/table.csv", dir / "link.csv");
    fs::create_symlink(dir / "link.csv", dir / "link2.csv");  // a link to a link
    const auto run = run_program(tool, "", with(short_run, {"--csv", dir / "link2.csv"}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.csv"));
    EXPECT_EQ(fs::read_symlink(dir / "link.csv"), "data/table.csv");
    EXPECT_EQ(slurp(dir / "data/table.csv").rfind(csv_header, 0), 0u);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"data", "link.csv", "link2.csv"}));

    // A dangling link: its file is created, the link kept.
    fs::create_symlink("made.csv", dir / "dangling.csv");
    const auto made = run_program(tool, "", with(short_run, {"--csv", dir / "dangling.csv"}));
    ASSERT_EQ(made.exit_status, 0) << made.err;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));
    EXPECT_EQ(slurp(dir / "made.csv").rfind(csv_header, 0), 0u);
}

// Nothing replaced when the last output fails, with exit status 1 naming
// the file: a device that is always full, and a real full file system.
TEST(AccuracyOutputAllOrNothing, AFullDiskDuringTheSvgKeepsTheEarlierCsv)
{
    TempDir dir;
    write_file(dir / "sweep.csv", "earlier\n");
    const auto full = run_program(tool, "", {"--sweep", "invhyp_wide", "--csv", dir / "sweep.csv", "--svg", "/dev/full"});
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_EQ(full.err, "invhyp_accuracy: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(slurp(dir / "sweep.csv"), "earlier\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"sweep.csv"});

    // A small tmpfs, filled: needs the right to mount.
    fs::create_directory(dir / "small");
    if (::geteuid() != 0 || ::mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a full file system needs root and mount(2) (it is tried with /dev/full above)";
    struct unmount {
        std::string at;
        ~unmount() { ::umount(at.c_str()); }
    } unmounted{dir / "small"};
    write_file(dir / "small/sweep.csv", "earlier\n");
    {
        std::ofstream filler(dir / "small/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int k = 0; k < 16 && filler; ++k) filler << block;
    }
    const auto disk = run_program(tool, "", {"--sweep", "invhyp_wide", "--csv", dir / "small/sweep.csv", "--svg",
                                             dir / "small/plot.svg"});
    EXPECT_EQ(disk.exit_status, 1) << disk.err;
    EXPECT_NE(disk.err.find("No space left on device"), std::string::npos) << disk.err;
    EXPECT_EQ(slurp(dir / "small/sweep.csv"), "earlier\n");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "small")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "sweep.csv"}));
}

// Each refused at once: the run asks for 10^9 samples, which would take
// minutes if it were measured first.
TEST(AccuracyOutputRefused, BadTargetsAreRefusedBeforeMeasuring)
{
    TempDir dir;
    write_file(dir / "same.csv", "earlier\n");
    fs::create_symlink("same.csv", dir / "alias.csv");
    fs::create_directory(dir / "a_directory");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<std::string> long_table = {"--samples", "1000000000"};
    const Case cases[] = {
        {{"--sweep", "invhyp_wide", "--csv", dir / "same.csv", "--svg", dir / "same.csv"},
         "--csv and --svg name the same file"},
        {{"--sweep", "invhyp_wide", "--csv", dir / "alias.csv", "--svg", dir / "same.csv"},
         "--csv and --svg name the same file"},
        {with(long_table, {"--csv", dir / "a_directory"}), "cannot write " + (dir / "a_directory") + ": Is a directory"},
        {with(long_table, {"--csv", dir / "missing/t.csv"}), "No such file or directory"},
        {with(long_table, {"--csv", "/proc/t.csv"}), "cannot write /proc/t.csv"},
        {with(long_table, {"--csv", dir / std::string(256, 'n')}), "File name too long"},
        {with(long_table, {"--csv", ""}), "--csv: an empty file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto start = std::chrono::steady_clock::now();
        const auto run = run_program(tool, "", c.arguments);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("invhyp_accuracy: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_EQ(slurp(dir / "same.csv"), "earlier\n");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a_directory", "alias.csv", "same.csv"}));
}

TEST(AccuracyOutputNames, NamesUpToTheLimitOf255AreTaken)
{
    TempDir dir;
    for (std::size_t length = 249; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".csv";
        const auto run = run_program(tool, "", with(short_run, {"--csv", dir / name}));
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(slurp(dir / name).rfind(csv_header, 0), 0u);
    }
    EXPECT_EQ(dir.files().size(), 7u);  // the seven CSVs and nothing else
}

// Starts the tool with standard output and error to /dev/null, after
// `prepare` in the child.
template <class Prepare>
pid_t start(const std::vector<std::string>& arguments, Prepare prepare)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        prepare();
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

TEST(AccuracyOutputSignals, TemporariesAreRemovedWhenASignalEndsTheRun)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        write_file(dir / "table.csv", "earlier\n");
        const pid_t pid = start({"--samples", "1000000000", "--threads", "1", "--csv", dir / "table.csv"}, [] {});
        ASSERT_GT(pid, 0);
        // Wait for the temporary to appear: the run is then measuring.
        for (int k = 0; k < 500 && dir.files().size() < 2; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(dir.files().size(), 2u) << "the temporary beside the target";
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(dir.files(), std::vector<std::string>{"table.csv"});
        EXPECT_EQ(slurp(dir / "table.csv"), "earlier\n");
    }

    // SIGXFSZ: the CSV is larger than the file size limit.
    TempDir dir;
    write_file(dir / "table.csv", "earlier\n");
    const pid_t pid = start(with(short_run, {"--csv", dir / "table.csv"}), [] {
        const rlimit small{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(dir.files(), std::vector<std::string>{"table.csv"});
    EXPECT_EQ(slurp(dir / "table.csv"), "earlier\n");
}

// A failure of the machine: exit status 1 and one line naming it.
TEST(AccuracyOutputFailures, MachineFailuresGiveExitStatusOneNamingWhatFailed)
{
    // --help to a full standard output.
    const auto help = run_program(tool, "/dev/full", {"--help"});
    EXPECT_EQ(help.exit_status, 1);
    EXPECT_EQ(help.err, "invhyp_accuracy: cannot write the standard output: No space left on device\n");

    // Threads that cannot be started: a stack limit of 1 TiB, which new
    // threads take as their stack size, leaves no room for them (a limit on
    // the address space would stop a sanitizer build before main).
    TempDir dir;
    const std::string err_file = dir / "err";
    const pid_t pid = start({"--threads", "1000", "--samples", "10"}, [&err_file] {
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        const rlimit huge{rlim_t{1} << 40, rlim_t{1} << 40};
        ::setrlimit(RLIMIT_STACK, &huge);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string err = slurp(err_file);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << err;
    EXPECT_EQ(err.rfind("invhyp_accuracy: cannot start thread ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace

namespace {

// The tool started with standard output and error on the given
// descriptors (-1: closed), after `prepare`; returns its wait status.
template <class Prepare>
int run_with(const std::vector<std::string>& arguments, int out, int err, Prepare prepare)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        if (out >= 0) ::dup2(out, 1); else ::close(1);
        if (err >= 0) ::dup2(err, 2); else ::close(2);
        prepare();
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Whether every directory above path lets other users through and path
// lets them run it.
bool reachable_by_others(const std::string& path)
{
    for (std::filesystem::path p = std::filesystem::absolute(path); !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (p == p.root_path()) break;
    }
    return true;
}

// A failed standard output leaves every output file as it was: the
// renames come after the table is written and flushed.
TEST(AccuracyOutputCommittedLast, AFailedStandardOutputReplacesNothing)
{
    for (const bool explain : {false, true}) {
        SCOPED_TRACE(explain ? "--sweep --explain" : "the table");
        const std::vector<std::string> arguments =
            explain ? std::vector<std::string>{"--sweep", "invhyp_dbl_a", "--explain"} : short_run;
        TempDir dir;
        write_file(dir / "out.csv", "earlier\n");
        const auto full = run_program(tool, "/dev/full", with(arguments, {"--csv", dir / "out.csv"}));
        EXPECT_EQ(full.exit_status, 1);
        const std::string last = "invhyp_accuracy: cannot write the standard output: No space left on device\n";
        EXPECT_EQ(full.err.substr(full.err.size() - std::min(full.err.size(), last.size())), last) << full.err;
        EXPECT_EQ(slurp(dir / "out.csv"), "earlier\n");
        EXPECT_EQ(dir.files(), std::vector<std::string>{"out.csv"});

        // A closed standard output, and a reader that has gone (SIGPIPE).
        const int closed = run_with(with(arguments, {"--csv", dir / "out.csv"}), -1, -1, [] {});
        EXPECT_TRUE(WIFEXITED(closed) && WEXITSTATUS(closed) == 1) << closed;
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        ::close(pipe_ends[0]);
        const int gone = run_with(with(arguments, {"--csv", dir / "out.csv"}), pipe_ends[1], -1, [] {});
        ::close(pipe_ends[1]);
        EXPECT_TRUE(WIFSIGNALED(gone) && WTERMSIG(gone) == SIGPIPE) << gone;
        EXPECT_EQ(slurp(dir / "out.csv"), "earlier\n");
        EXPECT_EQ(dir.files(), std::vector<std::string>{"out.csv"});
    }

    // With the error stream closed, the temporary does not take its
    // descriptor: the status line goes nowhere, not into the CSV.
    TempDir dir;
    const int null = ::open("/dev/null", O_WRONLY);
    const int status = run_with(with(short_run, {"--csv", dir / "t.csv"}), null, -1, [] {});
    ::close(null);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(slurp(dir / "t.csv").rfind(csv_header, 0), 0u) << slurp(dir / "t.csv");
}

// Targets the rename could not replace, and the file the standard output
// goes to, are refused before anything is measured (10^9 samples would
// take minutes).
TEST(AccuracyOutputCommittedLast, TargetsTheRenameCannotReplaceAreRefusedFirst)
{
    TempDir dir;
    write_file(dir / "kept.csv", "earlier\n");
    write_file(dir / "append.csv", "earlier\n");
    const bool append_only = std::system(("chattr +a " + dir / "append.csv" + " 2>/dev/null").c_str()) == 0;
    const std::vector<std::string> long_table = {"--samples", "1000000000"};
    if (append_only) {
        const auto r = run_program(tool, "", with(long_table, {"--csv", dir / "kept.csv", "--svg", dir / "append.csv"}));
        std::system(("chattr -a " + dir / "append.csv").c_str());
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_NE(r.err.find("--svg: cannot replace " + dir / "append.csv" + ": it is append-only"), std::string::npos) << r.err;
    }
    // The same file as the standard output: the table would be lost.
    const auto same = run_program(tool, dir / "kept.csv", {"--sweep", "invhyp_wide", "--csv", dir / "kept.csv"});
    EXPECT_EQ(same.exit_status, 2);
    EXPECT_NE(same.err.find("--csv and the standard output name the same file"), std::string::npos) << same.err;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"append.csv", "kept.csv"}));

    // Another user's file in a sticky directory (as root, the run is made
    // by nobody in a directory root owns).  nobody must be able to reach
    // the tool (and, in a shared build, the libraries beside it).
    if (::geteuid() == 0 && !reachable_by_others(tool)) {
        GTEST_SKIP() << "the build tree is not reachable by other users: the sticky directory's case is not run";
    }
    if (::geteuid() == 0) {
        TempDir sticky;
        ASSERT_EQ(::chmod(sticky.path().c_str(), 01777), 0);
        write_file(sticky / "root.csv", "earlier\n");
        ASSERT_EQ(::chmod((sticky / "root.csv").c_str(), 0666), 0);
        const int null = ::open("/dev/null", O_WRONLY);
        const std::string err_file = sticky / "err";
        const int status = run_with(with(long_table, {"--csv", sticky / "root.csv"}), null, -2, [&] {
            const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(err, 2);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
        });
        ::close(null);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_NE(slurp(err_file).find("another user's file in a sticky directory"), std::string::npos) << slurp(err_file);
        EXPECT_EQ(slurp(sticky / "root.csv"), "earlier\n");
    }
}

TEST(AccuracyOutputSignals, EveryCatchableEndingSignalRemovesTheTemporaries)
{
    for (const int signal : {SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPIPE, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        write_file(dir / "table.csv", "earlier\n");
        const pid_t pid = start({"--samples", "1000000000", "--threads", "1", "--csv", dir / "table.csv"}, [] {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
        });
        ASSERT_GT(pid, 0);
        for (int k = 0; k < 500 && dir.files().size() < 2; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(dir.files().size(), 2u) << "the temporary beside the target";
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(dir.files(), std::vector<std::string>{"table.csv"});
        EXPECT_EQ(slurp(dir / "table.csv"), "earlier\n");
    }
}

}  // namespace

namespace {

// Memory exhausted while reading a partial (a limit on the address space):
// exit status 1, one line, the output file as it was and no temporary.
TEST(AccuracyOutputFailures, MemoryExhaustionLeavesTheOutputsAsTheyWere)
{
    if (INVHYP_TEST_SANITIZED) GTEST_SKIP() << "a sanitizer's runtime does not start under a limit on the address space";
    TempDir dir;
    write_file(dir / "out.csv", "earlier\n");
    {
        std::ofstream big(dir / "big", std::ios::binary);
        big << "invhyp_accuracy partial 2\n";
        const std::string line(1 << 20, 'x');
        for (int k = 0; k < 400; ++k) big << line;
    }
    const std::string err_file = dir / "err";
    const pid_t pid = start({"--merge", "--csv", dir / "out.csv", dir / "big"}, [&] {
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        const rlimit small{rlim_t{256} << 20, rlim_t{256} << 20};
        ::setrlimit(RLIMIT_AS, &small);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(slurp(err_file), "invhyp_accuracy: out of memory\n");
    EXPECT_EQ(slurp(dir / "out.csv"), "earlier\n");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"big", "err", "out.csv"}));
}

}  // namespace
