// invhyp_accuracy --library on a library whose errors are planted where
// they are known (accuracy_planted_library.c: MPFR's functions, correctly
// rounded in the caller's mode, moved k ulps up in a window of
// arguments): the tool must find exactly those errors there, in every
// rounding mode, and none elsewhere; rows by their own name; and the
// correctly rounded family correct in every mode.
#include "tests/report_text.hpp"
#include "tests/run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

using invhyp::testkit::run_program;
using invhyp::testkit::slurp;
using invhyp::testkit::split;
namespace fs = std::filesystem;

const std::string tool = std::string(INVHYP_BIN_DIR) + "/invhyp_accuracy";
const std::string planted = PLANTED_LIBRARY;
const std::string planted_name = fs::path(planted).filename().string();

struct Row {
    double max_ulps;
    double within_half;
    double correct;
    std::vector<std::tuple<double, double, unsigned long long>> bins;  // low, high, count
};
using Rows = std::map<std::string, Row>;  // "function,build,rounding"

// Runs the tool with the table and histogram CSVs and reads them back.
Rows measured(std::vector<std::string> arguments)
{
    char dir_name[] = "/tmp/invhyp-library-XXXXXX";
    const fs::path dir = ::mkdtemp(dir_name);
    const std::string table = (dir / "t.csv").string();
    const std::string histogram = (dir / "h.csv").string();
    arguments.insert(arguments.end(), {"--csv", table, "--histogram", histogram, "--threads", "2"});
    const auto run = run_program(tool, "", arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Rows rows;
    const auto lines = split(slurp(table), '\n');
    EXPECT_EQ(lines.at(0), "function,build,format,rounding,samples,max_ulps,max_at,mean_ulps,within_half_ulp,correctly_rounded");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const auto f = split(lines[n], ',');
        rows[f[0] + "," + f[1] + "," + f[3]] = {std::stod(f[5]), std::stod(f[8]), std::stod(f[9]), {}};
    }
    const auto bins = split(slurp(histogram), '\n');
    EXPECT_EQ(bins.at(0), "function,build,format,rounding,bin_low,bin_high,count,share");
    for (std::size_t n = 1; n < bins.size(); ++n) {
        const auto f = split(bins[n], ',');
        rows.at(f[0] + "," + f[1] + "," + f[3]).bins.emplace_back(std::stod(f[4]), std::stod(f[5]), std::stoull(f[6]));
    }
    fs::remove_all(dir);
    return rows;
}

// Every sample's error in (lo, hi], by the histogram.
void expect_all_within(const Row& r, double lo, double hi)
{
    for (const auto& [low, high, count] : r.bins)
        if (count != 0) {
            EXPECT_GE(low, lo) << "a bin (" << low << ", " << high << "] holds " << count;
            EXPECT_LE(high, hi) << "a bin (" << low << ", " << high << "] holds " << count;
        }
}

TEST(AccuracyLibrary, FindsThePlantedErrorsInTheirWindowInEveryModeAndNoneElsewhere)
{
    // asinh: 3 ulps up for 0.5 <= |x| < 1.  In the window a result is the
    // correct rounding moved 3 ulps up, never correctly rounded: 2.5 to 3.5
    // ulps to nearest, 3 to 4 upward (the correct rounding is above the
    // exact value), 2 to 3 downward, toward zero downward for x > 0 and
    // upward for x < 0.
    const Rows inside = measured({"--library", planted, "--function", "asinh", "--rounding", "all", "--min", "0.5", "--max",
                                  "0x1.fffffffffffffp-1", "--samples", "20000"});
    const Rows outside = measured({"--library", planted, "--function", "asinh", "--rounding", "all", "--min", "1", "--max",
                                   "1e6", "--samples", "20000"});
    struct Window {
        const char* mode;
        double lo, hi;  // every error in [lo, hi]
    };
    const Window windows[] = {{"nearest", 2.5, 3.5}, {"up", 3, 4}, {"down", 2, 3}, {"zero", 2, 4}};
    for (const auto& [m, lo, hi] : windows) {
        SCOPED_TRACE(m);
        const bool nearest = std::string(m) == "nearest";
        const Row& in = inside.at("asinh," + planted_name + "," + m);
        EXPECT_EQ(in.correct, 0);
        EXPECT_EQ(in.within_half, 0);
        EXPECT_GT(in.max_ulps, hi - 0.1);
        EXPECT_LE(in.max_ulps, hi);
        expect_all_within(in, lo - 1.0 / 16, hi);  // a bin holds (low, high]

        const Row& out = outside.at("asinh," + planted_name + "," + m);
        EXPECT_EQ(out.correct, 1);
        EXPECT_LE(out.max_ulps, nearest ? 0.5 : 1);
        expect_all_within(out, 0, nearest ? 0.5 : 1);

        // The correctly rounded family beside it, in the same mode.
        EXPECT_EQ(inside.at(std::string("asinh,cr,") + m).correct, 1);
        EXPECT_EQ(outside.at(std::string("asinh,cr,") + m).correct, 1);
        EXPECT_TRUE(inside.count(std::string("asinh,C library,") + m));
    }
    EXPECT_EQ(inside.size(), 3u * 4) << "asinh's rows: the C library's, the library's, cr's";

    // An extended function under another name: 2 ulps for 2 <= |x| < 4.
    const Rows extended = measured({"--library", planted, "--symbol", "asinhl=planted_asinhl", "--function", "asinhl",
                                    "--family", "loaded", "--min", "1", "--max", "8", "--samples", "20000"});
    ASSERT_EQ(extended.size(), 1u);
    const Row& e = extended.at("asinhl," + planted_name + ",nearest");
    // Half the binades of [1, 8] are in the window.
    unsigned long long in_window = 0, total = 0;
    for (const auto& [low, high, count] : e.bins) {
        total += count;
        if (low >= 1.5 && high <= 2.5) {
            in_window += count;
        } else if (count != 0) {
            EXPECT_LE(high, 0.5) << "errors outside the window and the correct rounding";
        }
    }
    EXPECT_GT(in_window, total / 4);
    EXPECT_LT(in_window, total * 3 / 4);
    EXPECT_GT(e.max_ulps, 2.4);
    EXPECT_LE(e.max_ulps, 2.5);
}

TEST(AccuracyLibrary, RowsAreChosenByTheirOwnNameAndAMissingSymbolIsRefused)
{
    const Rows all = measured({"--library", planted, "--samples", "5000"});
    int loaded = 0;
    for (const auto& [key, row] : all) loaded += key.find(planted_name) != std::string::npos;
    EXPECT_EQ(loaded, 1) << "only asinh is the library's own (acosh and the rest come from the C library it links)";

    const Rows cr = measured({"--family", "cr", "--rounding", "up,zero", "--samples", "5000"});
    EXPECT_EQ(cr.size(), 12u * 2) << "the six double members and the six extended ones, in two modes";
    for (const auto& [key, row] : cr) {
        EXPECT_NE(key.find(",cr,"), std::string::npos) << key;
        EXPECT_EQ(row.correct, 1) << key;
    }

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--library", planted, "--symbol", "asinhl=no_such_function"}, "has no function no_such_function"},
        {{"--library", planted, "--symbol", "arcsine=asinh"}, "arcsine is not a C name"},
        {{"--library", "/etc/hostname"}, "--library: cannot load /etc/hostname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = run_program(tool, "", c.arguments);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
