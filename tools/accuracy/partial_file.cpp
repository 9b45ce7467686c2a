/*
 * Writes the results of one shard of a run as text, reads such text back with its claims checked
 * against each other, and joins the shards of a run into one. run_identity spells out the run's
 * settings, jobs and rows; partial_text puts the shard's units and distributions after it and
 * closes with a checksum. read_partial loads a file under a size limit and hands it to reader,
 * which rebuilds the identity from the header lines as it checks them. merge_partials compares
 * those identities byte for byte, so writer and reader must agree on spelling and order.
 */
#include "tools/accuracy/partial_file.hpp"

#include "tools/accuracy/failure.hpp"
#include "tools/accuracy/families.hpp"
#include "tools/accuracy/identity.hpp"
#include "tools/accuracy/text.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace invhyp::accuracy {

namespace {

// Both the first line of a file and the first line of its identity; read_partial compares it
// before loading the rest.
constexpr const char* magic = "invhyp_accuracy partial 2";
// Bounds of the header's values: those the command line accepts.
constexpr std::uint64_t max_samples = 1'000'000'000;
constexpr std::uint64_t max_search = 1'000'000'000'000'000;
// Keeps a shard count within unsigned, and bounds the table of one string per shard that
// merge_partials makes from the count a file gives.
constexpr unsigned max_shards = 1'000'000;

// Shared by partial_text, which writes the line, and read_candidate, which prints its parsed
// numbers again to compare; the order of the ten numbers here is the order read_candidate takes
// its fields in.
std::string candidate_line(const unit_candidate& c)
{
    std::string out;
    // %a and %La print the binary value exactly in hexadecimal (0.5 is 0x1p-1), so reading a
    // number back loses no bit. The checks that compare errors with == or > rely on that.
    append(out, "candidate %llu %a %La %La %a %llu %llu %a %La %La", static_cast<unsigned long long>(c.samples), c.max_ulps,
           c.max_at, c.max_value, c.sum_ulps, static_cast<unsigned long long>(c.within_half),
           static_cast<unsigned long long>(c.correct), c.search_ulps, c.search_at, c.search_value);
    return out;
}

// Splits at each single space and keeps empty fields: "a  b" gives "a", "", "b", and a trailing
// space gives an empty last field. An empty line gives one empty field, so front() is valid on the
// result.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t space = line.find(' ', at);
        out.push_back(line.substr(at, space == std::string::npos ? std::string::npos : space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    return out;
}

// Numbers read whole; the caller prints what it read back and compares it
// with the line, so that only the tool's own spelling of a value passes.
bool whole_u64(const std::string& t, std::uint64_t* v)
{
    // Digits only, since strtoull by itself would also take a sign or leading blanks. Twenty
    // characters are enough for 2^64 - 1, which is 18446744073709551615.
    if (t.empty() || t.size() > 20 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long x = std::strtoull(t.c_str(), &end, 10);
    // Twenty digits can still overflow: 99999999999999999999 passes the length test and is refused
    // here through ERANGE.
    if (errno == ERANGE || *end != '\0') return false;
    *v = x;
    return true;
}

bool whole_double(const std::string& t, double* v)
{
    if (t.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(t.c_str(), &end);
    // The whole field has to be consumed. strtod takes "inf" and "nan" as well, so the callers'
    // range tests decide about those; an infinite largest error is accepted, for one.
    return *end == '\0';
}

bool whole_long_double(const std::string& t, long double* v)
{
    if (t.empty()) return false;
    char* end = nullptr;
    *v = std::strtold(t.c_str(), &end);
    return *end == '\0';
}

// x is an argument of the job: a value of its format with |x| in its range,
// negative only where the family has both signs.
bool in_job(const job& j, long double x)
{
    // The format is recognised by the address of its object, so result_format has to point at
    // double_format itself and not at a copy of it.
    const family& f = *j.measured;
    if (!std::isfinite(x)) return false;
    // A long double that changes when it is narrowed to double and widened again is no double
    // value: 0.1L is refused, 0.5L passes.
    if (f.result_format == &double_format && static_cast<long double>(static_cast<double>(x)) != x) return false;
    if (std::signbit(x) && !f.both_signs) return false;
    return std::fabs(x) >= j.arguments.lo && std::fabs(x) <= j.arguments.hi;
}

// Goes back from rounding_name to the mode; *r is left as it was when the name matches none of the
// four.
bool parse_rounding(const std::string& name, rounding* r)
{
    for (const rounding m : all_roundings)
        if (name == rounding_name(m)) {
            *r = m;
            return true;
        }
    return false;
}

// Parses the text in one pass with one line of lookahead: next() loads line_, and each loop over
// repeated lines stops with line_ on the first line of another kind, which the following step
// examines without calling next() again. Each instance serves for one read(), since the position
// is never reset.
class reader {
public:
    reader(const std::string& path, const std::string& text) : path_(path), text_(text) {}

    partial_run read()
    {
        next();
        if (line_ != magic) throw bad("expected '" + std::string(magic) + "'");
        // Comes before the other header lines are looked at, so that a damaged file is reported as
        // damaged and not as the work of another tool or build.
        check_checksum();

        partial_run p;
        // Collects the header lines as they are accepted, from the first one to the last job's
        // rows. The shard line stays out, since it differs between the parts of one run.
        std::string& id = p.identity;
        id += line_ + "\n";
        expect_exactly("tool", tool_version(), "made by " + std::string("another version of the tool"));
        id += line_ + "\n";
        expect_exactly("build", build_identity(), "made by another build of the tool");
        id += line_ + "\n";
        next();
        // "c-library " is 10 characters long, so a line of that size names nothing. The name is
        // not compared with this machine's C library; it only enters the identity, where
        // merge_partials compares it between files.
        if (line_.rfind("c-library ", 0) != 0 || line_.size() == 10) throw bad("expected 'c-library NAME VERSION'");
        id += line_ + "\n";
        next();
        std::set<std::string> libraries;
        for (; line_.rfind("library ", 0) == 0; next()) {
            const auto f = fields(line_);
            std::uint64_t size = 0;
            // At least one C=SYMBOL field has to follow the hash, hence seven fields or more; 18
            // characters are "0x" and 16 more.
            if (f.size() < 7 || f[2] != "size" || !whole_u64(f[3], &size) || f[4] != "fnv1a" || f[5].size() != 18 ||
                f[5].rfind("0x", 0) != 0)
                throw bad("expected 'library NAME size N fnv1a 0xHASH C=SYMBOL...'");
            // Kept for read_job, which accepts a row of a loaded library only when its name was
            // declared here.
            libraries.insert(f[1]);
            id += line_ + "\n";
        }
        // The loop over the libraries has already loaded this line while looking for its own end,
        // so header_number must not advance; doing so would skip the samples line.
        p.run.samples = header_number("samples", 1, max_samples, false);
        id += line_ + "\n";
        p.run.seed = header_number("seed", 0, UINT64_MAX);
        id += line_ + "\n";
        p.run.search_evaluations = header_number("search", 0, max_search);
        id += line_ + "\n";
        next();
        {
            const auto f = fields(line_);
            p.run.modes.clear();
            for (std::size_t k = 1; k < f.size(); ++k) {
                rounding r{};
                // With repeats refused and four modes known, the list can hold four at most. A
                // repeated mode would give two rows with the same candidate and mode.
                if (!parse_rounding(f[k], &r) || std::find(p.run.modes.begin(), p.run.modes.end(), r) != p.run.modes.end())
                    throw bad("expected 'rounding' and one to four different modes");
                p.run.modes.push_back(r);
            }
            if (f.front() != "rounding" || p.run.modes.empty()) throw bad("expected 'rounding' and the modes");
        }
        id += line_ + "\n";
        next();
        while (line_.rfind("job ", 0) == 0) {
            // read_job leaves line_ on the first line after the job's rows, which is either the
            // next job or the shard line.
            read_job(p, libraries);
            id += job_text_;
        }
        if (p.jobs.empty()) throw bad("no job");
        {
            const auto f = fields(line_);
            std::uint64_t k = 0, n = 0;
            // k from 1 to n also rules out n = 0. The bound on n comes before the casts to
            // unsigned below, so neither number is cut.
            if (f.size() != 4 || f[0] != "shard" || f[2] != "of" || !whole_u64(f[1], &k) || !whole_u64(f[3], &n) || k < 1 ||
                n > max_shards || k > n)
                throw bad("expected 'shard K of N'");
            p.part = {static_cast<unsigned>(k), static_cast<unsigned>(n)};
            check_spelling("shard " + std::to_string(k) + " of " + std::to_string(n));
        }
        // Comes last because the units expected and their sizes follow from the samples, modes,
        // jobs and shard read above.
        read_units(p);
        return p;
    }

private:
    // Returns the exception and leaves the throw to the caller, so that the compiler sees where
    // control ends. The line number is that of the line last asked for.
    bad_input bad(const std::string& why) const
    {
        return bad_input(path_ + ": not a partial result of invhyp_accuracy (line " + std::to_string(number_) + ": " + why + ")");
    }

    void next()
    {
        // Counted before the tests, so that a text ending too soon is reported at the line that
        // was wanted.
        ++number_;
        if (at_ >= text_.size()) throw bad("cut short");
        const std::size_t end = text_.find('\n', at_);
        // A last line without its newline counts as missing, not as a shorter line.
        if (end == std::string::npos) throw bad("cut short");
        line_ = text_.substr(at_, end - at_);
        at_ = end + 1;
    }

    void check_spelling(const std::string& as_written) const
    {
        // Refuses values that parse but are spelled otherwise, such as "samples 0100" for 100.
        // Without this, two files of the same run could carry identities that differ.
        if (line_ != as_written) throw bad("not as the tool writes it ('" + as_written + "' expected)");
    }

    void check_checksum()
    {
        // The last line, and every byte before it.
        constexpr const char* prefix = "checksum 0x";
        // The search starts at the character before the final newline, so it finds the newline
        // that ends the line before the last one; last + 1 is then where the checksum line begins.
        const std::size_t last = text_.size() >= 2 ? text_.rfind('\n', text_.size() - 2) : std::string::npos;
        if (text_.empty() || text_.back() != '\n' || last == std::string::npos ||
            text_.compare(last + 1, std::strlen(prefix), prefix) != 0)
            throw bad_input(path_ + ": not a partial result of invhyp_accuracy (no checksum at its end: cut short?)");
        std::string expected;
        // The sum covers last + 1 bytes, up to and including the newline before the checksum line,
        // just what partial_text had written when it computed its own.
        append(expected, "checksum 0x%016llx\n", static_cast<unsigned long long>(fnv1a(text_.data(), last + 1)));
        if (text_.compare(last + 1, std::string::npos, expected) != 0)
            throw bad_input(path_ + ": its checksum does not match its content (the file was changed or damaged)");
        // Kept for read_units, which requires that the line "end" stops exactly here.
        end_ = last + 1;
    }

    void expect_exactly(const char* key, const std::string& ours, const std::string& why)
    {
        next();
        const std::string expected = std::string(key) + " " + ours;
        // A wrong key means a malformed file; the right key with another value means a well-formed
        // file from a different tool or build, which gets its own message below with both values
        // in it.
        if (line_.rfind(std::string(key) + " ", 0) != 0) throw bad("expected '" + std::string(key) + " ...'");
        if (line_ != expected)
            throw bad_input(path_ + " was " + why + " (" + line_.substr(std::strlen(key) + 1) + "; this one is " + ours + ")");
    }

    std::uint64_t header_number(const char* key, std::uint64_t lo, std::uint64_t hi, bool advance = true)
    {
        if (advance) next();
        const auto f = fields(line_);
        std::uint64_t v = 0;
        if (f.size() != 2 || f[0] != key || !whole_u64(f[1], &v)) throw bad(std::string("expected '") + key + " N'");
        // Tested before the range, so an odd spelling is reported as such even when the number is
        // also out of bounds.
        check_spelling(std::string(key) + " " + std::to_string(v));
        if (v < lo || v > hi)
            throw bad(std::string(key) + " " + f[1] + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return v;
    }

    void read_job(partial_run& p, const std::set<std::string>& libraries)
    {
        // Starts over for each job; the rows are added as they are read, and read() appends the
        // whole to the identity once the job is accepted.
        job_text_ = line_ + "\n";
        const auto f = fields(line_);
        long double lo = 0, hi = 0;
        // The field count is tested first, because f[1] may not exist; the error for a wrong count
        // is thrown just below, before the unknown name is looked at.
        const family* known = f.size() == 4 ? find_family(f[1]) : nullptr;
        if (f.size() != 4 || !whole_long_double(f[2], &lo) || !whole_long_double(f[3], &hi))
            throw bad("expected 'job NAME LO HI'");
        if (!known) throw bad("unknown function '" + f[1] + "'");
        std::string spelled;
        append(spelled, "job %s %La %La", f[1].c_str(), lo, hi);
        check_spelling(spelled);
        // For a double family both ends of the range have to be double values, as its arguments
        // are.
        const bool doubles = known->result_format == &double_format &&
                             (static_cast<long double>(static_cast<double>(lo)) != lo ||
                              static_cast<long double>(static_cast<double>(hi)) != hi);
        if (!(lo > 0) || lo > hi || lo < known->domain.lo || hi > known->domain.hi || doubles)
            throw bad("the range of " + f[1] + " is not one the tool measures");
        // Takes the known family but only the rows listed in the file, in the file's order. Row
        // numbers depend on that order: with two modes, candidate 1 has rows 2 and 3.
        family measured = *known;
        measured.candidates.clear();
        std::string c_name;
        for (const candidate& c : known->candidates)
            if (c.from == origin::c_library) c_name = c.function;
        for (next(); line_.rfind("row ", 0) == 0; next()) {
            job_text_ += line_ + "\n";
            // Only the first space after the function separates, since a build may contain spaces:
            // "row asinh C library" gives "asinh" and "C library".
            const std::size_t space = line_.find(' ', 4);
            if (space == std::string::npos) throw bad("expected 'row FUNCTION BUILD'");
            const std::string function = line_.substr(4, space - 4);
            const std::string build = line_.substr(space + 1);
            const candidate* found = nullptr;
            for (const candidate& c : known->candidates)
                if (c.function == function && c.build == build) found = &c;
            if (found != nullptr) {
                measured.candidates.push_back(*found);
                // rounds is an index into the known family's list. In the shorter list built here
                // it could point at another candidate, so the link is dropped.
                measured.candidates.back().rounds = -1;
            } else if (function == c_name && libraries.count(build) != 0) {
                // A row of a loaded library bears the C library's name for the function, with the
                // library's file name as its build. It gets no function pointer here: it stands
                // for results already measured and cannot be called.
                measured.candidates.push_back({function, build, nullptr, -1, origin::loaded});
            } else {
                throw bad("no row '" + function + " " + build + "' in " + f[1]);
            }
            // The new row is the last element; it is compared with those before it.
            for (std::size_t k = 0; k + 1 < measured.candidates.size(); ++k)
                if (measured.candidates[k].function == function && measured.candidates[k].build == build)
                    throw bad("row '" + function + " " + build + "' twice");
        }
        if (measured.candidates.empty()) throw bad("job " + f[1] + " has no row");
        for (const job& j : p.jobs)
            if (j.measured->name == f[1]) throw bad("job " + f[1] + " twice");
        // The job points into the family, so the family lives on the heap under a shared_ptr: its
        // address stays the same when the vector grows or the partial_run is moved.
        p.families.push_back(std::make_shared<const family>(std::move(measured)));
        p.jobs.push_back({p.families.back().get(), {lo, hi}});
    }

    void read_units(partial_run& p)
    {
        const chunking cut = chunking_of(p.run.samples);
        const std::size_t modes = p.run.modes.size();
        // The units of this shard, each to be read once.
        std::map<std::pair<std::size_t, std::uint64_t>, bool> expected;
        std::uint64_t u = 0;
        // Units are numbered chunk by chunk with the jobs inside, u = c * jobs + j. With 2 jobs,
        // shard 2 of 4 holds u = 1, 5, ...: job 1 in chunks 0 and 2. The numbering has to match
        // the one used when measuring, or units would be refused as foreign to the shard.
        for (std::uint64_t c = 0; c < cut.chunks; ++c)
            for (std::size_t j = 0; j < p.jobs.size(); ++j, ++u)
                if (u % p.part.n + 1 == p.part.k) expected[{j, c}] = false;
        p.distributions = empty_distributions(p.jobs, p.run);
        std::vector<std::vector<bool>> distribution_seen(p.jobs.size());
        for (std::size_t j = 0; j < p.jobs.size(); ++j) distribution_seen[j].assign(row_count(p.jobs[j], p.run), false);

        for (next(); line_.rfind("unit ", 0) == 0; next()) {
            const auto f = fields(line_);
            std::uint64_t j = 0, c = 0;
            if (f.size() != 3 || !whole_u64(f[1], &j) || !whole_u64(f[2], &c)) throw bad("expected 'unit JOB CHUNK'");
            check_spelling("unit " + std::to_string(j) + " " + std::to_string(c));
            // j is compared with the number of jobs before it is narrowed to size_t. The units may
            // come in any order, as the map and not the position tells which are due.
            const auto it = j < p.jobs.size() ? expected.find({static_cast<std::size_t>(j), c}) : expected.end();
            if (it == expected.end()) throw bad("unit " + f[1] + " " + f[2] + " is not one of shard " + std::to_string(p.part.k));
            if (it->second) throw bad("unit " + f[1] + " " + f[2] + " twice");
            it->second = true;
            const job& jb = p.jobs[static_cast<std::size_t>(j)];
            unit_result r{static_cast<std::size_t>(j), c, std::vector<unit_candidate>(row_count(jb, p.run))};
            // The last chunk may be shorter: with 1000 samples in chunks of 400, chunk 2 has
            // min(1000, 1200) - 800 = 200.
            const std::uint64_t length = std::min(p.run.samples, (c + 1) * cut.chunk) - c * cut.chunk;
            for (std::size_t row = 0; row < r.candidates.size(); ++row) {
                next();
                // The mode changes fastest along the rows, so row % modes gives it: with two
                // modes, row 3 is candidate 1 in the second mode.
                r.candidates[row] = read_candidate(jb, length, p.run, p.run.modes[row % modes]);
            }
            p.units.push_back(std::move(r));
        }
        for (const auto& [unit, seen] : expected)
            if (!seen) throw bad("unit " + std::to_string(unit.first) + " " + std::to_string(unit.second) + " of the shard is missing");

        for (; line_.rfind("distribution ", 0) == 0; next()) {
            const auto f = fields(line_);
            std::uint64_t j = 0, row = 0;
            // The test of j has to stand before the one of row, which indexes distribution_seen
            // with it.
            if (f.size() != 3 || !whole_u64(f[1], &j) || !whole_u64(f[2], &row) || j >= p.jobs.size() ||
                row >= distribution_seen[j].size())
                throw bad("expected 'distribution JOB ROW' of a row of the run");
            check_spelling("distribution " + std::to_string(j) + " " + std::to_string(row));
            if (distribution_seen[j][row]) throw bad("distribution " + f[1] + " " + f[2] + " twice");
            distribution_seen[j][row] = true;
            row_distribution& d = p.distributions[j][row];
            next();
            read_histogram(d);
            next();
            read_by_x(p.jobs[j], d);
            // Needs the units already read, because it adds up their figures for this row.
            check_distribution(p, static_cast<std::size_t>(j), static_cast<std::size_t>(row));
        }
        for (std::size_t j = 0; j < p.jobs.size(); ++j)
            for (std::size_t row = 0; row < distribution_seen[j].size(); ++row)
                if (!distribution_seen[j][row]) throw bad("the distribution of a row is missing");
        if (line_ != "end") throw bad("expected 'end'");
        // The line just read must be followed directly by the checksum line that check_checksum
        // found.
        if (at_ != end_) throw bad("text after 'end'");
    }

    unit_candidate read_candidate(const job& j, std::uint64_t length, const settings& s, rounding mode)
    {
        const auto f = fields(line_);
        unit_candidate c;
        if (f.size() != 11 || f[0] != "candidate" || !whole_u64(f[1], &c.samples) || !whole_double(f[2], &c.max_ulps) ||
            !whole_long_double(f[3], &c.max_at) || !whole_long_double(f[4], &c.max_value) || !whole_double(f[5], &c.sum_ulps) ||
            !whole_u64(f[6], &c.within_half) || !whole_u64(f[7], &c.correct) || !whole_double(f[8], &c.search_ulps) ||
            !whole_long_double(f[9], &c.search_at) || !whole_long_double(f[10], &c.search_value))
            throw bad("expected 'candidate' and ten numbers");
        check_spelling(candidate_line(c));
        if (c.samples != length)
            throw bad("a row has " + f[1] + " samples in a chunk of " + std::to_string(length));
        if (c.within_half > c.samples || c.correct > c.samples) throw bad("more results counted than samples");
        // To nearest, the two counts are one figure by definition, so a difference shows an
        // inconsistent line.
        if (mode == rounding::nearest && c.correct != c.within_half)
            throw bad("to nearest, the results correctly rounded are those within half an ulp");
        // Written as !(>= 0) so that NaN is refused along with the -1 of a row without samples;
        // infinity passes.
        if (!(c.max_ulps >= 0) || !in_job(j, c.max_at)) throw bad("a largest error that no sample of the job can have");
        // The sum lies between the largest error and that error times the samples: for 1000
        // samples with a maximum of 0.5, between 0.5 and 500. The factor 1 + 2^-40 leaves room for
        // rounding in the additions. With an infinite maximum only the lower bound applies, which
        // makes the sum infinite too.
        if (!(c.sum_ulps >= c.max_ulps) || (std::isfinite(c.max_ulps) && c.sum_ulps > c.max_ulps * static_cast<double>(c.samples) * (1 + 0x1p-40)))
            throw bad("a sum of errors that the samples cannot make");
        // An error above 0.5 belongs to at least one sample, so the samples within half an ulp
        // cannot be all of them.
        if (c.max_ulps > 0.5 && c.within_half == c.samples) throw bad("more results within half an ulp than can be");
        // The defaults -1, 0 and 0 together mean that the search found nothing worse than the
        // samples. Anything else needs a run with a search and an error strictly above the
        // samples' largest.
        const bool searched = c.search_ulps != -1 || c.search_at != 0 || c.search_value != 0;
        if (searched && (s.search_evaluations == 0 || !(c.search_ulps > c.max_ulps) || !in_job(j, c.search_at)))
            throw bad("a search's result that the run cannot have");
        return c;
    }

    void read_histogram(row_distribution& d)
    {
        const auto f = fields(line_);
        if (f.front() != "histogram") throw bad("expected 'histogram BIN:COUNT...'");
        std::string spelled = "histogram";
        std::size_t last = 0;
        for (std::size_t k = 1; k < f.size(); ++k) {
            const std::size_t colon = f[k].find(':');
            std::uint64_t bin = 0, count = 0;
            // The bins must rise strictly, which also excludes repeats. The first entry is exempt
            // (k > 1) because last starts at 0 and bin 0 is a valid first bin. A zero count is
            // refused since partial_text leaves empty bins out.
            if (colon == std::string::npos || !whole_u64(f[k].substr(0, colon), &bin) ||
                !whole_u64(f[k].substr(colon + 1), &count) || bin >= histogram_bins || count == 0 || (k > 1 && bin <= last))
                throw bad("expected 'histogram BIN:COUNT...', bins rising, counts above 0");
            last = static_cast<std::size_t>(bin);
            d.counts[last] = count;
            append(spelled, " %zu:%llu", last, static_cast<unsigned long long>(count));
        }
        check_spelling(spelled);
    }

    void read_by_x(const job& j, row_distribution& d)
    {
        const auto f = fields(line_);
        if (f.front() != "by-x") throw bad("expected 'by-x BIN:ULPS:AT...'");
        const x_bins bins = x_bins_of(j);
        std::string spelled = "by-x";
        // Starting at -1 lets bin 0 pass the rising test without an exception for the first entry.
        int last = -1;
        for (std::size_t k = 1; k < f.size(); ++k) {
            const std::size_t a = f[k].find(':');
            // When the first colon is missing, b becomes npos too, so the one test of b below
            // covers both. An entry such as 2:0x1p-1:0x1.8p+3 is bin 2, an error of 0.5 ulp, at x
            // = 12.
            const std::size_t b = a == std::string::npos ? a : f[k].find(':', a + 1);
            std::uint64_t bin = 0;
            worst_argument w;
            if (b == std::string::npos || !whole_u64(f[k].substr(0, a), &bin) || !whole_double(f[k].substr(a + 1, b - a - 1), &w.ulps) ||
                !whole_long_double(f[k].substr(b + 1), &w.x) || bin >= static_cast<std::uint64_t>(bins.count) ||
                static_cast<int>(bin) <= last)
                throw bad("expected 'by-x BIN:ULPS:AT...', bins rising");
            last = static_cast<int>(bin);
            // The argument has to fall in the very bin it is listed under, worked out again from
            // |x|.
            if (!(w.ulps >= 0) || !in_job(j, w.x) || bins.of(std::fabs(w.x)) != last)
                throw bad("a largest error per bin of |x| that no sample of the job can have");
            d.by_x[static_cast<std::size_t>(last)] = w;
            append(spelled, " %d:%a:%La", last, w.ulps, w.x);
        }
        check_spelling(spelled);
    }

    // The distribution holds the row's samples in this shard, no more.
    void check_distribution(const partial_run& p, std::size_t j, std::size_t row) const
    {
        std::uint64_t samples = 0, within = 0;
        // The same -1 as an empty by_x entry gives, so a shard without units agrees with an empty
        // distribution.
        double max = -1;
        for (const unit_result& u : p.units)
            if (u.job == j) {
                samples += u.candidates[row].samples;
                within += u.candidates[row].within_half;
                max = std::max(max, u.candidates[row].max_ulps);
            }
        const row_distribution& d = p.distributions[j][row];
        std::uint64_t total = 0, low = 0;
        for (std::size_t k = 0; k < histogram_bins; ++k) {
            total += d.counts[k];
            // Bins 0 to 7 reach up to 8/16 = 0.5 ulp, so their counts must add up to the units'
            // within_half.
            if (k < 8) low += d.counts[k];
        }
        double worst = -1;
        for (const worst_argument& w : d.by_x) worst = std::max(worst, w.ulps);
        // worst and max are compared exactly: both come from the same samples' errors. The
        // search's errors are left out on both sides.
        if (total != samples || low != within || worst != max)
            throw bad("a distribution that does not hold the row's samples");
    }

    std::string path_;
    // A reference, not a copy: the text has to outlive the reader.
    const std::string& text_;
    std::size_t at_ = 0;
    // Offset of the checksum line, set by check_checksum.
    std::size_t end_ = 0;
    std::size_t number_ = 0;
    std::string line_;
    std::string job_text_;
};

}  // namespace

// Gives the header in the order in which reader::read expects it, so a line added here needs its
// counterpart there. The thread count is left out because it does not change the figures; shards
// measured with different counts can still be merged.
std::string run_identity(const std::vector<job>& jobs, const settings& s, const std::vector<loaded_library>& libraries)
{
    std::string out = std::string(magic) + "\n";
    out += "tool " + tool_version() + "\n";
    out += "build " + build_identity() + "\n";
    out += "c-library " + c_library_identity() + "\n";
    // The library lines stand before "samples", which merge_partials relies on to tell a
    // difference in libraries from one in settings.
    for (const loaded_library& l : libraries) out += "library " + identity_of(l) + "\n";
    append(out, "samples %llu\nseed %llu\nsearch %llu\nrounding", static_cast<unsigned long long>(s.samples),
           static_cast<unsigned long long>(s.seed), static_cast<unsigned long long>(s.search_evaluations));
    for (const rounding m : s.modes) out += std::string(" ") + rounding_name(m);
    out += "\n";
    for (const job& j : jobs) {
        append(out, "job %s %La %La\n", j.measured->name.c_str(), j.arguments.lo, j.arguments.hi);
        for (const candidate& c : j.measured->candidates) out += "row " + c.function + " " + c.build + "\n";
    }
    return out;
}

// The identity is copied in as it is and must end with a newline, as run_identity's does; the
// shard line follows directly.
std::string partial_text(const std::string& identity, shard part, const shard_result& r)
{
    std::string out = identity;
    append(out, "shard %u of %u\n", part.k, part.n);
    for (const unit_result& u : r.units) {
        append(out, "unit %zu %llu\n", u.job, static_cast<unsigned long long>(u.chunk));
        for (const unit_candidate& c : u.candidates) out += candidate_line(c) + "\n";
    }
    for (std::size_t j = 0; j < r.distributions.size(); ++j)
        for (std::size_t row = 0; row < r.distributions[j].size(); ++row) {
            const row_distribution& d = r.distributions[j][row];
            append(out, "distribution %zu %zu\nhistogram", j, row);
            for (std::size_t k = 0; k < histogram_bins; ++k)
                if (d.counts[k] != 0) append(out, " %zu:%llu", k, static_cast<unsigned long long>(d.counts[k]));
            out += "\nby-x";
            // Bins where no sample fell still have ulps -1 and are left out; the reader starts
            // from empty distributions, so they come back the same.
            for (std::size_t b = 0; b < d.by_x.size(); ++b)
                if (d.by_x[b].ulps >= 0) append(out, " %zu:%a:%La", b, d.by_x[b].ulps, d.by_x[b].x);
            out += "\n";
        }
    out += "end\n";
    // Computed over the text up to and including "end" and its newline, before the checksum line
    // itself is added.
    append(out, "checksum 0x%016llx\n", static_cast<unsigned long long>(fnv1a(out.data(), out.size())));
    return out;
}

partial_run read_partial_text(const std::string& path, const std::string& text) { return reader(path, text).read(); }

partial_run read_partial(const std::string& path)
{
    // O_NOCTTY keeps a path that names a terminal from becoming the controlling terminal of the
    // process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw bad_input("cannot read " + path + ": " + std::strerror(errno));
    struct stat s {};
    // A directory can be opened for reading and would only fail at the first read, as a
    // machine_failure; it is caught here to be reported as bad input.
    if (::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode)) {
        ::close(fd);
        throw bad_input("cannot read " + path + ": " + std::strerror(EISDIR));
    }
    std::string text;
    // Takes the error by value, because close may change errno before the message is made. It
    // always throws, so the loops below never go on with a negative count.
    const auto fail = [&](int error) {
        ::close(fd);
        throw machine_failure("cannot read " + path + ": " + std::strerror(error));
    };
    // The first line, from at most its length and a newline, before the rest.
    const std::string first = std::string(magic) + "\n";
    // A pipe may deliver fewer bytes than asked for, hence the loop. Asking for no more than the
    // 26 bytes of the first line lets a wrong file, even an endless one, be refused early. The
    // buffer has to hold at least that line.
    while (text.size() < first.size()) {
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, first.size() - text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text != first) {
        ::close(fd);
        const std::size_t newline = text.find('\n');
        // The longer line is mentioned when all 26 bytes came without a newline: "invhyp_accuracy
        // partial 20" would be such a case.
        throw bad_input(path + ": not a partial result of invhyp_accuracy (line 1: expected '" + magic + "'" +
                        (newline == std::string::npos && text.size() == first.size() ? ", found a longer line" : "") + ")");
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        // Tested before appending, so the text never exceeds the limit; counting what was read
        // works for pipes as well, whose size is not known beforehand.
        if (text.size() + static_cast<std::size_t>(n) > max_partial_bytes) {
            ::close(fd);
            throw bad_input(path + ": larger than any partial result of invhyp_accuracy (1 GiB)");
        }
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The descriptor is already closed, so an exception from the parser does not leak it.
    return read_partial_text(path, text);
}

// paths[i] names the file of parts[i] and serves the messages. The checks come first and the
// joining after them, so the parts joined are each shard of one run exactly once. An empty list
// makes at(0) throw.
partial_run merge_partials(std::vector<partial_run> parts, const std::vector<std::string>& paths)
{
    // A reference into parts[0], valid for the comparisons only: parts[0] is moved from further
    // down.
    const std::string& identity = parts.at(0).identity;
    const unsigned n = parts[0].part.n;
    std::vector<std::string> seen(n);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].identity != identity) {
            // Compares what stands before the samples line. The reader has already held the tool
            // and build lines to this program's own, so a difference there lies in the C library
            // or the loaded libraries.
            const bool libraries = parts[i].identity.substr(0, parts[i].identity.find("\nsamples")) !=
                                   identity.substr(0, identity.find("\nsamples"));
            throw bad_input(paths[i] + " is a partial of another run than " + paths[0] +
                            (libraries ? " (made against another C library or another library measured)"
                                       : " (functions, rows, ranges, samples, seed, search or rounding differ)"));
        }
        if (parts[i].part.n != n)
            throw bad_input(paths[i] + " is shard " + std::to_string(parts[i].part.k) + " of " + std::to_string(parts[i].part.n) +
                            ", " + paths[0] + " one of " + std::to_string(n));
        // Entry k - 1 holds the path that gave shard k, which lets the message name both files
        // when a shard comes twice.
        std::string& first = seen[parts[i].part.k - 1];
        if (!first.empty())
            throw bad_input("shard " + std::to_string(parts[i].part.k) + " of " + std::to_string(n) + " given twice (" + first +
                            " and " + paths[i] + ")");
        first = paths[i];
    }
    for (unsigned k = 0; k < n; ++k)
        if (seen[k].empty()) throw bad_input("shard " + std::to_string(k + 1) + " of " + std::to_string(n) + " is missing");
    partial_run all = std::move(parts[0]);
    // The joined result stands for the whole run, which is shard 1 of 1.
    all.part = {1, 1};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Units are appended part by part and not sorted; fold_units takes them in any order.
        for (unit_result& u : parts[i].units) all.units.push_back(std::move(u));
        // Equal identities mean the same jobs, rows and modes, so both tables have the same shape
        // and the indices of one are valid in the other.
        for (std::size_t j = 0; j < all.distributions.size(); ++j)
            for (std::size_t r = 0; r < all.distributions[j].size(); ++r) all.distributions[j][r].fold(parts[i].distributions[j][r]);
    }
    return all;
}

}  // namespace invhyp::accuracy
