// invhyp_accuracy: how accurate each function of the library is, in ulps
// against exact values from MPFR, beside the C library's counterparts; and
// a report program's sweep in ulps, as a table, CSV and an SVG plot.
//
// Bad input (an unknown or repeated option, a malformed or out-of-range
// number, a range outside a function's domain, an unknown name, an output
// file that cannot be written) gives one line on stderr and exit status 2,
// before anything is measured.  A failure of the machine (a full disk,
// threads that cannot be started, a standard output that cannot be
// written) gives one line naming what failed and exit status 1.
#include "tools/accuracy/explain.hpp"
#include "tools/accuracy/families.hpp"
#include "tools/accuracy/failure.hpp"
#include "tools/accuracy/measure.hpp"
#include "tools/accuracy/partial_file.hpp"
#include "tools/accuracy/staged_file.hpp"
#include "tools/accuracy/sweep.hpp"
#include "tools/accuracy/text.hpp"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace invhyp::accuracy;

constexpr const char* program = "invhyp_accuracy";
constexpr std::uint64_t default_samples = 1'000'000;
constexpr std::uint64_t max_samples = 1'000'000'000;
constexpr unsigned max_threads = 1024;
// Evaluations (reference and one candidate) per second and thread, as
// timed with --search on an AMD EPYC core of the development machine: the
// search's size per second asked for.
constexpr std::uint64_t search_rate_per_thread = 3'500'000;
constexpr double max_search_seconds = 1e6;

// The names, joined with ", " and wrapped to lines under the option texts.
std::string wrapped_names(const std::vector<std::string>& names)
{
    constexpr std::size_t indent = 19;
    constexpr std::size_t line_width = 78;
    std::string out(indent, ' ');
    std::size_t column = indent;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string word = names[k] + (k + 1 < names.size() ? "," : "");
        if (column > indent && column + 1 + word.size() > line_width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

std::string usage()
{
    std::vector<std::string> functions;
    for (const family& f : families()) functions.push_back(f.name);
    return R"(Usage: invhyp_accuracy [OPTION]...
Measures the error of each function of the library in ulps against exact
values, beside the C library's counterparts. The exact values come from a
double-double reference whose relative error is proven below 2^-90, so
that its figures are within 2^-25 ulp (and 2^-50 of themselves) of
MPFR's (128 bits); MPFR scores
one argument in 1024 as well and stops the run if they disagree, scores
what the reference cannot bound and figures within 2^-20 of half an ulp,
and recomputes every printed maximum.

  --function NAME  measure only NAME's rows, one of:
)" + wrapped_names(functions) +
           R"(
  --samples N      arguments per function (default 1000000, at most 10^9)
  --seed N         seed of the arguments (default 1); a run gives the same
                   figures whatever the thread count
  --threads N      worker threads (default: all cores)
  --min X          smallest |x| drawn (default: per function, see below)
  --max X          largest |x| drawn
  --csv FILE       also write the table (or the sweep) as CSV to FILE
  --search SECONDS after the samples, search every row's worst arguments
                   for about SECONDS on --threads (see below)

  --shard K/N --partial FILE
                   measure only shard K of N of the run the other options
                   give, and write its partial results to FILE (give every
                   shard the same options, --threads too with --search)
  --merge [--csv FILE] PARTIAL...
                   fold the partials of the N shards of one run, in any
                   order, into the table (and CSV) of the whole run

  --sweep NAME     instead of the table: the residuals of report program NAME
                   in ulps of u and in bits lost; NAME is one of:
)" + wrapped_names(deliverable_names()) +
           R"(
  --svg FILE       with --sweep: write the plot of the sweep to FILE
  --explain        with --sweep: attribute each residual to the rounding
                   points that make it (the forward value's, the inverse's
                   recipe's, the difference's); --csv and --svg then write
                   the explanation

  --help           print this help and exit

Arguments are drawn log-uniformly in |x| over [min, max], with both signs
except for arccosh, half of whose arguments are drawn log-uniformly in
x - 1 instead (its errors gather just above 1). Default ranges: arcsinh(l)
2^-40..2^40; arccosh(l) 1+eps..2^40; arctanh(l) 2^-40..the largest value
below 1; sinhl_exp and coshl_exp 2^-40..11357.2166, the last argument
whose result is finite (past it, infinity is correct and scores 0);
tanhl_exp 2^-40..8192. The ieee double functions return an unrounded long
double: the ieee/dbl rows score it rounded to double, as a caller storing
a double gets it. X may be decimal or hexadecimal (0x1p-40).
The search refines each row's largest error: random arguments ever closer
around the worst ones found, then a climb over neighbouring numbers of
the format. Its size is fixed in evaluations, SECONDS x threads x )" +
           std::to_string(search_rate_per_thread) + R"(,
the evaluations a thread makes per second on the machine it was timed on
(an AMD EPYC core): so its figures depend on the seed, samples, SECONDS
and --threads (whose default is the machine's core count), never on the
machine's speed or load, which only change how long it takes. The table's max and "at x" then show the refined
maxima; its mean and share within half an ulp stay those of the samples.
Every printed maximum is recomputed by MPFR at its argument.
On a terminal, a run of more than a second shows its progress on the
error stream ("measuring: 42%"), erased when it ends; the run's time
follows on the error stream.
Output files are checked before the measurement and written once it is
done, all or none: a regular file is replaced whole, a symbolic link's
file is replaced and the link kept, a device, FIFO or /dev/stdout is
written in place.
Exit status: 0 on success, 2 on bad input, 1 when the machine fails (a
full disk, threads that cannot be started).
)";
}

// What the command line asks for.
enum class mode : unsigned { table = 1, sweep = 2, merge = 4 };
constexpr unsigned any_mode = 1 | 2 | 4;


std::uint64_t parse_count(const std::string& option, const std::string& text, std::uint64_t lo, std::uint64_t hi)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    const bool digits_only = !text.empty() && text[0] >= '0' && text[0] <= '9' && *end == '\0';
    if (!digits_only) throw bad_input(option + ": not a whole number: '" + text + "'");
    if (errno == ERANGE || v < lo || v > hi)
        throw bad_input(option + ": " + text + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return v;
}

// A finite magnitude above 0, decimal or hexadecimal.  strtold reports a
// subnormal result as ERANGE although it is exact or correctly rounded:
// only a result rounded to 0 or to infinity is out of range.
long double parse_magnitude(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') throw bad_input(option + ": not a number: '" + text + "'");
    if (!std::isfinite(v) || v <= 0 || (errno == ERANGE && v > LDBL_MAX))
        throw bad_input(option + ": " + text + " is out of range (a finite magnitude above 0)");
    return v;
}

struct options {
    std::uint64_t samples = default_samples;
    std::uint64_t seed = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::optional<std::string> function;
    std::optional<long double> min;
    std::optional<long double> max;
    std::optional<std::string> csv;
    std::optional<std::string> sweep;
    std::optional<std::string> svg;
    double search_seconds = 0;
    std::optional<shard> part;
    std::optional<std::string> partial;
    bool merge = false;
    bool explain = false;
    std::vector<std::string> partials;
};

// Seconds of search, a decimal number from 0 to 10^6.
double parse_seconds(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0' || !(v >= 0 && v <= max_search_seconds))
        throw bad_input(option + ": not a number of seconds from 0 to 10^6: '" + text + "'");
    return v;
}

// K/N with 1 <= K <= N.
shard parse_shard(const std::string& option, const std::string& text)
{
    const auto slash = text.find('/');
    if (slash == std::string::npos) throw bad_input(option + ": not K/N: '" + text + "'");
    const auto k = parse_count(option, text.substr(0, slash), 1, 1'000'000);
    const auto n = parse_count(option, text.substr(slash + 1), 1, 1'000'000);
    if (k > n) throw bad_input(option + ": shard " + std::to_string(k) + " of " + std::to_string(n) + " does not exist");
    return {static_cast<unsigned>(k), static_cast<unsigned>(n)};
}

// The command line, read by CLI11 into strings and checked here, so that
// every complaint is one line of ours.  Each option lists the modes it
// applies to; a new one is a line in `declare` and its conversion below.
class command_line {
public:
    explicit command_line(const options& defaults) : o_(defaults)
    {
        app_.set_help_flag();  // --help is ours: its text and its exit status
        app_.allow_extras();
        app_.add_flag("--help", help_);
        app_.add_flag("--merge", merge_);
        app_.add_flag("--explain", explain_);
        constexpr auto table = static_cast<unsigned>(mode::table);
        constexpr auto sweep = static_cast<unsigned>(mode::sweep);
        declare("--function", table);
        declare("--samples", table);
        declare("--seed", table);
        declare("--threads", table);
        declare("--min", table);
        declare("--max", table);
        declare("--csv", any_mode);
        declare("--sweep", sweep);
        declare("--svg", sweep);
        declare("--search", table);
        declare("--shard", table);
        declare("--partial", table);
        app_.add_option("arguments", positional_);
    }

    // The options, or nothing when --help was printed.
    std::optional<options> parse(int argc, char** argv)
    {
        try {
            app_.parse(argc, argv);
        } catch (const CLI::ArgumentMismatch& e) {
            // CLI11 says "NAME: 1 required TEXT missing".
            const std::string what = e.what();
            throw bad_input("option " + what.substr(0, what.find(':')) + " needs a value");
        } catch (const CLI::ParseError& e) {
            throw bad_input(e.what());
        }
        if (help_) return std::nullopt;
        for (const std::string& extra : app_.remaining())
            throw bad_input((extra.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + extra +
                            "' (see --help)");
        if (!merge_ && !positional_.empty()) throw bad_input("unexpected argument '" + positional_.front() + "' (see --help)");
        for (const given& g : given_)
            if (g.values.size() > 1) throw bad_input(g.name + " given more than once");

        if (merge_ && value("--sweep")) throw bad_input("--merge and --sweep go apart");
        const mode m = merge_ ? mode::merge : value("--sweep") ? mode::sweep : mode::table;
        if (value("--svg") && m != mode::sweep) throw bad_input("--svg needs --sweep");
        if (explain_ && m != mode::sweep) throw bad_input("--explain needs --sweep");
        for (const given& g : given_)
            if (!g.values.empty() && (g.modes & static_cast<unsigned>(m)) == 0)
                throw bad_input(g.name + " does not apply to " + (m == mode::sweep ? "--sweep" : m == mode::merge ? "--merge" : "the table"));
        if (m == mode::merge && positional_.empty()) throw bad_input("--merge needs the partial files of the shards");
        if (value("--shard").has_value() != value("--partial").has_value())
            throw bad_input(value("--shard") ? "--shard needs --partial FILE" : "--partial needs --shard K/N");
        if (value("--shard") && value("--csv")) throw bad_input("--csv does not apply to --shard (give it to --merge)");

        options o = o_;
        if (const auto v = value("--samples")) o.samples = parse_count("--samples", *v, 1, max_samples);
        if (const auto v = value("--seed")) o.seed = parse_count("--seed", *v, 0, UINT64_MAX);
        if (const auto v = value("--threads")) o.threads = static_cast<unsigned>(parse_count("--threads", *v, 1, max_threads));
        if (const auto v = value("--min")) o.min = parse_magnitude("--min", *v);
        if (const auto v = value("--max")) o.max = parse_magnitude("--max", *v);
        o.function = value("--function");
        o.csv = value("--csv");
        o.sweep = value("--sweep");
        o.svg = value("--svg");
        if (const auto v = value("--search")) o.search_seconds = parse_seconds("--search", *v);
        if (const auto v = value("--shard")) o.part = parse_shard("--shard", *v);
        o.partial = value("--partial");
        o.merge = merge_;
        o.explain = explain_;
        o.partials = positional_;
        return o;
    }

private:
    struct given {
        std::string name;
        unsigned modes;
        std::vector<std::string> values;
    };

    void declare(const std::string& name, unsigned modes)
    {
        given_.push_back({name, modes, {}});
        app_.add_option(name, given_.back().values)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->expected(1)
            ->allow_extra_args(false);
    }

    std::optional<std::string> value(const std::string& name) const
    {
        for (const given& g : given_)
            if (g.name == name && !g.values.empty()) return g.values.front();
        return std::nullopt;
    }

    CLI::App app_{program};
    options o_;
    bool help_ = false;
    bool merge_ = false;
    bool explain_ = false;
    std::deque<given> given_;  // CLI11 keeps pointers to the values: a deque keeps them in place
    std::vector<std::string> positional_;
};

// The range of one family: the options' bounds or its defaults, in the
// family's own format, inside its domain.
range range_of(const family& f, const options& o)
{
    range r{o.min.value_or(f.defaults.lo), o.max.value_or(f.defaults.hi)};
    if (f.result_format == &double_format) {
        r.lo = static_cast<double>(r.lo);  // the double functions' arguments are doubles
        r.hi = static_cast<double>(r.hi);
    }
    const format& fmt = *f.result_format;
    if (r.lo > r.hi) throw bad_input("empty range [" + exact_text(fmt, r.lo) + ", " + exact_text(fmt, r.hi) + "] for " + f.name);
    if (r.lo < f.domain.lo || r.hi > f.domain.hi)
        throw bad_input("range [" + exact_text(fmt, r.lo) + ", " + exact_text(fmt, r.hi) + "] is outside the domain of " +
                        f.name + " ([" + exact_text(fmt, f.domain.lo) + ", " + exact_text(fmt, f.domain.hi) + "])");
    return r;
}

// The table depends on the run alone (not on its threads or its time), so
// that a run split into shards and merged prints it to the last digit.
std::string table_text(const std::vector<row_result>& rows, const settings& s)
{
    std::string out;
    append(out, "Errors in ulps of the result's format; maxima from MPFR at %d bits; %llu samples per function, seed %llu",
           static_cast<int>(exact_bits), static_cast<unsigned long long>(s.samples), static_cast<unsigned long long>(s.seed));
    if (s.search_evaluations > 0)
        append(out, "; search of %llu evaluations", static_cast<unsigned long long>(s.search_evaluations));
    out += "\n<=0.5ulp: the share of results within half an ulp of the exact value, which is the share correctly "
           "rounded (to nearest)\n\n";
    append(out, "%-10s %-10s %-8s %10s %10s  %-26s %10s %8s\n", "function", "build", "format", "samples", "max ulps",
           "at x", "mean ulps", "<=0.5ulp");
    for (const row_result& r : rows)
        append(out, "%-10s %-10s %-8s %10llu %10.4g  %-26s %10.4g %7.3f%%\n", r.function.c_str(), r.build.c_str(),
               r.result_format->name, static_cast<unsigned long long>(r.samples), r.max_ulps, exact_text(*r.result_format, r.max_at).c_str(),
               r.mean_ulps, 100 * r.within_half);
    return out;
}

std::string table_csv(const std::vector<row_result>& rows)
{
    std::string out = "function,build,format,samples,max_ulps,max_at,mean_ulps,within_half_ulp\n";
    for (const row_result& r : rows)
        append(out, "%s,%s,%s,%llu,%.6g,%s,%.6g,%.6f\n", r.function.c_str(), r.build.c_str(), r.result_format->name,
               static_cast<unsigned long long>(r.samples), r.max_ulps, exact_text(*r.result_format, r.max_at).c_str(), r.mean_ulps,
               r.within_half);
    return out;
}

// "\rmeasuring: 42%" on a terminal, once the run has taken a second.
class progress_line {
public:
    progress_line() : shown_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}
    ~progress_line()
    {
        if (drawn_) std::fputs("\r\033[K", stderr);
    }
    progress_line(const progress_line&) = delete;
    progress_line& operator=(const progress_line&) = delete;
    void operator()(double done)
    {
        if (!shown_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
        std::fprintf(stderr, "\rmeasuring: %3.0f%%", 100 * done);
        drawn_ = true;
    }

private:
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

void write_stdout(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        throw machine_failure(std::string("cannot write the standard output: ") + std::strerror(errno));
}

int run_sweep(const options& o)
{
    if (!find_deliverable(*o.sweep)) {
        std::string names;
        for (const std::string& n : deliverable_names()) names += (names.empty() ? "" : ", ") + n;
        throw bad_input("unknown report program '" + *o.sweep + "' (one of: " + names + ")");
    }
    output_set outputs;
    std::optional<std::size_t> csv, svg;
    if (o.csv) csv = outputs.add("--csv", *o.csv);
    if (o.svg) svg = outputs.add("--svg", *o.svg);
    if (o.explain) {
        // The model reproduces each program's residuals bit for bit; if it
        // ever did not, the explanation would be of something else.
        std::optional<explanation> e;
        try {
            e = explain_sweep(*o.sweep);
        } catch (const std::logic_error& mismatch) {
            throw machine_failure(std::string("internal error: ") + mismatch.what());
        }
        if (csv) outputs.set_text(*csv, explain_csv(*e));
        if (svg) outputs.set_text(*svg, explain_svg(*e));
        outputs.commit(explain_table(*e));
        return 0;
    }
    const std::optional<sweep_result> s = compute_sweep(*o.sweep);
    if (csv) outputs.set_text(*csv, sweep_csv(*s));
    if (svg) outputs.set_text(*svg, sweep_svg(*s));
    outputs.commit(sweep_table(*s));
    return 0;
}

std::string read_text(const std::string& path)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) throw bad_input("cannot read " + path + ": " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) throw machine_failure("cannot read " + path + ": " + std::strerror(errno));
    return text;
}

int run_merge(const options& o)
{
    output_set outputs;
    std::optional<std::size_t> csv;
    if (o.csv) csv = outputs.add("--csv", *o.csv);
    std::vector<partial_run> parts;
    for (const std::string& path : o.partials) parts.push_back(read_partial(path, read_text(path)));
    const partial_run all = merge_partials(std::move(parts), o.partials);
    const std::vector<row_result> rows = fold_units(all.jobs, all.run, all.units);
    if (csv) outputs.set_text(*csv, table_csv(rows));
    outputs.commit(table_text(rows, all.run));
    return 0;
}

int run_table(const options& o)
{
    std::vector<job> jobs;
    if (o.function) {
        const family* f = find_family(*o.function);
        if (!f) {
            std::string names;
            for (const family& g : families()) names += (names.empty() ? "" : ", ") + g.name;
            throw bad_input("unknown function '" + *o.function + "' (one of: " + names + ")");
        }
        jobs.push_back({f, range_of(*f, o)});
    } else {
        for (const family& f : families()) jobs.push_back({&f, range_of(f, o)});
    }
    output_set outputs;
    std::optional<std::size_t> csv, partial;
    if (o.csv) csv = outputs.add("--csv", *o.csv);
    if (o.partial) partial = outputs.add("--partial", *o.partial);

    const auto search = static_cast<std::uint64_t>(std::llround(o.search_seconds * o.threads * search_rate_per_thread));
    const settings s{o.samples, o.seed, o.threads, search};
    const shard part = o.part.value_or(shard{});
    const auto start = std::chrono::steady_clock::now();
    std::vector<unit_result> units;
    {
        progress_line progress;
        units = measure_units(jobs, s, part, [&](double done) { progress(done); });
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::uint64_t arguments = 0;
    for (const unit_result& u : units) arguments += u.candidates.at(0).samples;
    std::fprintf(stderr, "%s: %llu arguments in %.1f s on %u threads (%.3g arguments per second per thread)\n", program,
                 static_cast<unsigned long long>(arguments), seconds.count(), s.threads,
                 static_cast<double>(arguments) / seconds.count() / s.threads);
    if (partial) {
        outputs.set_text(*partial, partial_text({jobs, s, part, units}));
        outputs.commit("");
        return 0;
    }
    const std::vector<row_result> rows = fold_units(jobs, s, std::move(units));
    if (csv) outputs.set_text(*csv, table_csv(rows));
    outputs.commit(table_text(rows, s));
    return 0;
}

int fail(int status, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", program, message);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::optional<options> o = command_line(options{}).parse(argc, argv);
        if (!o) {
            write_stdout(usage());
            return 0;
        }
        return o->sweep ? run_sweep(*o) : o->merge ? run_merge(*o) : run_table(*o);
    } catch (const bad_input& e) {
        return fail(bad_input_status, e.what());
    } catch (const machine_failure& e) {
        return fail(machine_failure_status, e.what());
    } catch (const std::system_error& e) {
        // Threads that could not be started, and the like.
        return fail(machine_failure_status, e.what());
    } catch (const std::bad_alloc&) {
        return fail(machine_failure_status, "out of memory");
    }
}
