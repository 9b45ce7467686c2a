// invhyp_accuracy run as a user runs it: the sweep's CSV agrees with what
// the report programs print, the plot is well-formed SVG with one series
// per pair and precision, the table has its rows and its worst arguments
// can be typed back, bad input gives exit status 2 with one line naming
// the problem, and output files appear whole or not at all.
#include "sweep/deliverables.hpp"
#include "tests/report_text.hpp"
#include "tests/run_program.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using invhyp::testkit::residuals_of_report;
using invhyp::testkit::run_program;
using invhyp::testkit::split;
using invhyp::testkit::slurp;
namespace fs = std::filesystem;

std::string bin(const char* name) { return std::string(INVHYP_BIN_DIR) + "/" + name; }

// Owns a scratch directory for one test or one case and removes it with its contents at the end of
// the scope, so that the cases of a loop cannot see each other's files.
class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/invhyp-accuracy-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& file) const { return (path_ / file).string(); }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    fs::path path_;
};

// A null conversion means that the program prints no column of that precision; the sweep test
// derives the column flags for residuals_of_report from it.
struct Deliverable {
    const char* name;
    const char* double_conversion;    // how the program prints a double residual, or nullptr
    const char* extended_conversion;  // an extended one
};

// The registry's programs, with the conversions of their layouts.
std::vector<Deliverable> deliverables()
{
    using invhyp::sweep::layout;
    std::vector<Deliverable> all;
    for (const invhyp::sweep::deliverable& d : invhyp::sweep::deliverables) {
        // The conversion has to match the digits of the layout: a report printed with %g carries
        // six significant digits, and a comparison at fifteen would fail on the digits it left
        // out.
        switch (d.layout) {
        case layout::double_only: all.push_back({d.name, "%.15g", nullptr}); break;
        case layout::side_by_side_fixed: all.push_back({d.name, "%.15g", "%.21Lg"}); break;
        case layout::side_by_side_plain: all.push_back({d.name, "%g", "%Lg"}); break;
        case layout::extended_only: all.push_back({d.name, nullptr, "%Lg"}); break;
        }
    }
    return all;
}

// The value a program would print for x, read back.
long double as_printed(const char* conversion, long double x, bool extended)
{
    // Printing and reading back rounds x to the digits the report shows, so both sides of a
    // comparison have lost the same digits: with %g, 0.123456789 becomes 0.123457. %g and %.15g
    // take a double, hence the cast; handing them a long double would be undefined behaviour.
    char text[64];
    if (extended)
        std::snprintf(text, sizeof text, conversion, x);
    else
        std::snprintf(text, sizeof text, conversion, static_cast<double>(x));
    return std::strtold(text, nullptr);
}

// Joins two separate outputs, the tool's sweep as CSV and the report program's own text. Both are
// keyed by pair and precision and kept in row order, then compared row by row at the report's
// digits.
TEST(AccuracySweep, CsvHoldsEveryResidualTheReportPrints)
{
    for (const Deliverable& d : deliverables()) {
        SCOPED_TRACE(d.name);
        TempDir dir;
        const auto tool = run_program(bin("invhyp_accuracy"), "", {"--sweep", d.name, "--csv", dir / "sweep.csv"});
        ASSERT_EQ(tool.exit_status, 0) << tool.err;
        const auto report = run_program(bin(d.name));
        ASSERT_EQ(report.exit_status, 0);

        // The program's residuals, per pair and column, in report order.
        const auto printed = residuals_of_report(report.out, d.double_conversion != nullptr, d.extended_conversion != nullptr);

        // The key is pair and precision, fields 1 and 2 of a row; field 6 is the residual.
        // Appending in file order keeps the n-th value level with the n-th residual of the report.
        std::map<std::pair<std::string, std::string>, std::vector<long double>> csv;
        const auto rows = split(slurp(dir / "sweep.csv"), '\n');
        ASSERT_EQ(rows.at(0), "deliverable,pair,precision,block,step,u,residual,ulps,bits_lost");
        for (std::size_t n = 1; n < rows.size(); ++n) {
            const auto f = split(rows[n], ',');
            ASSERT_EQ(f.size(), 9u) << rows[n];
            EXPECT_EQ(f[0], d.name);
            csv[{f[1], f[2]}].push_back(std::strtold(f[6].c_str(), nullptr));
        }

        ASSERT_EQ(csv.size(), printed.size());
        for (const auto& [series, values] : csv) {
            SCOPED_TRACE(series.first + " " + series.second);
            // cosh has 41 rows in each precision and the other pairs 83. Fixed numbers catch a row
            // lost from both outputs, which the comparison of the two sizes would let through.
            EXPECT_EQ(values.size(), series.first == "cosh" ? 41u : 83u);
            const auto& p = printed.at(series);
            ASSERT_EQ(values.size(), p.size());
            const bool extended = series.second == "extended";
            const char* conversion = extended ? d.extended_conversion : d.double_conversion;
            for (std::size_t n = 0; n < values.size(); ++n)
                EXPECT_EQ(as_printed(conversion, values[n], extended), std::strtold(p[n].c_str(), nullptr))
                    << "row " << n << ": printed " << p[n];
        }
    }
}

TEST(AccuracySweep, PlotIsWellFormedSvgWithOneSeriesPerPairAndPrecision)
{
    // Three pairs make three series in one precision; invhyp_wide has two precisions and so six
    // series.
    const std::pair<const char*, int> cases[] = {{"invhyp_wide", 6}, {"invhyp_dbl_a", 3}, {"invhyp_ext", 3}};
    for (const auto& [name, series] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string svg = dir / "plot.svg";
        const auto run = run_program(bin("invhyp_accuracy"), "", {"--sweep", name, "--svg", svg});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // xmllint has to be on the PATH: if the shell cannot find it, the status is not 0 and the
        // test fails. The path goes in unquoted, which the fixed template under /tmp permits.
        EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0) << "xmllint rejects " << svg;
        const std::string text = slurp(svg);
        int found = 0;
        for (auto at = text.find("<g class=\"series\""); at != std::string::npos; at = text.find("<g class=\"series\"", at + 1))
            ++found;
        EXPECT_EQ(found, series);
    }
}

// One run over all functions at their default ranges is used twice: each CSV row is checked for
// what rounding to nearest implies, then the worst argument of one arccosh row goes back in as
// input.
TEST(AccuracyTable, HasTheLibraryAndCLibraryRowsAndItsWorstArgumentsCanBeTypedBack)
{
    TempDir dir;
    const auto all = run_program(bin("invhyp_accuracy"), "", {"--samples", "500", "--csv", dir / "all.csv"});
    ASSERT_EQ(all.exit_status, 0) << all.err;
    const auto rows = split(slurp(dir / "all.csv"), '\n');
    int c_library = 0;
    int cr = 0;
    std::vector<std::string> arccosh_ieee;
    // Fields used here: 0 function, 1 build, 3 rounding mode, 4 samples, 5 largest error in ulps,
    // 6 the argument it occurred at, 8 share within half an ulp, 9 share correctly rounded.
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const auto f = split(rows[n], ',');
        ASSERT_EQ(f.size(), 10u);
        EXPECT_EQ(f[3], "nearest");
        EXPECT_EQ(f[4], "500");
        EXPECT_EQ(f[9], f[8]) << "to nearest, correctly rounded is within half an ulp";
        c_library += f[1] == "C library";
        // A result correctly rounded to nearest is at most half an ulp off, so the largest error
        // is bounded by 0.5 and the share within half an ulp is exactly one.
        if (f[1] == "cr") {
            ++cr;
            EXPECT_LE(std::stod(f[5]), 0.5) << rows[n];
            EXPECT_EQ(f[8], "1.000000") << rows[n];
        }
        if (f[0] + "," + f[1] == "arccosh,ieee") arccosh_ieee = f;
        EXPECT_NE(all.out.find(f[6]), std::string::npos) << "the table shows the worst argument " << f[6];
    }
    // rows also holds the header, hence the - 1: 40 lines less the header, 12 C library rows and
    // 12 cr rows leave 15. A row added to the tool changes one of these three counts.
    EXPECT_EQ(rows.size() - 1 - c_library - cr, 15u) << "the library's rows";
    EXPECT_EQ(c_library, 12) << "the nine recipes' counterparts and the double sinh, cosh and tanh";
    EXPECT_EQ(cr, 12) << "the correctly rounded double functions (six) and extended ones (six)";

    // arccosh in the ieee profile, re-measured at its worst argument alone.
    ASSERT_FALSE(arccosh_ieee.empty());
    const auto& f = arccosh_ieee;
    // With --min equal to --max the range is a single point, so each of the three samples is the
    // argument taken from the CSV. Matching the error needs the printed argument to read back as
    // the same number.
    const auto again = run_program(bin("invhyp_accuracy"), "",
                                   {"--function", "arccosh", "--min", f[6], "--max", f[6], "--samples", "3", "--csv",
                                    dir / "again.csv"});
    ASSERT_EQ(again.exit_status, 0) << again.err;
    // Element 0 is the header and the first data row is taken, so this counts on the ieee build
    // being listed first for arccosh.
    const auto g = split(split(slurp(dir / "again.csv"), '\n').at(1), ',');
    EXPECT_EQ(g[5], f[5]);  // the same largest error
    EXPECT_EQ(g[6], f[6]);
}

TEST(AccuracyInput, BadInputGivesExitStatusTwoAndOneLineNamingIt)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Each message is a fragment looked for anywhere in the line. Whole numbers are read strictly,
    // whereas strtoull by itself would skip a leading blank and wrap a minus sign. Range ends are
    // echoed in hexadecimal, so --min 2 --max 1 appears as [0x1p+1, 0x1p+0]. 1e-5000 lies below
    // the smallest long double subnormal, about 3.6e-4951, and cannot be told from 0 once
    // converted. The paths under /nonexistent rely on there being no such directory.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--samples"}, "option --samples needs a value"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--samples", "12x"}, "--samples: not a whole number: '12x'"},
        {{"--samples", "0"}, "--samples: 0 is out of range"},
        {{"--samples", "1000000001"}, "--samples: 1000000001 is out of range"},
        {{"--seed", "-1"}, "--seed: not a whole number"},
        {{"--threads", "0"}, "--threads: 0 is out of range"},
        {{"--min", "abc"}, "--min: not a number: 'abc'"},
        {{"--max", "inf"}, "--max: inf is out of range"},
        {{"--function", "arctanh", "--max", "1"}, "is outside the domain of arctanh"},
        {{"--function", "arccoshl", "--min", "0.5"}, "is outside the domain of arccoshl"},
        {{"--function", "sinhl_exp", "--max", "20000"}, "is outside the domain of sinhl_exp"},
        {{"--function", "arcsinh", "--min", "2", "--max", "1"}, "empty range [0x1p+1, 0x1p+0] for arcsinh"},
        {{"--max", "0.5"}, "for arccosh"},  // below every default minimum of arccosh
        {{"--function", "arcsine"}, "unknown function 'arcsine'"},
        {{"--sweep", "invhyp_dbl_e"}, "unknown report program 'invhyp_dbl_e'"},
        {{"--sweep", "invhyp_wide", "--samples", "10"}, "--samples does not apply to --sweep"},
        {{"--explain"}, "--explain needs --sweep"},
        {{"--explain", "--sweep", "invhyp_wide", "--explain"}, "--explain given more than once"},
        {{"--merge", "--merge", "p"}, "--merge given more than once"},
        {{"--samples", " 1"}, "--samples: not a whole number: ' 1'"},
        {{"--samples", "0x10"}, "--samples: not a whole number: '0x10'"},
        {{"--samples", "1 "}, "--samples: not a whole number: '1 '"},
        {{"--search", "10"}, "--search is now --search-evaluations N"},
        {{"--rounding", "upward"}, "--rounding: unknown rounding mode 'upward'"},
        {{"--rounding", "up,up"}, "--rounding: up given twice"},
        {{"--family", "gnu"}, "--family: unknown family 'gnu'"},
        {{"--family", "loaded"}, "--family loaded needs --library PATH"},
        {{"--function", "asinh", "--family", "recipes"}, "no row is both of --function and of --family"},
        {{"--function", "asinh,"}, "--function: an empty name in 'asinh,'"},
        {{"--symbol", "asinh=f"}, "--symbol needs --library PATH"},
        {{"--library", "/nonexistent.so"}, "--library: cannot read /nonexistent.so"},
        {{"--sweep", "invhyp_wide", "--rounding", "up"}, "--rounding does not apply to --sweep"},
        {{"--samples", "5", "--samples", "6"}, "--samples given more than once"},
        {{"--function", "arcsinh", "--function", "arccosh"}, "--function given more than once"},
        {{"--sweep", "invhyp_wide", "--threads", "2"}, "--threads does not apply to --sweep"},
        {{"--function", "arcsinhl", "--min", "1e-5000"}, "--min: 1e-5000 is out of range"},
        {{"--sweep", "invhyp_wide", "--csv", "/nonexistent/sweep.csv"}, "cannot write /nonexistent/sweep.csv: No such file"},
        {{"--function", "arcsinh", "--samples", "10", "--csv", "/proc/x.csv"}, "cannot write /proc/x.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.front() << " ... (" << c.arguments.size() << " arguments)");
        const auto run = run_program(bin("invhyp_accuracy"), "", c.arguments);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 can match only at 0, so this asks whether the line starts with the
        // program's name.
        EXPECT_EQ(run.err.rfind("invhyp_accuracy: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// strtold flags a subnormal result as a range error; the decimal form of a
// subnormal inside the domain is as good as its hexadecimal one.
TEST(AccuracyInput, DecimalSubnormalsInsideTheDomainAreTakenLikeTheirHexForm)
{
    TempDir dir;
    // Both bounds are subnormal: they lie below the smallest normal extended value, about
    // 3.4e-4932, and above the smallest subnormal.
    const auto decimal = run_program(bin("invhyp_accuracy"), "",
                                     {"--function", "arcsinhl", "--min", "1e-4940", "--max", "1e-4935", "--samples", "50",
                                      "--csv", dir / "decimal.csv"});
    ASSERT_EQ(decimal.exit_status, 0) << decimal.err;
    char lo[64];
    char hi[64];
    // %La prints the exact value, so the second run gets the very bounds that the decimal text is
    // rounded to. Both runs use the default seed, so the draws and the CSV must then be identical.
    std::snprintf(lo, sizeof lo, "%La", std::strtold("1e-4940", nullptr));
    std::snprintf(hi, sizeof hi, "%La", std::strtold("1e-4935", nullptr));
    const auto hex = run_program(bin("invhyp_accuracy"), "",
                                 {"--function", "arcsinhl", "--min", lo, "--max", hi, "--samples", "50", "--csv",
                                  dir / "hex.csv"});
    ASSERT_EQ(hex.exit_status, 0) << hex.err;
    EXPECT_EQ(slurp(dir / "decimal.csv"), slurp(dir / "hex.csv"));
    // Shows that the range did reach subnormals: 1e-4935 is more than 2^15 times below the
    // smallest normal value, so at least 15 leading bits of the significand are zero, which %La
    // prints as 0x0.00.
    EXPECT_NE(slurp(dir / "hex.csv").find("0x0.00"), std::string::npos) << "subnormal worst arguments";
}

TEST(AccuracyOutput, FilesAreWrittenWholeOrNotAtAll)
{
    TempDir dir;
    {
        std::ofstream(dir / "sweep.csv") << "earlier\n";
    }
    // The plot's directory does not exist: the run fails before the CSV is
    // replaced, and nothing is left beside it.
    const auto failed = run_program(bin("invhyp_accuracy"), "",
                                    {"--sweep", "invhyp_wide", "--csv", dir / "sweep.csv", "--svg", dir / "no/plot.svg"});
    EXPECT_EQ(failed.exit_status, 2);
    EXPECT_EQ(slurp(dir / "sweep.csv"), "earlier\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"sweep.csv"});

    const auto done = run_program(bin("invhyp_accuracy"), "", {"--sweep", "invhyp_wide", "--csv", dir / "sweep.csv"});
    ASSERT_EQ(done.exit_status, 0) << done.err;
    // 415 lines: the header and, in each of two precisions, 83 rows for two of the pairs and 41
    // for cosh.
    EXPECT_EQ(split(slurp(dir / "sweep.csv"), '\n').size(), 1u + 2 * (83 + 83 + 41));
    EXPECT_EQ(dir.files(), std::vector<std::string>{"sweep.csv"});
}

}  // namespace

namespace {

const std::string accuracy = std::string(INVHYP_BIN_DIR) + "/invhyp_accuracy";

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The run of the README's example, split three ways on different thread
// counts and merged in another order: the table and CSV of the whole run,
// byte for byte.
TEST(AccuracyShards, MergedShardsPrintTheWholeRunsTableAndCsv)
{
    TempDir dir;
    // Kept as option and value in turn. The lambda `other` below steps through the list by twos
    // and would miss options if a flag without a value were put in.
    const std::vector<std::string> run = {"--samples", "12000", "--seed", "5", "--search-evaluations", "14000", "--threads", "2"};
    const auto whole = run_program(accuracy, "", joined(run, {"--csv", dir / "whole.csv"}));
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    for (const char* k : {"1", "2", "3"}) {
        const auto shard = run_program(accuracy, "", joined(run, {"--shard", std::string(k) + "/3", "--partial",
                                                                  dir / (std::string("part") + k)}));
        ASSERT_EQ(shard.exit_status, 0) << shard.err;
        EXPECT_EQ(shard.out, "");
    }
    const auto merged = run_program(accuracy, "", {"--merge", "--csv", dir / "merged.csv", dir / "part2", dir / "part3",
                                                   dir / "part1"});
    ASSERT_EQ(merged.exit_status, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out);
    EXPECT_EQ(slurp(dir / "merged.csv"), slurp(dir / "whole.csv"));
    EXPECT_NE(whole.out.find("search of "), std::string::npos);

    // Bad merges: exit 2, one line, nothing written.
    const auto other = [&](const std::vector<std::string>& change, const char* name) {
        // Makes a partial that differs from part3 in one setting. The inner loop finds the
        // option's name and overwrites the value after it: for {"--seed", "6"} the name is at
        // a[2], and a[3] goes from 5 to 6. Running it as shard 3 of 3 lets it stand in for part3,
        // so the set of shards looks complete and only the changed setting can cause the refusal.
        auto a = run;
        for (std::size_t i = 0; i + 1 < change.size(); i += 2)
            for (std::size_t j = 0; j + 1 < a.size(); j += 2)
                if (a[j] == change[i]) a[j + 1] = change[i + 1];
        const auto r = run_program(accuracy, "", joined(a, {"--shard", "3/3", "--partial", dir / name}));
        // An ASSERT would not compile here: it returns without a value, and this lambda returns
        // the path.
        EXPECT_EQ(r.exit_status, 0) << r.err;
        return dir / name;
    };
    const std::string seed = other({"--seed", "6"}, "seed6");
    const std::string samples = other({"--samples", "12001"}, "samples");
    const std::string search = other({"--search-evaluations", "21000"}, "search");
    // Shares all settings with the other parts except the division into shards, so it is the shard
    // count that gets it refused.
    const auto of_four = run_program(accuracy, "", joined(run, {"--shard", "4/4", "--partial", dir / "of4"}));
    ASSERT_EQ(of_four.exit_status, 0);
    const auto one_function = run_program(accuracy, "", {"--function", "arcsinh", "--samples", "12000", "--seed", "5",
                                                         "--search-evaluations", "14000", "--threads", "2", "--shard", "3/3",
                                                         "--partial", dir / "arcsinh"});
    ASSERT_EQ(one_function.exit_status, 0);
    {
        // Begins as a real partial does, so the missing checksum line is what gives it away.
        std::ofstream(dir / "garbage") << "invhyp_accuracy partial 2\nsamples 12000\n";
    }
    struct Case {
        std::vector<std::string> partials;
        const char* message;
    };
    // Most lists are the good pair part1 and part2 with one unsuitable third file. The second list
    // holds all three shards and repeats one, so that the repeat and not a gap is reported. The
    // empty list leaves --merge with options only.
    const Case cases[] = {
        {{dir / "part1", dir / "part2"}, "shard 3 of 3 is missing"},
        {{dir / "part1", dir / "part2", dir / "part3", dir / "part2"}, "shard 2 of 3 given twice"},
        {{dir / "part1", dir / "part2", seed}, "is a partial of another run"},
        {{dir / "part1", dir / "part2", samples}, "is a partial of another run"},
        {{dir / "part1", dir / "part2", search}, "is a partial of another run"},
        {{dir / "part1", dir / "part2", dir / "arcsinh"}, "is a partial of another run"},
        {{dir / "part1", dir / "part2", dir / "of4"}, "is shard 4 of 4"},
        {{dir / "part1", dir / "part2", dir / "garbage"}, "not a partial result of invhyp_accuracy (no checksum at its end"},
        {{dir / "part1", dir / "part2", dir / "whole.csv"}, "not a partial result"},
        {{dir / "part1", dir / "part2", dir / "absent"}, "cannot read"},
        {{}, "--merge needs the partial files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = run_program(accuracy, "", joined({"--merge", "--csv", dir / "refused.csv"}, c.partials));
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(dir / "refused.csv"));
    }
}

TEST(AccuracyShards, ShardOptionsAreCheckedLikeTheOthers)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // These must fail on the arguments alone: the test never creates p or t.csv. 4/3 and 0/3 get
    // different messages, since 0 is outside the range of K while 4 is a valid number that exceeds
    // this N.
    const Case cases[] = {
        {{"--shard", "2/3"}, "--shard needs --partial FILE"},
        {{"--partial", "p"}, "--partial needs --shard K/N"},
        {{"--shard", "4/3", "--partial", "p"}, "--shard: shard 4 of 3 does not exist"},
        {{"--shard", "0/3", "--partial", "p"}, "--shard: 0 is out of range"},
        {{"--shard", "3", "--partial", "p"}, "--shard: not K/N: '3'"},
        {{"--shard", "1/2", "--partial", "p", "--csv", "t.csv"}, "--csv does not apply to --shard"},
        {{"--merge", "--samples", "5", "p"}, "--samples does not apply to --merge"},
        {{"--search-evaluations", "-1"}, "--search-evaluations: not a whole number"},
        {{"--sweep", "invhyp_wide", "--search-evaluations", "1"}, "--search-evaluations does not apply to --sweep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = run_program(accuracy, "", c.arguments);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
