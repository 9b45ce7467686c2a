// invhyp_crl_check: the long check of the extended-precision functions
// against MPFR (tools/cr_check/reference_extended.hpp), not run by the
// tests.  For each function, `count` weighted random arguments
// (arguments_extended.hpp), split over the threads, each checked in the
// four rounding modes in both variants of the arithmetic (with FMA where
// the processor has it, and without), to the bit, with FE_UNDERFLOW as
// MPFR says.  It counts the arguments whose fast path could not decide (in
// rounding to nearest), prints the first mismatches, and prints the counts
// so far every 10^7 arguments, so that an interrupted run still reports
// how far it got.
//
//   invhyp_crl_check [--count N] [--threads T] [--seed S] [asinhl|acoshl|atanhl ...]
//
// Exit status 0 when every result matched, 1 otherwise.
#include <invhyp/cr.hpp>

#include "cr/detail_extended.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/reference_extended.hpp"

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using invhyp::cr_check::function;
using namespace invhyp::cr::detail;

// One row per function under test: the two complete variants that must match MPFR, and the fast
// path on its own, called just to ask whether it could decide.
struct member {
    function f;
    const char* name;
    long double (*with_fma)(long double);
    long double (*without_fma)(long double);
    // The table fills this with the variant without FMA, so the undecided count describes that
    // variant and does not change with the processor.
    extended_result (*fast)(long double);
};

const member members[] = {
    {function::asinh, "asinhl", asinhl_fma, asinhl_no_fma, asinhl_fast_no_fma},
    {function::acosh, "acoshl", acoshl_fma, acoshl_no_fma, acoshl_fast_no_fma},
    {function::atanh, "atanhl", atanhl_fma, atanhl_no_fma, atanhl_fast_no_fma},
};

// Shared by the workers of one function. The fields are atomic because threads add to them without
// a lock; main makes a fresh set per function and takes the final values after joining.
struct totals {
    std::atomic<std::uint64_t> arguments{0};
    std::atomic<std::uint64_t> mismatches{0};
    std::atomic<std::uint64_t> undecided{0};
};

// Keeps lines from different workers from mixing. main prints without it, since no worker is
// running at those points.
std::mutex print_lock;

// Body of one worker. Each argument gets one MPFR reference, which holds the results of the four
// modes, and is then compared with up to eight calls: four modes times two variants. The thread
// must be in rounding to nearest on entry, and is left so.
void run(const member& m, std::uint64_t seed, std::uint64_t count, totals& t)
{
    namespace check = invhyp::cr_check;
    check::argument_source<long double> arguments(m.f, seed);
    for (std::uint64_t i = 0; i < count; ++i) {
        const long double x = arguments.next();
        const check::rounded<long double> want = check::correctly_rounded(m.f, x);
        // Runs before the mode loop, while rounding is still to nearest, so an argument adds at
        // most one here however many modes and variants follow.
        if (!m.fast(x).decided) t.undecided.fetch_add(1, std::memory_order_relaxed);
        for (int mode = 0; mode < 4; ++mode) {
            std::fesetround(check::fe_modes[mode]);
            for (int v = 0; v < 2; ++v) {
                // Index 0 is the FMA variant; where the processor lacks it, v = 1 alone is
                // checked.
                if (v == 0 && !fma_available) continue;
                // Exception flags are sticky: without this, an underflow raised by the reference,
                // the fast path or the previous call would be charged to this one.
                std::feclearexcept(FE_ALL_EXCEPT);
                const long double got = v == 0 ? m.with_fma(x) : m.without_fma(x);
                const bool underflow = std::fetestexcept(FE_UNDERFLOW) != 0;
                // An x87 long double has 10 bytes of value, and the rest of its storage is padding
                // that may differ between equal numbers. Comparing bytes also tells -0 from +0,
                // which == would not.
                if (std::memcmp(&got, &want.value[mode], 10) != 0 || underflow != want.underflow[mode]) {
                    // fetch_add returns the count before this mismatch, so the first 20 across the
                    // threads are printed; later ones are still counted.
                    if (t.mismatches.fetch_add(1) < 20) {
                        const std::lock_guard<std::mutex> lock(print_lock);
                        std::printf("MISMATCH %s%s(%La) %s: got %La, want %La (underflow %d, want %d)\n", m.name,
                                    v == 0 ? "_fma" : "_no_fma", x, check::mode_names[mode], got, want.value[mode],
                                    underflow, want.underflow[mode]);
                    }
                }
            }
        }
        // The next argument, its reference and the fast path's count rely on rounding to nearest,
        // and the mode loop ends in another mode.
        std::fesetround(FE_TONEAREST);
        const std::uint64_t done = t.arguments.fetch_add(1, std::memory_order_relaxed) + 1;
        // Each fetch_add yields a different value of done, so exactly one thread sees a given
        // multiple of 10^7 and prints the line. The other two counts are read while workers go on,
        // so they may be slightly ahead or behind.
        if (done % 10000000 == 0) {
            const std::lock_guard<std::mutex> lock(print_lock);
            std::printf("%s: %llu arguments so far, %llu mismatches, %llu undecided\n", m.name,
                        static_cast<unsigned long long>(done), static_cast<unsigned long long>(t.mismatches.load()),
                        static_cast<unsigned long long>(t.undecided.load()));
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint64_t count = 1000000;
    unsigned threads = 1;
    std::uint64_t seed = 1;
    std::vector<const member*> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails these tests and ends in the usage message
        // with status 2.
        if (arg == "--count" && i + 1 < argc) {
            count = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--threads" && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            bool known = false;
            for (const member& m : members)
                if (arg == m.name) {
                    // Naming a function twice checks it twice, with the same arguments.
                    chosen.push_back(&m);
                    known = true;
                }
            if (!known) {
                std::fprintf(stderr, "usage: invhyp_crl_check [--count N] [--threads T] [--seed S] [asinhl|acoshl|atanhl ...]\n");
                return 2;
            }
        }
    }
    if (chosen.empty())
        for (const member& m : members) chosen.push_back(&m);
    // The division into shares below needs a nonzero divisor.
    if (threads == 0) threads = 1;

    std::printf("invhyp_crl_check: %llu arguments per function, %u threads, seed %llu, FMA variant %s\n",
                static_cast<unsigned long long>(count), threads, static_cast<unsigned long long>(seed),
                fma_available ? "checked" : "not available");
    bool all_ok = true;
    for (const member* m : chosen) {
        totals t;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (unsigned k = 0; k < threads; ++k) {
            // The remainder goes to the first threads, one argument each: count 10 on 4 threads
            // gives 3, 3, 2 and 2.
            const std::uint64_t share = count / threads + (k < count % threads ? 1 : 0);
            // The thread index enters the seed, so repeating a run's arguments takes the same
            // thread count as well as the same seed and count.
            const std::uint64_t thread_seed = seed * 1000003 + static_cast<std::uint64_t>(m->f) * 101 + k;
            // t is captured by reference, so the joins below must come before it goes out of scope
            // at the end of this iteration.
            workers.emplace_back([m, thread_seed, share, &t] { run(*m, thread_seed, share, t); });
        }
        for (std::thread& w : workers) w.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %llu arguments, 4 modes, %llu mismatches, %llu undecided by the fast path (to nearest), %.0f s\n",
                    m->name, static_cast<unsigned long long>(t.arguments.load()),
                    static_cast<unsigned long long>(t.mismatches.load()), static_cast<unsigned long long>(t.undecided.load()),
                    seconds);
        std::fflush(stdout);
        all_ok = all_ok && t.mismatches.load() == 0;
    }
    return all_ok ? 0 : 1;
}
