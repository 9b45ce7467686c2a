// The partial results of one shard of a run, as a text file: the run's
// identity (what the figures depend on: the tool's version and build, the
// C library, any library loaded, the functions, rows and ranges, samples,
// seed, search and rounding modes), which shard of how many, each unit's
// figures per row and each row's distribution over the shard, numbers in
// hexadecimal so that they read back exactly, and a checksum of all of
// it.  Version 2:
//
//   invhyp_accuracy partial 2
//   tool invhyp_accuracy (invhyp) 0.1.0
//   build gcc 12.2.0, Release, ...        identity.hpp
//   c-library glibc 2.36 stable
//   library NAME size N fnv1a 0xH asinh=asinh ...   one per --library
//   samples 1000000
//   seed 1
//   search 0                              evaluations
//   rounding nearest up                   the modes, in row order
//   job arcsinh 0x1p-40 0x1p+40           one per job, its range in %La,
//   row arcsinh ieee                      then its candidates (the rest
//   ...                                   of the line is the build)
//   shard 2 of 3
//   unit 0 5                              job and chunk, then per row:
//   candidate SAMPLES MAX AT VALUE SUM WITHIN CORRECT SEARCH SEARCH_AT SEARCH_VALUE
//   ...
//   distribution 0 3                      job and row, then
//   histogram BIN:COUNT ...               its nonzero bins and
//   by-x BIN:ULPS:AT ...                  its bins of |x| that have one
//   end
//   checksum 0x0123456789abcdef           FNV-1a of every byte above
//
// Reading checks everything before folding anything: the first line
// first (from a bounded read), then the checksum, then every number whole
// (each must print back as it is written) and for its meaning: counts
// equal to the chunk lengths, shares no larger than the samples, every
// argument inside its job's range and every maximum no larger than the
// row's, bounded header values, every unit of the shard there once.
#pragma once

#include "tools/accuracy/library.hpp"
#include "tools/accuracy/measure.hpp"

#include <memory>
#include <string>
#include <vector>

namespace invhyp::accuracy {

struct partial_run {
    std::vector<std::shared_ptr<const family>> families;  // the jobs' families with their rows, as the file names them
    std::vector<job> jobs;
    settings run;  // its threads are not part of the run
    shard part;
    std::vector<unit_result> units;
    std::vector<std::vector<row_distribution>> distributions;
    std::string identity;  // every line before "shard"
};

// The identity lines of a run: equal for two shards of one run.
std::string run_identity(const std::vector<job>& jobs, const settings& s, const std::vector<loaded_library>& libraries);

std::string partial_text(const std::string& identity, shard part, const shard_result& r);

// The largest partial file read.
inline constexpr std::size_t max_partial_bytes = std::size_t{1} << 30;

// Reads a partial file; bad_input naming `path` when it is not one, is cut
// short, was changed or made by another build of the tool.
partial_run read_partial(const std::string& path);
// The same from its text (the tests').
partial_run read_partial_text(const std::string& path, const std::string& text);

// Folds the partials of every shard of one run into its units, refusing
// (bad_input) partials of different runs and missing or repeated shards.
partial_run merge_partials(std::vector<partial_run> parts, const std::vector<std::string>& paths);

}  // namespace invhyp::accuracy
