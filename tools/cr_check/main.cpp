// invhyp_cr_check: the long check of the correctly rounded family against
// MPFR.  For each function, COUNT random arguments weighted as the tests'
// (arguments.hpp); for each, one MPFR evaluation decides the correctly
// rounded result in the four rounding modes (reference.hpp), and both
// variants of the function (with FMA, when the processor has it, and
// without) must return it to the bit in each mode, with FE_UNDERFLOW
// exactly when it underflows and no FE_INVALID, FE_DIVBYZERO or
// FE_OVERFLOW.  Prints each mismatch (the first 100) and a summary line per
// function, with how often the fast path left the rounding undecided.
//
//   invhyp_cr_check [--function asinh|acosh|atanh] [--count N] [--seed S] [--threads T]
//
// The arguments come in chunks of 65536, each from its own seed, handed
// to the threads in turn: the arguments and the results do not depend on
// the thread count.
#include <invhyp/cr.hpp>

#include "cr/detail.hpp"
#include "tools/cr_check/arguments.hpp"
#include "tools/cr_check/reference.hpp"

#include <atomic>
#include <bit>
#include <cfenv>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace invhyp::cr_check;
namespace detail = invhyp::cr::detail;

// Both the unit of work and part of the seeding: check_chunk derives the seed from first / chunk,
// so another value here changes the arguments a given seed produces.
constexpr std::uint64_t chunk = 65536;

// `whole` is the complete function whose result is compared; `fast` is its first stage, called
// separately just to learn whether it decided.
struct variant {
    const char* name;
    double (*whole)(double);
    detail::fast_result (*fast)(double);
};

// The variant without FMA is listed on every processor; the FMA one goes before it when the
// processor supports it, so the list is never empty for the three functions handled.
std::vector<variant> variants_of(function f)
{
    std::vector<variant> v;
    switch (f) {
    case function::asinh:
        if (detail::fma_supported()) v.push_back({"fma", detail::asinh_fma, detail::asinh_fast_fma});
        v.push_back({"no_fma", detail::asinh_no_fma, detail::asinh_fast_no_fma});
        break;
    case function::acosh:
        if (detail::fma_supported()) v.push_back({"fma", detail::acosh_fma, detail::acosh_fast_fma});
        v.push_back({"no_fma", detail::acosh_no_fma, detail::acosh_fast_no_fma});
        break;
    case function::atanh:
        if (detail::fma_supported()) v.push_back({"fma", detail::atanh_fma, detail::atanh_fast_fma});
        v.push_back({"no_fma", detail::atanh_no_fma, detail::atanh_fast_no_fma});
        break;
    }
    return v;
}

// Plain integers, unlike a shared counter: each chunk and each thread fills its own copy, and run
// merges them under a lock.
struct totals {
    std::uint64_t calls = 0;
    std::uint64_t mismatches = 0;
    // Counted per call, thus once for each mode and variant in which the fast path gave up; one
    // argument can add up to eight.
    std::uint64_t undecided = 0;
};

std::mutex output_lock;
// Guarded by output_lock and not reset between functions, so the limit on printed mismatches
// covers the whole run.
std::uint64_t printed = 0;

void report(function f, const variant& v, double x, int mode, double got, double want, int flags, bool underflow)
{
    const std::lock_guard<std::mutex> guard(output_lock);
    // The 100th mismatch finds 99 here and is printed; the 101st finds 100 and is dropped, though
    // check_chunk has already counted it.
    if (printed++ >= 100) return;
    std::printf("MISMATCH %s_%s(%a) %s: got %a, want %a, flags %#x, underflow expected %d\n", name(f), v.name, x,
                mode_names[mode], got, want, flags, underflow ? 1 : 0);
}

// Checks the `count` arguments of the chunk starting at `first`. The outcome depends on the
// parameters alone, which lets any thread take any chunk.
totals check_chunk(function f, const std::vector<variant>& variants, std::uint64_t seed, std::uint64_t first,
                   std::uint64_t count)
{
    totals t;
    // first / chunk is the chunk's index: first = 131072 gives 2. The multiplication wraps modulo
    // 2^64, which is well defined for unsigned values, and sets the index ranges of neighbouring
    // seeds far apart.
    argument_source<double> arguments(f, seed * 0x9e3779b97f4a7c15u + first / chunk);
    for (std::uint64_t i = 0; i < count; ++i) {
        const double x = arguments.next();
        const rounded<double> want = correctly_rounded(f, x);
        for (const variant& v : variants) {
            for (int m = 0; m < 4; ++m) {
                std::fesetround(fe_modes[m]);
                // Asked in the current mode, since the fast path may decide in one mode and not in
                // another. It comes before the flags are cleared, so that its exceptions are not
                // charged to the full call.
                const bool undecided = !v.fast(x).decided;
                std::feclearexcept(FE_ALL_EXCEPT);
                const double got = v.whole(x);
                // FE_INEXACT is left out of the mask, so it cannot cause a mismatch.
                const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
                // Restored after each call, so that the next argument and its reference are
                // computed in rounding to nearest.
                std::fesetround(FE_TONEAREST);
                ++t.calls;
                t.undecided += undecided ? 1 : 0;
                const int expected_flags = want.underflow[m] ? FE_UNDERFLOW : 0;
                // Comparing bits tells -0 from +0. The flags must be equal as a set: an expected
                // underflow that comes with FE_OVERFLOW is a mismatch too.
                if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want.value[m]) ||
                    flags != expected_flags) {
                    ++t.mismatches;
                    report(f, v, x, m, got, want.value[m], flags, want.underflow[m]);
                }
            }
        }
    }
    return t;
}

// Checks one function and returns 0 or 1 for the exit status. Threads claim chunks from a shared
// counter until it reaches count, so a slow chunk does not hold up the others.
int run(function f, std::uint64_t count, std::uint64_t seed, int threads)
{
    const std::vector<variant> variants = variants_of(f);
    std::atomic<std::uint64_t> next{0};
    std::mutex lock;
    totals all;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::uint64_t> done{0};
    const auto work = [&] {
        totals mine;
        for (;;) {
            // The atomic add hands each chunk to one thread. The counter runs past count at the
            // end, as each thread makes one last claim that fails.
            const std::uint64_t first = next.fetch_add(chunk);
            if (first >= count) break;
            // The last chunk may be short: for count 100000 the sizes are 65536 and 34464.
            const std::uint64_t n = count - first < chunk ? count - first : chunk;
            const totals t = check_chunk(f, variants, seed, first, n);
            mine.calls += t.calls;
            mine.mismatches += t.mismatches;
            mine.undecided += t.undecided;
            const std::uint64_t finished = done.fetch_add(n) + n;
            // Prints about every 67 million arguments (1024 chunks of 65536). A count below 65536
            // gives a quotient of 0 and so prints one line as well.
            if ((finished / chunk) % 1024 == 0) {
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const std::lock_guard<std::mutex> guard(output_lock);
                std::fprintf(stderr, "%s: %" PRIu64 " of %" PRIu64 " arguments, %.0f s\n", name(f), finished, count, seconds);
            }
        }
        // Merged once per thread, when it finds no more chunks. output_lock is not held at this
        // point, so the two locks never nest.
        const std::lock_guard<std::mutex> guard(lock);
        all.calls += mine.calls;
        all.mismatches += mine.mismatches;
        all.undecided += mine.undecided;
    };
    std::vector<std::thread> pool;
    // Each thread gets a copy of the closure, but its captures are references: the copies share
    // next, done and all, which must outlive the threads, hence the joins.
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string names;
    for (const variant& v : variants) names += std::string(names.empty() ? "" : " and ") + v.name;
    std::printf("%s: %" PRIu64 " arguments, 4 rounding modes, variants %s: %" PRIu64 " calls, %" PRIu64
                " mismatches; fast path undecided in %" PRIu64 " calls (%.2e); %.0f s on %d threads\n",
                name(f), count, names.c_str(), all.calls, all.mismatches, all.undecided,
                static_cast<double>(all.undecided) / static_cast<double>(all.calls), seconds, threads);
    std::fflush(stdout);
    return all.mismatches == 0 ? 0 : 1;
}

// Returns 2, which keeps a bad command line apart from the 1 of a mismatch.
int usage()
{
    std::fprintf(stderr, "usage: invhyp_cr_check [--function asinh|acosh|atanh] [--count N] [--seed S] [--threads T]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<function> functions = {function::asinh, function::acosh, function::atanh};
    std::uint64_t count = 1000000;
    std::uint64_t seed = 1;
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so a lone last word is an error whatever it says.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        char* end = nullptr;
        if (option == "--function") {
            const std::string v = value;
            if (v == "asinh") functions = {function::asinh};
            else if (v == "acosh") functions = {function::acosh};
            else if (v == "atanh") functions = {function::atanh};
            else return usage();
        } else if (option == "--count") {
            // Read as a floating-point number, so that 1e9 is accepted as a count.
            count = static_cast<std::uint64_t>(std::strtod(value, &end));
            // strtod leaves end at the first character it did not use, so trailing text as in 10x
            // is refused.
            if (*end != '\0' || count == 0) return usage();
        } else if (option == "--seed") {
            seed = std::strtoull(value, &end, 10);
            if (*end != '\0') return usage();
        } else if (option == "--threads") {
            threads = static_cast<int>(std::strtol(value, &end, 10));
            if (*end != '\0' || threads < 1 || threads > 256) return usage();
        } else {
            return usage();
        }
    }
    int status = 0;
    // The statuses are OR-ed, so a mismatch in one function does not stop the check of the next
    // ones and still gives exit status 1.
    for (const function f : functions) status |= run(f, count, seed, threads);
    return status;
}
