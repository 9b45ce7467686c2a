// invhyp_accuracy's partial files cannot lie: a run split into shards and
// merged prints the unsplit run's table and writes its files byte for
// byte; a partial edited, cut, made up, made by another build or against
// another C library or library is refused with exit status 2, one line,
// and nothing written.  The checksum is recomputed here from its
// definition (FNV-1a of every byte above its line), so that an edit that
// fixes it up reaches the checks of the content.
#include "tests/report_text.hpp"
#include "tests/run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using invhyp::testkit::run_program;
using invhyp::testkit::slurp;
namespace fs = std::filesystem;

const std::string tool = std::string(INVHYP_BIN_DIR) + "/invhyp_accuracy";

// Owns one fresh directory: the constructor creates it and the destructor removes it with
// everything inside, also when a failed ASSERT leaves the test early. Copying is deleted because
// two owners would remove the same tree.
class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/invhyp-partial-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& file) const { return (path_ / file).string(); }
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

// The temporary stream closes at the end of the statement, so the text is in the file before the
// tool is started. An existing file is truncated, which lets the name "bad" serve for case after
// case.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The text with its checksum line made right again.
std::string resealed(std::string text)
{
    // Searching from size - 2 skips the newline that ends the text and finds the one before its
    // last line. For "end\nchecksum 0x0\n", 17 bytes, the search starts at 15 and finds 3, and the
    // resize keeps the 4 bytes "end\n". The text must end in a newline; its last line is dropped
    // whatever it holds.
    const std::size_t last = text.rfind('\n', text.size() - 2);
    text.resize(last + 1);
    std::uint64_t h = 0xcbf29ce484222325u;
    // The cast keeps a byte above 0x7f from being sign-extended into the upper bits of the hash;
    // the product wraps modulo 2^64, as the definition wants.
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    char line[64];
    std::snprintf(line, sizeof line, "checksum 0x%016llx\n", static_cast<unsigned long long>(h));
    return text + line;
}

// The text with the first line starting with `prefix` replaced whole.
std::string with_line(std::string text, const std::string& prefix, const std::string& line)
{
    // The newline in the search ties the prefix to the start of a line, and + 1 steps over it. The
    // prefix must therefore begin some line after the first.
    const std::size_t at = text.find("\n" + prefix) + 1;
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, line);
}

// The n-th field (from 0) of the first line starting with `prefix`, set.
std::string with_field(std::string text, const std::string& prefix, int n, const std::string& value)
{
    const std::size_t at = text.find("\n" + prefix) + 1;
    const std::size_t end = text.find('\n', at);
    auto fields = invhyp::testkit::split(text.substr(at, end - at), ' ');
    // Field 0 is the line's leading word, so in a candidate row 1 is SAMPLES, 3 is AT and 6 is
    // WITHIN. at() throws when the line has fewer fields than the test believes.
    fields.at(static_cast<std::size_t>(n)) = value;
    std::string line;
    for (const auto& f : fields) line += (line.empty() ? "" : " ") + f;
    return text.replace(at, end - at, line);
}

// Options common to the runs of both tests. Thread count, shard and output files are left for each
// run to add.
const std::vector<std::string> run = {"--function", "arcsinh,asinhl", "--samples", "9000", "--seed", "3",
                                      "--search-evaluations", "3000", "--rounding", "nearest,up"};

TEST(AccuracyPartials, MergedShardsGiveTheUnsplitRunsTableAndFilesByteForByte)
{
    TempDir dir;
    const auto outputs = [&](const std::string& tag) {
        return std::vector<std::string>{"--csv", dir / (tag + ".csv"), "--histogram", dir / (tag + ".hist"),
                                        "--histogram-svg", dir / (tag + ".hist.svg"), "--svg", dir / (tag + ".svg")};
    };
    // The whole run uses two threads and the shards one each, and the merge below names them as 3,
    // 1, 2, so equality also shows that neither thread count nor order reaches the results.
    const auto whole = run_program(tool, "", joined(joined(run, {"--threads", "2"}), outputs("whole")));
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    for (const char* k : {"1", "2", "3"}) {
        const auto shard = run_program(tool, "", joined(run, {"--threads", "1", "--shard", std::string(k) + "/3",
                                                              "--partial", dir / (std::string("p") + k)}));
        ASSERT_EQ(shard.exit_status, 0) << shard.err;
    }
    // The arguments after -- are read as files, not options. No sampling option is given again:
    // the merge takes samples, seed and rounding from the partials.
    const auto merged = run_program(tool, "", joined(joined({"--merge"}, outputs("merged")), {"--", dir / "p3", dir / "p1", dir / "p2"}));
    ASSERT_EQ(merged.exit_status, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out);
    for (const char* ext : {".csv", ".hist", ".hist.svg", ".svg"})
        EXPECT_EQ(slurp(dir / (std::string("merged") + ext)), slurp(dir / (std::string("whole") + ext))) << ext;
    EXPECT_NE(whole.out.find("search of 3000 evaluations"), std::string::npos);
}

TEST(AccuracyPartials, EveryTamperingIsRefusedWithNothingWritten)
{
    TempDir dir;
    for (const char* k : {"1", "2"}) {
        const auto shard = run_program(tool, "", joined(run, {"--shard", std::string(k) + "/2", "--partial", dir / (std::string("p") + k)}));
        ASSERT_EQ(shard.exit_status, 0) << shard.err;
    }
    // The same run and shard as p2 but with a library loaded. The tool wrote it and nobody edited
    // it, so only the comparison with p1 can refuse it.
    const auto library = run_program(tool, "", joined(run, {"--library", PLANTED_LIBRARY, "--shard", "2/2", "--partial", dir / "lib2"}));
    ASSERT_EQ(library.exit_status, 0) << library.err;
    const std::string p2 = slurp(dir / "p2");
    // A unit's first row: candidate SAMPLES MAX AT VALUE SUM WITHIN CORRECT ...
    struct Case {
        std::string name;
        std::string text;  // of the second partial
        std::string message;
    };
    // 2^64 - 1 is the largest value 64 bits hold, so it parses and has to fail the range check;
    // the case with 2^64, one more, has to fail as a number already.
    const std::string samples_max = "18446744073709551615";
    // The first two cases make the same edit: unsealed it stops at the checksum, resealed it
    // reaches the check on counts. The row case renames the cr row to C library, so that one row
    // appears twice.
    const std::vector<Case> cases = {
        {"a count edited", with_field(p2, "candidate ", 6, "99999999"), "its checksum does not match"},
        {"a count edited and resealed", resealed(with_field(p2, "candidate ", 6, "99999999")), "more results counted than samples"},
        {"samples 2^64 - 1", resealed(with_line(p2, "samples ", "samples " + samples_max)), "is out of range"},
        {"a count of 2^64", resealed(with_field(p2, "candidate ", 1, "18446744073709551616")), "expected 'candidate' and ten numbers"},
        {"a maximum outside the range", resealed(with_field(p2, "candidate ", 3, "0x8p-63")), "no sample of the job can have"},
        {"a number spelled otherwise", resealed(with_line(p2, "seed ", "seed 03")), "not as the tool writes it"},
        {"hexadecimal seed", resealed(with_line(p2, "seed ", "seed 0x3")), "expected 'seed N'"},
        {"a row removed", resealed(with_line(p2, "row asinhl cr", "row asinhl C library")), "twice"},
        {"another build", resealed(with_line(p2, "build ", "build gcc 99.1.0, Release")), "made by another build of the tool"},
        {"another C library", resealed(with_line(p2, "c-library ", "c-library glibc 1.0 stable")), "made against another C library"},
        {"a library's shard", slurp(dir / "lib2"), "is a partial of another run"},
        {"cut short", p2.substr(0, p2.size() / 2), "no checksum at its end"},
        {"made up", resealed("invhyp_accuracy partial 2\nsamples 18446744073709551615\nseed 1\nsearch 0\nrounding nearest\n"
                             "job arcsinh 0x8p-43 0x8p+37\nshard 2 of 2\nend\nchecksum 0x0\n"),
         "expected 'tool ...'"},
        {"empty", "", "line 1: expected 'invhyp_accuracy partial 2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir / "bad", c.text);
        const auto r = run_program(tool, "", {"--merge", "--csv", dir / "out.csv", dir / "p1", dir / "bad"});
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.csv"));
    }

    // Inputs that are no partial files, and an input that is also an output.
    fs::create_directory(dir / "a_directory");
    const std::string p1 = slurp(dir / "p1");
    struct Input {
        std::vector<std::string> arguments;
        std::string message;
    };
    // /dev/zero has neither an end nor a newline, so the tool has to give up on an overlong first
    // line instead of reading on. In the last case -- turns --csv into a file name, which must not
    // exist in the working directory.
    const Input inputs[] = {
        {{"--merge", dir / "p1", dir / "a_directory"}, "Is a directory"},
        {{"--merge", dir / "p1", "/dev/zero"}, "line 1: expected 'invhyp_accuracy partial 2', found a longer line"},
        {{"--merge", "--csv", dir / "p1", dir / "p1", dir / "p2"}, "is both a partial to read and the file of --csv"},
        {{"--merge", dir / "p1", "--", "--csv"}, "cannot read --csv"},
    };
    for (const Input& c : inputs) {
        SCOPED_TRACE(c.message);
        const auto r = run_program(tool, "", c.arguments);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(slurp(dir / "p1"), p1);
    // The listing holds just what the test itself made, so the refused runs left no output and no
    // temporary file in the directory.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a_directory", "bad", "lib2", "p1", "p2"}));
}

}  // namespace
