// The accuracy measure: each candidate function against the exact value.
//
// A family is one mathematical function (asinh, say) with its exact value
// from MPFR, its domain and the format its results are measured in; its
// candidates are the implementations measured on the same arguments (the
// library in each profile, the C library).  Arguments are drawn
// log-uniformly in magnitude between the bounds of a range, with a random
// sign where the domain has both; for a family whose errors gather just
// above 1 (arccosh), every other argument is drawn log-uniformly in x - 1
// instead, so that the binades of x - 1 near 0 get their share; sample k
// of a family depends only on the seed and k, so a run gives the same
// figures whatever its thread count.  The exact value of each argument is
// computed once and serves every candidate.
//
// A run is cut into units: chunk c of the samples of job j.  Each unit
// folds into one result per candidate, independent of every other unit;
// the units' results fold in order into the rows.  A search, when asked
// for, belongs to the units too: after its samples, each unit spends its
// share of the search's evaluations around its own worst arguments.  So a
// run can be split into shards of units measured apart (on other machines)
// and folded afterwards into exactly the figures of the whole run.
//
// A row is one candidate in one rounding mode: the candidate is called with
// the processor in that mode (every argument of a batch, then the mode is
// set back to nearest for the reference and the scoring), and its result is
// scored against the exact value.  The error is |computed - exact| in ulps
// of the exact value in every mode (ulp.hpp); a result is correctly rounded
// when it is the exact value rounded in the row's mode to the format (with
// its subnormals and its overflow).  To nearest that is counted as a result
// within half an ulp: the functions measured have no exact ties at the
// arguments drawn, so the two shares are one.
//
// Besides its figures, each row gathers its distribution over the units
// of a shard: a histogram of its errors and its largest error per bin of
// the binades of |x|; both fold in any order (counts add, maxima keep the
// larger error, then the smaller argument), so a shard's distribution is
// one per row, not one per unit.
#pragma once

#include "tools/accuracy/reference.hpp"
#include "tools/accuracy/ulp.hpp"

#include <mpfr.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace invhyp::accuracy {

// Well above the 64 bits of the widest result measured.
inline constexpr mpfr_prec_t exact_bits = 128;

using exact_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// Every candidate takes and returns long double; for a double family the
// argument is always a double value and the result is widened exactly.
using candidate_function = long double (*)(long double);

// What a row's candidate is, for --family.
enum class origin { recipe, c_library, cr, loaded, other };

struct candidate {
    std::string function;  // as the reader calls it: arcsinh, asinh, ...
    std::string build;     // ieee, saturating, library, C library, cr, a loaded library's file name
    candidate_function evaluate;
    // When >= 0: this candidate is an earlier one's result rounded to
    // double (`evaluate` computes it alone); the samples take that result
    // instead of computing it twice.
    int rounds = -1;
    origin from = origin::other;
    // With `evaluate` nullptr, the function itself (a loaded library's, the
    // correctly rounded family's entry point), of one format or the other.
    double (*double_function)(double) = nullptr;
    long double (*extended_function)(long double) = nullptr;
};

// The rounding modes a row can be measured in.
enum class rounding { nearest, up, down, zero };
inline constexpr rounding all_roundings[] = {rounding::nearest, rounding::up, rounding::down, rounding::zero};
const char* rounding_name(rounding r);
mpfr_rnd_t mpfr_rounding(rounding r);

// Magnitudes of the arguments, lo <= |x| <= hi, both > 0.
struct range {
    long double lo;
    long double hi;
};

struct family {
    std::string name;      // the library's function, as --function names it
    const format* result_format;
    exact_function exact;
    bool both_signs;
    bool near_one;         // half the arguments log-uniform in x - 1
    range domain;          // the widest range accepted
    range defaults;
    std::vector<candidate> candidates;
    // The fast reference of the family's function, checked by MPFR; none:
    // MPFR alone.
    fast::kind reference = fast::kind::none;
};

// The histogram of a row's errors in ulps: bin k < 64 holds the errors in
// (k/16, (k+1)/16] (bin 0 from 0 on), so that bins 0 to 7 are the errors
// within half an ulp; bin 64 + j holds (2^(j+2), 2^(j+3)] for j up to 60;
// the last bin everything above 2^63, infinity and NaN included.
inline constexpr std::size_t histogram_bins = 126;
inline constexpr std::size_t fine_bins = 64;  // the bins of 1/16 ulp
std::size_t histogram_bin(double ulps);
// The bounds of bin k: (low, high], infinity for the last one's high.
double histogram_low(std::size_t k);
double histogram_high(std::size_t k);

// At most this many bins of |x| per row: each a run of whole binades.
inline constexpr int max_x_bins = 96;

// A job's bins of |x|: binades e of |x| (2^e <= |x| < 2^(e+1)) from that
// of the range's low end, `per_bin` binades each.
struct x_bins {
    int first_binade = 0;
    int per_bin = 1;
    int count = 1;
    int of(long double x) const;
    long double low(int bin) const;   // 2^(first binade of the bin)
};

struct worst_argument {
    double ulps = -1;
    long double x = 0;
};

// A row's errors over some units, in a form that folds in any order.
struct row_distribution {
    std::array<std::uint64_t, histogram_bins> counts{};
    std::vector<worst_argument> by_x;  // per bin of |x|; ulps -1 where none fell
    void add(double ulps, long double x, int bin);
    void fold(const row_distribution& other);
};

struct row_result {
    std::string function;
    std::string build;
    const format* result_format = nullptr;
    accuracy::rounding mode = rounding::nearest;
    std::uint64_t samples = 0;
    double max_ulps = 0;     // from MPFR at max_at, after the search if any
    long double max_at = 0;  // the first argument with the largest error
    double mean_ulps = 0;    // over the samples (the search's arguments are not samples)
    double within_half = 0;  // share of samples within 0.5 ulp
    double correct = 0;      // share of samples correctly rounded in the row's mode
    row_distribution distribution;
};

// One family with the range it is measured over.
struct job {
    const family* measured;
    range arguments;
};

struct settings {
    std::uint64_t samples = 0;
    std::uint64_t seed = 0;
    unsigned threads = 1;
    std::uint64_t search_evaluations = 0;  // over the whole run, shared evenly by its rows
    std::vector<rounding> modes = {rounding::nearest};
};

// A job's rows: candidate c in mode m is row c * modes + m.
inline std::size_t row_count(const job& j, const settings& s) { return j.measured->candidates.size() * s.modes.size(); }
x_bins x_bins_of(const job& j);

// The worst arguments a unit keeps for its search.
inline constexpr std::size_t kept_worst = 8;

// What one row gave over one unit.
struct unit_candidate {
    std::uint64_t samples = 0;
    double max_ulps = -1;     // the samples' largest error
    long double max_at = 0;
    long double max_value = 0;  // the candidate's result there
    double sum_ulps = 0;
    std::uint64_t within_half = 0;
    std::uint64_t correct = 0;
    double search_ulps = -1;  // the search's largest error, when above the samples'
    long double search_at = 0;
    long double search_value = 0;
};

struct unit_result {
    std::size_t job = 0;
    std::uint64_t chunk = 0;
    std::vector<unit_candidate> candidates;  // per row
};

// What a shard's units gave: each unit's figures, each row's distribution
// (per job, per row), and the evaluations made (samples times rows, and
// the search's).
struct shard_result {
    std::vector<unit_result> units;
    std::vector<std::vector<row_distribution>> distributions;
    std::uint64_t evaluations = 0;
};
// Empty distributions for every row of the jobs.
std::vector<std::vector<row_distribution>> empty_distributions(std::span<const job> jobs, const settings& s);

// Part k (1 to n) of a run's units: unit u belongs to part u mod n + 1.
struct shard {
    unsigned k = 1;
    unsigned n = 1;
};

// How a run is cut: the chunk length and count, the same for every job.
struct chunking {
    std::uint64_t chunk;
    std::uint64_t chunks;
};
chunking chunking_of(std::uint64_t samples);
std::uint64_t unit_count(std::span<const job> jobs, const settings& s);

// Sample k of a family under a seed: a value of the family's format inside
// the range (both signs when the family has them).
long double draw_argument(const family& f, range r, std::uint64_t seed, std::uint64_t k);

// The same, with what does not depend on k worked out once.
class draw_plan {
public:
    draw_plan(const family& f, range r, std::uint64_t seed);
    long double operator()(std::uint64_t k) const;

private:
    const family* f_;
    range r_;
    std::uint64_t stream_;
    double lo_, hi_;       // log2 of the range
    bool offset_ = false;  // half the arguments log-uniform in x - 1
    double offset_lo_ = 0, offset_hi_ = 0;
};

// Measures the units of one shard (all of them by default), with the
// search if the settings ask for one.  `progress` is called now and then
// from the calling thread with the share of the work done (0 to 1).
// Throws machine_failure when the threads cannot be started.
shard_result measure_units(std::span<const job> jobs, const settings& s, shard part = {},
                           const std::function<void(double)>& progress = {});

// Folds the results of every unit of the run, in any order, with the
// shards' distributions folded, into its rows; each row's largest error is
// recomputed by MPFR at its argument from the result kept there.
// bad_input when the units do not make up the run.
std::vector<row_result> fold_units(std::span<const job> jobs, const settings& s, std::vector<unit_result> units,
                                   const std::vector<std::vector<row_distribution>>& distributions);

// measure_units and fold_units over the whole run.
std::vector<row_result> measure(std::span<const job> jobs, const settings& s,
                                const std::function<void(double)>& progress = {});

}  // namespace invhyp::accuracy
