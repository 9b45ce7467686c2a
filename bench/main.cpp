// invhyp_bench: the nine functions in each profile, beside their floor and
// the C library's counterpart, then a summary of the ratios
// function / floor and function / C library, from the medians of the
// repetitions (5 unless --benchmark_repetitions says otherwise).
#include "bench/figure.hpp"
#include "bench/arguments.hpp"
#include "bench/array_benchmarks.hpp"
#include "bench/cr_benchmarks.hpp"
#include "bench/crf_benchmarks.hpp"
#include "bench/crl_benchmarks.hpp"
#include "bench/rounding_benchmarks.hpp"
#include "invhyp/function_table.hpp"

#include "tools/version.hpp"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace invhyp;
using namespace invhyp::bench;
using functions::id;

// The C library's counterparts, on the same arguments, each called with
// its own argument type.
void register_c_library(const functions::facts& f)
{
    const std::string name = std::string(f.name) + "/c_library/" + f.c_name;
    const auto add = [&](auto run) { benchmark::RegisterBenchmark(name.c_str(), run); };
    switch (f.function) {
    case id::arcsinh: add([](benchmark::State& s) { over(s, arguments<double>(id::arcsinh), [](double x) { return std::asinh(x); }); }); break;
    case id::arccosh: add([](benchmark::State& s) { over(s, arguments<double>(id::arccosh), [](double x) { return std::acosh(x); }); }); break;
    case id::arctanh: add([](benchmark::State& s) { over(s, arguments<double>(id::arctanh), [](double x) { return std::atanh(x); }); }); break;
    case id::arcsinhl: add([](benchmark::State& s) { over(s, arguments<long double>(id::arcsinhl), [](long double x) { return std::asinh(x); }); }); break;
    case id::arccoshl: add([](benchmark::State& s) { over(s, arguments<long double>(id::arccoshl), [](long double x) { return std::acosh(x); }); }); break;
    case id::arctanhl: add([](benchmark::State& s) { over(s, arguments<long double>(id::arctanhl), [](long double x) { return std::atanh(x); }); }); break;
    case id::sinhl_exp: add([](benchmark::State& s) { over(s, arguments<long double>(id::sinhl_exp), [](long double x) { return std::sinh(x); }); }); break;
    case id::coshl_exp: add([](benchmark::State& s) { over(s, arguments<long double>(id::coshl_exp), [](long double x) { return std::cosh(x); }); }); break;
    case id::tanhl_exp: add([](benchmark::State& s) { over(s, arguments<long double>(id::tanhl_exp), [](long double x) { return std::tanh(x); }); }); break;
    }
}

const bool registered = [] {
    for (const functions::facts& f : functions::table) register_c_library(f);
    return true;
}();

// Nanoseconds per call of each benchmark that ran: the median of its
// repetitions, or its one run.
class summary_reporter : public benchmark::ConsoleReporter {
public:
    explicit summary_reporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            const double ns = r.GetAdjustedRealTime() / static_cast<double>(argument_count);  // time unit: ns
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            // A benchmark's time per call under its name, each of its
            // counters under name:counter.
            (median ? median_ : single_)[name] = ns;
            for (const auto& [counter, c] : r.counters) (median ? median_ : single_)[name + ":" + counter] = c.value;
        }
    }


    std::optional<double> ns(const std::string& name) const
    {
        if (const auto m = median_.find(name); m != median_.end()) return m->second;
        if (const auto s = single_.find(name); s != single_.end()) return s->second;
        return std::nullopt;
    }

    // One line per function and profile whose library benchmark ran; a
    // figure whose benchmark did not run (a filtered run) is "-".
    void print_summary() const
    {
        const auto ratio = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
            if (!a || !b) return std::nullopt;
            return *a / *b;
        };
        bool header = false;
        for (const functions::facts& f : functions::table) {
            const auto c = ns(std::string(f.name) + "/c_library/" + f.c_name);
            for (const char* p : {"ieee", "saturating"}) {
                const std::string base = std::string(f.name) + "/" + p + "/";
                const auto lib = ns(base + "library");
                if (!lib) continue;
                if (!header) {
                    std::printf("\n%-10s %-11s %10s %10s %10s %14s %16s\n", "function", "profile", "ns/call", "floor ns",
                                "C ns", "vs floor", "vs C library");
                    header = true;
                }
                const auto floor = ns(base + "floor");
                std::printf("%-10s %-11s %10s %10s %10s %14s %16s\n", f.name, p, figure(lib, "").c_str(),
                            figure(floor, "").c_str(), figure(c, "").c_str(), figure(ratio(lib, floor), "x").c_str(),
                            figure(ratio(lib, c), "x").c_str());
            }
        }
    }

private:
    std::map<std::string, double> median_;
    std::map<std::string, double> single_;
};

// Whether --benchmark_color asks for colour: auto (the default) means when
// standard output is a terminal.  The library reads the option only for a
// reporter it makes itself.
bool colour_wanted(int argc, char** argv)
{
    std::string value = "auto";
    constexpr std::string_view option = "--benchmark_color";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == option) value = "true";
        else if (a.substr(0, option.size() + 1) == std::string(option) + "=") value = a.substr(option.size() + 1);
    }
    for (char& ch : value) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (value == "auto") {
        const char* term = std::getenv("TERM");
        return isatty(STDOUT_FILENO) == 1 && term != nullptr && std::string_view(term) != "dumb";
    }
    return value == "1" || value == "t" || value == "true" || value == "y" || value == "yes" || value == "on";
}

}  // namespace

int main(int argc, char** argv)
{
    if (invhyp::printed_version(argc, argv, "invhyp_bench")) return 0;
    // Defaults of this program: five repetitions of 0.1 s each, medians.
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](const char* option) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], option, std::strlen(option)) == 0) return true;
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=5";
    static char min_time[] = "--benchmark_min_time=0.1";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_min_time")) args.push_back(min_time);
    const bool colour = colour_wanted(argc, argv);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    summary_reporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                     : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary();
    print_cr_summary([&](const std::string& name) { return reporter.ns(name); });
    print_crl_summary([&](const std::string& name, const std::string& key) { return reporter.ns(name + ":" + key); });
    print_crf_summary([&](const std::string& name) { return reporter.ns(name); });
    print_rounding_summary([&](const std::string& name) { return reporter.ns(name); });
    print_array_summary([&](const std::string& name) { return reporter.ns(name); });
    benchmark::Shutdown();
    return 0;
}
