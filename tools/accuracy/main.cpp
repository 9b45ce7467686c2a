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
#include "tools/accuracy/identity.hpp"
#include "tools/accuracy/library.hpp"
#include "tools/accuracy/measure.hpp"
#include "tools/accuracy/partial_file.hpp"
#include "tools/accuracy/staged_file.hpp"
#include "tools/accuracy/sweep.hpp"
#include "tools/accuracy/table.hpp"
#include "tools/accuracy/text.hpp"

#include <CLI/CLI.hpp>
#include <gmp.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <algorithm>
#include <cfloat>
#include <deque>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace invhyp::accuracy;

// Used both as the description given to CLI11 and as the prefix of the messages that fail and
// run_table print on stderr.
constexpr const char* program = "invhyp_accuracy";
constexpr std::uint64_t default_samples = 1'000'000;
constexpr std::uint64_t max_samples = 1'000'000'000;
// Keeps --threads well inside unsigned, so the narrowing cast in parse does not change the value.
constexpr unsigned max_threads = 1024;
constexpr std::uint64_t max_search_evaluations = 1'000'000'000'000'000;

// The names, joined with ", " and wrapped to lines under the option texts.
std::string wrapped_names(const std::vector<std::string>& names)
{
    // The indent lines the names up under the option texts in usage. A name's comma counts as part
    // of its width, so no line ends past column 78 because of it. For example "asinh," moves the
    // column from 19 to 25, and "asinhl," then needs 25 + 1 + 7 = 33, so it stays on the line.
    constexpr std::size_t indent = 19;
    constexpr std::size_t line_width = 78;
    std::string out(indent, ' ');
    std::size_t column = indent;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string word = names[k] + (k + 1 < names.size() ? "," : "");
        // The test on indent keeps a word that is too long by itself from leaving an empty line
        // before it: the first word of a line is placed whatever its length. No newline follows
        // the last name, because the raw string after the call in usage begins with one.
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
    // The name lists are taken from the catalogue each time, so a family or C function added there
    // appears in the help without an edit here. Only the C library's rows supply C names; the help
    // text says that the other origins answer to the same ones.
    std::vector<std::string> functions;
    std::vector<std::string> c_names;
    for (const family& f : families()) {
        functions.push_back(f.name);
        for (const candidate& c : f.candidates)
            if (c.from == origin::c_library) c_names.push_back(c.function);
    }
    // The raw strings are printed verbatim, line breaks included. Each one before a wrapped_names
    // call ends with a newline and each one after it starts with one, which puts the list on lines
    // of its own.
    return R"(Usage: invhyp_accuracy [OPTION]...
       invhyp_accuracy --merge [--csv FILE] [--svg FILE] [--histogram FILE]
                       [--histogram-svg FILE] [--] PARTIAL...
       invhyp_accuracy --sweep NAME [--explain] [--csv FILE] [--svg FILE]
Measures the error of each function of the library in ulps against exact
values, beside the C library's counterparts, the correctly rounded family
and the functions of any library loaded. The exact values come from a
double-double reference whose relative error is proven below 2^-90, so
that its figures are within 2^-25 ulp (and 2^-50 of themselves) of
MPFR's (128 bits); MPFR scores one argument in 1024 as well and stops the
run if they disagree, scores what the reference cannot bound and figures
near the boundaries of correct rounding, and recomputes every printed
maximum.

Rows:
  --function LIST  only these rows (names separated by commas): a family's
                   name (a recipe's, or sinh, cosh, tanh: the double
                   forward functions, which have none) selects its rows,
                   the library's and the others beside them:
)" + wrapped_names(functions) +
           R"(
                   a C name selects the rows of that name (the C library's,
                   cr's, a loaded library's):
)" + wrapped_names(c_names) +
           R"(
  --family LIST    only the rows of these origins (separated by commas):
                   recipes (the library's ieee, ieee/dbl, saturating and
                   library rows), libc, cr, loaded (--library's rows);
                   with --function, the rows that both select
  --rounding LIST  the rounding modes each row is measured in: nearest
                   (the default), up, down, zero, separated by commas, or
                   all; the functions are called in that mode
  --library PATH   also measure the functions PATH (a shared library)
                   defines under the C names above
  --symbol NAME=SYMBOL
                   take NAME's function from PATH's SYMBOL (repeatable)

Run:
  --samples N      arguments per function (default 1000000, at most 10^9)
  --seed N         seed of the arguments (default 1); a run gives the same
                   figures whatever the thread count
  --threads N      worker threads (default: all cores)
  --min X          smallest |x| drawn (default: per function, see below)
  --max X          largest |x| drawn
  --search-evaluations N
                   after the samples, search every row's worst arguments
                   with N evaluations in all (shared evenly by the rows)

Outputs:
  --csv FILE       also write the table (or the sweep) as CSV to FILE
  --histogram FILE write each row's histogram of errors as CSV to FILE
  --histogram-svg FILE
                   draw the histograms, one panel per row, to FILE
  --svg FILE       draw the largest error against |x|, one panel per
                   function (with --sweep: the sweep's plot)

  --shard K/N --partial FILE
                   measure only shard K of N of the run the other options
                   give, and write its partial results to FILE (give every
                   shard the same options)
  --merge PARTIAL...
                   fold the partials of the N shards of one run, in any
                   order, into the table and outputs of the whole run

  --sweep NAME     instead of the table: the residuals of report program NAME
                   in ulps of u and in bits lost; NAME is one of:
)" + wrapped_names(deliverable_names()) +
           R"(
  --explain        with --sweep: attribute each residual to the rounding
                   points that make it; --csv and --svg then write the
                   explanation

  --version        print the version and exit
  --help           print this help and exit

Arguments are drawn log-uniformly in |x| over [min, max], with both signs
except for arccosh, half of whose arguments are drawn log-uniformly in
x - 1 instead (its errors gather just above 1). Default ranges: arcsinh(l)
2^-40..2^40; arccosh(l) 1+eps..2^40; arctanh(l) 2^-40..the largest value
below 1; sinhl_exp and coshl_exp 2^-40..11357.2166, the last argument
whose result is finite (past it, infinity is correct and scores 0);
tanhl_exp 2^-40..8192; sinh and cosh 2^-30..710.475860073943977 (the
last argument whose double result is finite); tanh 2^-30..20. The ieee double functions return an unrounded long
double: the ieee/dbl rows score it rounded to double (in the row's mode),
as a caller storing a double gets it. X may be decimal or hexadecimal
(0x1p-40).
In every mode the error is |result - exact| in ulps of the exact value;
"correct" is the share of results that are the exact value rounded in the
row's mode (to nearest: within half an ulp; upward: the least value of the
format not below the exact one, and so on).
The search refines each row's largest error: random arguments ever closer
around the worst ones found, then a climb over neighbouring numbers of
the format. Its size is fixed in evaluations, so its figures depend on
the seed, samples and N alone, never on the threads or the machine. The
table's max and "at x" then show the refined maxima; its mean and shares
stay those of the samples. Every printed maximum is recomputed by MPFR at
its argument.
On a terminal, a run of more than a second shows its progress on the
error stream ("measuring: 42%"), erased when it ends; the arguments and
evaluations made and the run's time follow on the error stream.
Output files are checked before the measurement and written once it is
done, all or none, after the standard output: a regular file is replaced
whole, a symbolic link's file is replaced and the link kept, a device,
FIFO or /dev/stdout is written in place.
Exit status: 0 on success, 2 on bad input (one line on the error stream,
nothing written), 1 when the machine fails (a full disk, threads that
cannot be started, memory exhausted).
)";
}

// What the command line asks for.
enum class mode : unsigned { table = 1, sweep = 2, merge = 4 };
// The modes are single bits, so an option's modes can be a mask tested against the one mode in
// force. This is 7, which shares a bit with each of the three.
constexpr unsigned any_mode = 1 | 2 | 4;

// Reads a decimal whole number in [lo, hi], both ends included. Base 10 means that a leading 0
// does not select octal: "010" is ten.
std::uint64_t parse_count(const std::string& option, const std::string& text, std::uint64_t lo, std::uint64_t hi)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // strtoull by itself skips leading spaces and accepts a sign, turning "-1" into the largest
    // value. Requiring digits throughout refuses these, and the empty string too.
    const bool digits_only = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && *end == '\0';
    if (!digits_only) throw bad_input(option + ": not a whole number: '" + text + "'");
    // On overflow strtoull returns its largest value and sets ERANGE. For --seed, whose hi is
    // UINT64_MAX, the comparison with hi cannot notice that, so 18446744073709551616 is refused
    // through errno alone. This is why errno is cleared before the call.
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
    // strtold skips leading white space without a trace in its result, so it is looked for
    // separately; trailing space is caught by the test on *end. The cast is needed because isspace
    // is undefined for negative char values.
    const bool spaced = !text.empty() && std::isspace(static_cast<unsigned char>(text[0]));
    if (end == text.c_str() || *end != '\0' || spaced) throw bad_input(option + ": not a number: '" + text + "'");
    // strtold also reads "inf" and "nan", which isfinite refuses here. A text such as 1e-5000 that
    // rounds to 0 fails v <= 0, as do zero and negative numbers, while a subnormal result passes
    // even when errno is ERANGE.
    if (!std::isfinite(v) || v <= 0 || (errno == ERANGE && v > LDBL_MAX))
        throw bad_input(option + ": " + text + " is out of range (a finite magnitude above 0)");
    return v;
}

// Splits at the commas and keeps order and duplicates; a caller that minds repeats checks for them
// itself. An empty text, a leading or trailing comma and two commas in a row all give an empty
// piece and are refused.
std::vector<std::string> split_list(const std::string& option, const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        // For "up,down" the first pass takes 2 characters from 0 and sets at to 3, and the second
        // finds no comma and takes the rest. After a trailing comma at equals the text's size,
        // where substr is still valid and gives the empty piece that the next line refuses.
        out.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (out.back().empty()) throw bad_input(option + ": an empty name in '" + text + "'");
        if (comma == std::string::npos) return out;
        at = comma + 1;
    }
}

// The checked command line, as the run_ functions receive it. An absent optional means that the
// option was not given; the consistency rules between fields are enforced in command_line::parse,
// and not again by the code that reads them.
struct options {
    std::uint64_t samples = default_samples;
    std::uint64_t seed = 1;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // An empty functions or origins selects everything: selected_families applies each filter only
    // when its list has entries.
    std::vector<std::string> functions;
    std::vector<origin> origins;
    std::vector<rounding> modes = {rounding::nearest};
    std::optional<std::string> library;
    std::vector<std::pair<std::string, std::string>> symbols;
    // Without a bound here, range_of takes each family's own default. A bound that is given
    // applies to every chosen family.
    std::optional<long double> min;
    std::optional<long double> max;
    std::optional<std::string> csv;
    std::optional<std::string> histogram;
    std::optional<std::string> histogram_svg;
    std::optional<std::string> sweep;
    std::optional<std::string> svg;
    std::uint64_t search_evaluations = 0;
    // part and partial are set together or not at all; parse refuses one without the other.
    std::optional<shard> part;
    std::optional<std::string> partial;
    bool merge = false;
    bool explain = false;
    std::vector<std::string> partials;
};

// K/N with 1 <= K <= N.
shard parse_shard(const std::string& option, const std::string& text)
{
    // The split is at the first slash, so in "3/8/2" the second piece is "8/2", which parse_count
    // refuses. The limit of 1'000'000 on both numbers makes the casts to unsigned below lossless.
    const auto slash = text.find('/');
    if (slash == std::string::npos) throw bad_input(option + ": not K/N: '" + text + "'");
    const auto k = parse_count(option, text.substr(0, slash), 1, 1'000'000);
    const auto n = parse_count(option, text.substr(slash + 1), 1, 1'000'000);
    // Shards are numbered from 1, so 8/8 is the last of eight and 9/8 is refused.
    if (k > n) throw bad_input(option + ": shard " + std::to_string(k) + " of " + std::to_string(n) + " does not exist");
    return {static_cast<unsigned>(k), static_cast<unsigned>(n)};
}

std::vector<rounding> parse_modes(const std::string& option, const std::string& text)
{
    // "all" is recognised only as the whole text; in a list such as "nearest,all" it is an unknown
    // mode.
    if (text == "all") return {std::begin(all_roundings), std::end(all_roundings)};
    std::vector<rounding> out;
    for (const std::string& name : split_list(option, text)) {
        std::optional<rounding> found;
        for (const rounding m : all_roundings)
            if (name == rounding_name(m)) found = m;
        if (!found) throw bad_input(option + ": unknown rounding mode '" + name + "' (nearest, up, down, zero or all)");
        // Each mode is measured for every row, so a repeat is refused instead of being measured
        // twice. The modes stay in the order given.
        if (std::find(out.begin(), out.end(), *found) != out.end()) throw bad_input(option + ": " + name + " given twice");
        out.push_back(*found);
    }
    return out;
}

std::vector<origin> parse_origins(const std::string& option, const std::string& text)
{
    std::vector<origin> out;
    for (const std::string& name : split_list(option, text)) {
        // origin::other stands for "no such name" here, so it cannot itself be selected with
        // --family. A repeated name is harmless, because selected_families only asks whether an
        // origin is in the list.
        const origin o = name == "recipes" ? origin::recipe
                         : name == "libc"  ? origin::c_library
                         : name == "cr"    ? origin::cr
                         : name == "loaded" ? origin::loaded
                                            : origin::other;
        if (o == origin::other) throw bad_input(option + ": unknown family '" + name + "' (recipes, libc, cr or loaded)");
        out.push_back(o);
    }
    return out;
}

// The command line, read by CLI11 into strings and checked here, so that
// every complaint is one line of ours.  Each option lists the modes it
// applies to; a new one is a line in `declare` and its conversion below.
// Everything after "--" is a partial file of --merge.
class command_line {
public:
    explicit command_line(const options& defaults) : o_(defaults)
    {
        app_.set_help_flag();  // --help is ours: its text and its exit status
        // With extras allowed, CLI11 collects unknown arguments instead of failing on them, and
        // parse words the complaint from remaining().
        app_.allow_extras();
        // The flags are bound to int counters, not bools, so that parse can tell a flag given
        // twice from one given once.
        app_.add_flag("--help", help_);
        app_.add_flag("--version", version_);
        app_.add_flag("--merge", merge_);
        app_.add_flag("--explain", explain_);
        constexpr auto table = static_cast<unsigned>(mode::table);
        constexpr auto sweep = static_cast<unsigned>(mode::sweep);
        constexpr auto merge = static_cast<unsigned>(mode::merge);
        declare("--function", table);
        declare("--family", table);
        declare("--rounding", table);
        declare("--library", table);
        declare("--symbol", table, true);
        declare("--samples", table);
        declare("--seed", table);
        declare("--threads", table);
        declare("--min", table);
        declare("--max", table);
        declare("--csv", any_mode);
        declare("--histogram", table | merge);
        declare("--histogram-svg", table | merge);
        declare("--sweep", sweep);
        declare("--svg", any_mode);
        // Declared only so that it is recognised: parse answers it with a message naming
        // --search-evaluations, not with "unknown option".
        declare("--search", table);
        declare("--search-evaluations", table);
        declare("--shard", table);
        declare("--partial", table);
        // A name without dashes makes this a positional argument. It collects the partial files
        // written before any "--"; parse adds those after it.
        app_.add_option("arguments", positional_);
    }

    // The options, or nothing when --help or --version was printed.
    std::optional<options> parse(int argc, char** argv)
    {
        // "--" ends the options: the rest are partial files.
        std::vector<std::string> after;
        // CLI11 sees only the arguments before the first "--", with until passed as its argc. An
        // option standing right before "--" is therefore left without a value and reported as
        // such.
        int until = argc;
        for (int k = 1; k < argc; ++k)
            if (std::strcmp(argv[k], "--") == 0) {
                until = k;
                for (int j = k + 1; j < argc; ++j) after.emplace_back(argv[j]);
                break;
            }
        try {
            app_.parse(until, argv);
        } catch (const CLI::ArgumentMismatch& e) {
            // CLI11 says "NAME: 1 required TEXT missing".
            const std::string what = e.what();
            // ArgumentMismatch is a kind of ParseError, so its handler has to come first;
            // otherwise the general one would take it and print CLI11's own wording. Only the part
            // before the colon, the option's name, is kept.
            throw bad_input("option " + what.substr(0, what.find(':')) + " needs a value");
        } catch (const CLI::ParseError& e) {
            throw bad_input(e.what());
        }
        // The throw makes this loop stop at the first leftover. It runs before --help is looked
        // at, so "--help --bogus" is bad input and prints no help.
        for (const std::string& extra : app_.remaining())
            throw bad_input((extra.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + extra +
                            "' (see --help)");
        for (const auto& [name, count] : {std::pair{"--help", help_}, std::pair{"--version", version_},
                                          std::pair{"--merge", merge_}, std::pair{"--explain", explain_}})
            if (count > 1) throw bad_input(std::string(name) + " given more than once");
        // --help wins over --version, and both return before the checks on modes and combinations,
        // so those cannot stop the text from being printed. The text is kept for main to write
        // through write_stdout, where a failed write is noticed.
        if (help_ > 0) {
            text_ = usage();
            return std::nullopt;
        }
        if (version_ > 0) {
            text_ = tool_version() + "\n";
            return std::nullopt;
        }
        // Files on both sides of "--" end up in one list, in command-line order. This appends to a
        // member, so parse is meant to run once per object.
        positional_.insert(positional_.end(), after.begin(), after.end());
        if (merge_ == 0 && !positional_.empty())
            throw bad_input("unexpected argument '" + positional_.front() + "' (see --help)");
        for (const given& g : given_)
            if (g.values.size() > 1 && !g.repeatable) throw bad_input(g.name + " given more than once");

        // Tested before the mode is chosen, because the next line gives --merge precedence and a
        // --sweep beside it would get a less direct message.
        if (merge_ > 0 && value("--sweep")) throw bad_input("--merge and --sweep go apart");
        const mode m = merge_ > 0 ? mode::merge : value("--sweep") ? mode::sweep : mode::table;
        if (explain_ > 0 && m != mode::sweep) throw bad_input("--explain needs --sweep");
        // Compares each given option's mask with the one mode in force. --samples has the mask 1,
        // and under --sweep the mode is 2, so 1 & 2 is 0 and it is refused; --csv has 7, and 7 & 2
        // is not 0.
        for (const given& g : given_)
            if (!g.values.empty() && (g.modes & static_cast<unsigned>(m)) == 0)
                throw bad_input(g.name + " does not apply to " + (m == mode::sweep ? "--sweep" : m == mode::merge ? "--merge" : "the table"));
        if (m == mode::merge && positional_.empty()) throw bad_input("--merge needs the partial files of the shards");
        // The two has_value results differ exactly when one option is given without the other.
        if (value("--shard").has_value() != value("--partial").has_value())
            throw bad_input(value("--shard") ? "--shard needs --partial FILE" : "--partial needs --shard K/N");
        // A shard's only file is its partial; the table and plots need the results of all shards,
        // which only --merge has.
        for (const char* output : {"--csv", "--svg", "--histogram", "--histogram-svg"})
            if (value("--shard") && value(output))
                throw bad_input(std::string(output) + " does not apply to --shard (give it to --merge)");
        if (value("--search"))
            throw bad_input("--search is now --search-evaluations N: the search's size in evaluations, not seconds");
        if (!all("--symbol").empty() && !value("--library")) throw bad_input("--symbol needs --library PATH");

        // Starts from the defaults given to the constructor, so an option that was not given keeps
        // its default.
        options o = o_;
        if (const auto v = value("--samples")) o.samples = parse_count("--samples", *v, 1, max_samples);
        // Every 64-bit value is a valid seed, 0 included.
        if (const auto v = value("--seed")) o.seed = parse_count("--seed", *v, 0, UINT64_MAX);
        if (const auto v = value("--threads")) o.threads = static_cast<unsigned>(parse_count("--threads", *v, 1, max_threads));
        if (const auto v = value("--min")) o.min = parse_magnitude("--min", *v);
        if (const auto v = value("--max")) o.max = parse_magnitude("--max", *v);
        if (const auto v = value("--function")) o.functions = split_list("--function", *v);
        if (const auto v = value("--family")) o.origins = parse_origins("--family", *v);
        if (const auto v = value("--rounding")) o.modes = parse_modes("--rounding", *v);
        o.library = value("--library");
        for (const std::string& v : all("--symbol")) {
            // The split is at the first equals sign, so a symbol may contain others: "asinh=a=b"
            // takes asinh from "a=b". Either side being empty is refused. Whether the name and
            // symbol exist is left to load_library.
            const auto equals = v.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == v.size())
                throw bad_input("--symbol: not NAME=SYMBOL: '" + v + "'");
            o.symbols.emplace_back(v.substr(0, equals), v.substr(equals + 1));
        }
        o.csv = value("--csv");
        o.histogram = value("--histogram");
        o.histogram_svg = value("--histogram-svg");
        o.sweep = value("--sweep");
        o.svg = value("--svg");
        if (const auto v = value("--search-evaluations"))
            o.search_evaluations = parse_count("--search-evaluations", *v, 0, max_search_evaluations);
        if (const auto v = value("--shard")) o.part = parse_shard("--shard", *v);
        o.partial = value("--partial");
        o.merge = merge_ > 0;
        o.explain = explain_ > 0;
        o.partials = positional_;
        return o;
    }

    // What --help or --version prints.
    const std::string& text() const { return text_; }

private:
    // One declared option: the mask of the modes it applies to, whether it may be repeated, and
    // the values CLI11 stored for it, one per occurrence. Empty values mean that it was not given.
    struct given {
        std::string name;
        unsigned modes;
        bool repeatable;
        std::vector<std::string> values;
    };

    void declare(const std::string& name, unsigned modes, bool repeatable = false)
    {
        // The entry has to be in given_ before add_option is called, because CLI11 is handed a
        // reference to its values and fills them only when parse runs.
        given_.push_back({name, modes, repeatable, {}});
        // The target is a vector, which CLI11 would otherwise let take several arguments at once.
        // One value per occurrence and no extras keep "--csv out.csv part1" from swallowing part1,
        // and TakeAll keeps the values of repeated occurrences so that parse can count them and
        // complain itself.
        app_.add_option(name, given_.back().values)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->expected(1)
            ->allow_extra_args(false);
    }

    // The option's first value, or nothing when it was not given. A misspelt name also gives
    // nothing, so the strings used in parse have to match those passed to declare.
    std::optional<std::string> value(const std::string& name) const
    {
        for (const given& g : given_)
            if (g.name == name && !g.values.empty()) return g.values.front();
        return std::nullopt;
    }

    std::vector<std::string> all(const std::string& name) const
    {
        for (const given& g : given_)
            if (g.name == name) return g.values;
        return {};
    }

    // app_ holds references to the counters, value lists and positional_ below, so the object has
    // to stay where it was built from construction until parse returns.
    CLI::App app_{program};
    options o_;
    int help_ = 0;
    int version_ = 0;
    int merge_ = 0;
    int explain_ = 0;
    std::string text_;
    std::deque<given> given_;  // CLI11 keeps pointers to the values: a deque keeps them in place
    std::vector<std::string> positional_;
};

// The range of one family: the options' bounds or its defaults, in the
// family's own format, inside its domain.
range range_of(const family& f, const options& o)
{
    // Each bound falls back on its own, so --min alone keeps the family's default maximum.
    range r{o.min.value_or(f.defaults.lo), o.max.value_or(f.defaults.hi)};
    // The format is recognised by address, so a family of doubles has to point at double_format
    // itself, not at a copy. Narrowing comes before the checks, which then judge the bounds that
    // are really used: a decimal such as 0.1 is first rounded to the nearest double.
    if (f.result_format == &double_format) {
        r.lo = static_cast<double>(r.lo);  // the double functions' arguments are doubles
        r.hi = static_cast<double>(r.hi);
    }
    const format& fmt = *f.result_format;
    // Equal bounds pass and give a range of a single magnitude.
    if (r.lo > r.hi) throw bad_input("empty range [" + exact_text(fmt, r.lo) + ", " + exact_text(fmt, r.hi) + "] for " + f.name);
    // run_table calls this for every chosen family, so a --min or --max that just one of them
    // cannot take refuses the whole run, before any output is staged.
    if (r.lo < f.domain.lo || r.hi > f.domain.hi)
        throw bad_input("range [" + exact_text(fmt, r.lo) + ", " + exact_text(fmt, r.hi) + "] is outside the domain of " +
                        f.name + " ([" + exact_text(fmt, f.domain.lo) + ", " + exact_text(fmt, f.domain.hi) + "])");
    return r;
}

// The families with the rows the options select, each row once.
std::deque<family> selected_families(const std::vector<family>& catalogue, const options& o)
{
    // Every name is checked against the whole catalogue first, so a misspelt one is reported even
    // when others in the list match. The C names of a loaded library count too, since run_table
    // has added its rows by then.
    for (const std::string& name : o.functions) {
        bool known = false;
        for (const family& f : catalogue) {
            known = known || f.name == name;
            for (const candidate& c : f.candidates) known = known || c.function == name;
        }
        if (!known) {
            std::string names;
            for (const family& g : catalogue) names += (names.empty() ? "" : ", ") + g.name;
            throw bad_input("unknown function '" + name + "' (a family's name, one of " + names + ", or a C name; see --help)");
        }
    }
    if (std::find(o.origins.begin(), o.origins.end(), origin::loaded) != o.origins.end() && !o.library)
        throw bad_input("--family loaded needs --library PATH");
    // An empty --function list wants every name.
    const auto wanted = [&](const std::string& name) {
        return o.functions.empty() || std::find(o.functions.begin(), o.functions.end(), name) != o.functions.end();
    };
    // Families and rows keep the catalogue's order, not that of --function, and a row matched by
    // both its family's name and its C name is added once.
    std::deque<family> out;
    for (const family& f : catalogue) {
        family kept = f;
        kept.candidates.clear();
        // Maps a row's place in the catalogue to its place among the kept rows, with -1 for rows
        // dropped or not yet reached.
        std::vector<int> index_of(f.candidates.size(), -1);
        for (std::size_t k = 0; k < f.candidates.size(); ++k) {
            const candidate& c = f.candidates[k];
            // Either name will do: a family's name brings in all its rows, a C name only the rows
            // of that function. The origin filter then applies on top.
            const bool by_name = wanted(f.name) || wanted(c.function);
            const bool by_origin = o.origins.empty() || std::find(o.origins.begin(), o.origins.end(), c.from) != o.origins.end();
            if (!by_name || !by_origin) continue;
            index_of[k] = static_cast<int>(kept.candidates.size());
            kept.candidates.push_back(c);
            // A row that rounds another's result points at it among the
            // rows kept, or computes it itself.
            candidate& added = kept.candidates.back();
            // If rows 0, 1 and 2 are candidates, row 2 rounds row 1 and row 0 is dropped, row 1
            // moves to 0 and this turns row 2's 1 into 0. If row 1 is dropped, it becomes -1. The
            // lookup needs the rounded row to come before the row that rounds it, as a later one
            // would still read -1.
            if (added.rounds >= 0) added.rounds = index_of[static_cast<std::size_t>(added.rounds)];
        }
        // A family left without rows is dropped, so each family returned has at least one
        // candidate.
        if (!kept.candidates.empty()) out.push_back(std::move(kept));
    }
    if (out.empty()) throw bad_input("no row is both of --function and of --family");
    return out;
}

// "\rmeasuring: 42%" on a terminal, once the run has taken a second.
class progress_line {
public:
    progress_line() : shown_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}
    ~progress_line()
    {
        // Returns to the start of the line and clears it to its end. When nothing was drawn,
        // nothing is written, which keeps escape codes out of a redirected error stream.
        if (drawn_) std::fputs("\r\033[K", stderr);
    }
    // A copy would clear the line a second time when destroyed, possibly wiping text written in
    // between.
    progress_line(const progress_line&) = delete;
    progress_line& operator=(const progress_line&) = delete;
    void operator()(double done)
    {
        // done is a fraction, so 0.42 prints as 42. The fixed width of three digits makes each
        // drawing cover the one before.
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
    // fputs may only fill stdio's buffer, so a full disk can show up as late as the flush;
    // checking both is what makes the failure visible in the exit status.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        throw machine_failure(std::string("cannot write the standard output: ") + std::strerror(errno));
}

int run_sweep(const options& o)
{
    // The name is checked before the outputs are staged, so an unknown one touches no file. The
    // later calls rely on this check: *s is read below without a test.
    if (!find_deliverable(*o.sweep)) {
        std::string names;
        for (const std::string& n : deliverable_names()) names += (names.empty() ? "" : ", ") + n;
        throw bad_input("unknown report program '" + *o.sweep + "' (one of: " + names + ")");
    }
    output_set outputs;
    // These are positions in outputs, set only for the options given; each is later used to hand
    // that file its text.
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
            // Converting the error makes it end as the other failures do, with one line on stderr
            // and exit status 1.
            throw machine_failure(std::string("internal error: ") + mismatch.what());
        }
        if (csv) outputs.set_text(*csv, explain_csv(*e));
        if (svg) outputs.set_text(*svg, explain_svg(*e));
        // commit receives the text for the standard output; the files must have their texts by
        // then, so every set_text comes before it.
        outputs.commit(explain_table(*e));
        return 0;
    }
    const std::optional<sweep_result> s = compute_sweep(*o.sweep);
    if (csv) outputs.set_text(*csv, sweep_csv(*s));
    if (svg) outputs.set_text(*svg, sweep_svg(*s));
    outputs.commit(sweep_table(*s));
    return 0;
}

// The table's outputs, staged before anything is measured.
struct table_outputs {
    // Built before the work starts, so that an unusable path is refused early, and committed once
    // the rows exist. run_table and run_merge share it, which gives a merged run its outputs by
    // the same code as a direct one.
    output_set files;
    std::optional<std::size_t> csv, histogram, histogram_svg, svg;

    explicit table_outputs(const options& o)
    {
        if (o.csv) csv = files.add("--csv", *o.csv);
        if (o.histogram) histogram = files.add("--histogram", *o.histogram);
        if (o.histogram_svg) histogram_svg = files.add("--histogram-svg", *o.histogram_svg);
        if (o.svg) svg = files.add("--svg", *o.svg);
    }

    void commit(const std::vector<row_result>& rows, const std::vector<job>& jobs, const settings& s)
    {
        if (csv) files.set_text(*csv, table_csv(rows));
        if (histogram) files.set_text(*histogram, histogram_csv(rows));
        if (histogram_svg) files.set_text(*histogram_svg, histogram_svg_text(rows, s));
        if (svg) files.set_text(*svg, errors_by_x_svg(rows, jobs, s));
        // The table is always produced, whichever files were asked for.
        files.commit(table_text(rows, s));
    }

private:
    // Inside this struct histogram_svg names the data member, which hides the function of that
    // name; the qualified call here reaches the function.
    static std::string histogram_svg_text(const std::vector<row_result>& rows, const settings& s)
    {
        return invhyp::accuracy::histogram_svg(rows, s);
    }
};

int run_merge(const options& o)
{
    // Staged before the partials are looked at, because the check below compares each input with
    // the outputs already registered.
    table_outputs outputs(o);
    std::vector<partial_run> parts;
    for (const std::string& path : o.partials) {
        // An input is never also an output.
        struct stat s {};
        // Files are compared by device and inode, not by path, so the same file reached through a
        // link or another spelling is still recognised. A path that stat cannot read is passed
        // over here and left to read_partial.
        if (::stat(path.c_str(), &s) == 0) {
            const std::string option = outputs.files.option_naming(s.st_dev, s.st_ino);
            if (!option.empty()) throw bad_input(path + " is both a partial to read and the file of " + option);
        }
    }
    // A second loop, so that every path has been checked against the outputs before any file is
    // read. parts keeps the order of o.partials, and merge_partials receives both.
    for (const std::string& path : o.partials) parts.push_back(read_partial(path));
    partial_run all = merge_partials(std::move(parts), o.partials);
    // Only the units are moved out; all.jobs and all.run are still needed for the outputs. The
    // settings come from the partials, since parse does not accept --samples, --seed and the like
    // with --merge.
    const std::vector<row_result> rows = fold_units(all.jobs, all.run, std::move(all.units), all.distributions);
    outputs.commit(rows, all.jobs, all.run);
    return 0;
}

int run_table(const options& o)
{
    // A copy, so that the rows of a loaded library can be added to it.
    std::vector<family> catalogue(families().begin(), families().end());
    std::vector<loaded_library> libraries;
    if (o.library) {
        // Loading comes before the selection, so that --function and --family loaded can find the
        // library's rows.
        libraries.push_back(load_library(*o.library, o.symbols, catalogue));
        add_rows(catalogue, libraries.back());
    }
    // Each job points at a family inside chosen, so chosen has to outlive jobs and must not change
    // once they are built.
    const std::deque<family> chosen = selected_families(catalogue, o);
    std::vector<job> jobs;
    for (const family& f : chosen) jobs.push_back({&f, range_of(f, o)});

    table_outputs outputs(o);
    std::optional<std::size_t> partial;
    // The partial goes into the same output_set as the other files; parse has made sure that none
    // of those is asked for beside it.
    if (o.partial) partial = outputs.files.add("--partial", *o.partial);

    settings s{o.samples, o.seed, o.threads, o.search_evaluations, o.modes};
    const shard part = o.part.value_or(shard{});
    const auto start = std::chrono::steady_clock::now();
    shard_result measured;
    {
        // The inner block ends the progress line's life as soon as the measurement is over, so it
        // is erased before the summary is printed on the same stream.
        progress_line progress;
        measured = measure_units(jobs, s, part, [&](double done) { progress(done); });
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::uint64_t arguments = 0;
    // Only the first candidate of each unit is counted, so a family's arguments are not multiplied
    // by its number of rows. There is such a candidate because selected_families keeps no family
    // without rows.
    for (const unit_result& u : measured.units) arguments += u.candidates.at(0).samples;
    // Goes to the error stream, so the timing, which varies from run to run, stays out of the
    // table on the standard output.
    std::fprintf(stderr, "%s: %llu arguments, %llu evaluations in %.1f s on %u %s (%.3g evaluations per second per thread)\n",
                 program, static_cast<unsigned long long>(arguments), static_cast<unsigned long long>(measured.evaluations),
                 seconds.count(), s.threads, s.threads == 1 ? "thread" : "threads",
                 static_cast<double>(measured.evaluations) / seconds.count() / s.threads);
    // A shard writes its units unfolded, with the run's identity, loaded libraries included, and
    // leaves the folding to run_merge. The empty text means that no table is printed.
    if (partial) {
        outputs.files.set_text(*partial, partial_text(run_identity(jobs, s, libraries), part, measured));
        outputs.files.commit("");
        return 0;
    }
    // The units are moved, so anything taken from them, such as the argument count above, has to
    // be read before this line.
    const std::vector<row_result> rows = fold_units(jobs, s, std::move(measured.units), measured.distributions);
    outputs.commit(rows, jobs, s);
    return 0;
}

int fail(int status, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", program, message);
    return status;
}

// GMP's allocations (MPFR's numbers): on exhaustion GMP would abort; the
// run ends instead as on any other exhaustion, its temporaries removed.
[[noreturn]] void out_of_memory()
{
    // _exit runs no destructors, so the temporaries have to be removed explicitly first.
    remove_staged_files();
    constexpr char message[] = "invhyp_accuracy: out of memory\n";
    // write is used instead of stdio, which might itself need memory. The size leaves out the
    // terminating zero, and the result is ignored because nothing more could be done about a
    // failure.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(machine_failure_status);
}

// GMP expects its allocator never to return null. Ending the process here also avoids throwing an
// exception through GMP's C code.
void* gmp_allocate(std::size_t n)
{
    void* p = std::malloc(n);
    if (p == nullptr) out_of_memory();
    return p;
}

// GMP passes the old size as well, which realloc has no use for. On failure the old block is still
// allocated, but the process ends at once.
void* gmp_reallocate(void* p, std::size_t, std::size_t n)
{
    void* q = std::realloc(p, n);
    if (q == nullptr) out_of_memory();
    return q;
}

void gmp_free(void* p, std::size_t) { std::free(p); }

}  // namespace

int main(int argc, char** argv)
{
    reserve_standard_streams();
    // Has to come before the first GMP or MPFR allocation: a block obtained from one allocator
    // must not be resized or freed by another.
    mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free);
    try {
        // line is declared outside the test below because it owns the help or version text that is
        // printed when parse returns nothing.
        command_line line(options{});
        const std::optional<options> o = line.parse(argc, argv);
        if (!o) {
            write_stdout(line.text());
            return 0;
        }
        // The order of the tests hides no conflict, since parse refuses --merge together with
        // --sweep. Errors in any of the three runs arrive as exceptions and are turned into the
        // exit status by the handlers below.
        return o->sweep ? run_sweep(*o) : o->merge ? run_merge(*o) : run_table(*o);
    } catch (const bad_input& e) {
        return fail(bad_input_status, e.what());
    } catch (const machine_failure& e) {
        return fail(machine_failure_status, e.what());
    } catch (const std::system_error& e) {
        // Threads that could not be started, and the like.
        return fail(machine_failure_status, e.what());
    } catch (const std::bad_alloc&) {
        // Covers allocations made through C++; those made by GMP end in out_of_memory with the
        // same status and wording.
        return fail(machine_failure_status, "out of memory");
    }
}
