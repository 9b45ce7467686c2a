// invhyp::cr's asinhl, acoshl, atanhl, sinhl, coshl and tanhl beside
// glibc's and (for the first three) musl's, per
// range of arguments and on a mix of them: throughput and latency, with FMA
// and without.
//
// One benchmark per function, range and kind of measure runs every
// implementation (the public function, which takes the FMA variant where
// the processor has FMA; the variant without FMA; glibc's; musl's) over
// the same 512 arguments in each iteration, one after the other, and
// times each apart; its counters are the nanoseconds per call of each and
// the ratios cr / glibc and cr / musl over that repetition's iterations.
// Google Benchmark's median of a counter over the repetitions is then the
// median of per-repetition ratios, as steady as the machine allows: the
// implementations see the same state of the machine within microseconds
// of each other.
//
// The kinds of measure:
//   throughput      independent calls over the arguments, each argument
//                   copied to the call's stack slot as the compiler copies
//                   a long double from memory (GCC: two 8-byte integer
//                   stores; clang: the x87 unit);
//   throughput_x87  the same with the argument written by the x87 unit (a
//                   10-byte store), as after x87 arithmetic;
//   latency         a chain: each argument waits for the previous result
//                   (times zero, added on the x87 unit).
// Beside them, the floor: the same loop over a function that only returns
// its argument, which no implementation can go below.
//
// musl's functions are its libc.a members linked under the prefix musl_
// (bench/CMakeLists.txt); where that library is missing, its columns are
// "-".
#include "bench/figure.hpp"
#include "bench/crl_benchmarks.hpp"

#include "bench/arguments.hpp"
#include "cr/registry.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <math.h>

#if INVHYP_BENCH_MUSL
extern "C" long double musl_asinhl(long double);
extern "C" long double musl_acoshl(long double);
extern "C" long double musl_atanhl(long double);
#endif

namespace invhyp::bench {
namespace {

using function_pointer = long double (*)(long double);

// The implementations measured side by side.
// cr is the public function, which runs the FMA variant where the
// processor has FMA; cr_no_fma the variant without FMA; floor a function
// that returns its argument, the cost of the loop and the call alone.
enum implementation { cr, cr_no_fma, glibc, musl, floor, implementation_count };
const char* const implementation_names[implementation_count] = {"cr", "cr_no_fma", "glibc", "musl", "floor"};

[[gnu::noinline]] long double floor_function(long double x)
{
    __asm__("" : "+t"(x));  // loaded from its slot and returned, nothing else
    return x;
}

// Each implementation's function (nullptr: not measured).
struct function_set {
    function_pointer of[implementation_count];
};

#if INVHYP_BENCH_MUSL
const function_pointer musl_functions[] = {musl_asinhl, musl_acoshl, musl_atanhl, nullptr, nullptr, nullptr};
#else
const function_pointer musl_functions[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
#endif

function_set functions_of(const std::string& f)
{
    const function_pointer c_library[] = {::asinhl, ::acoshl, ::atanhl, ::sinhl, ::coshl, ::tanhl};
    const char* const c_names[] = {"asinhl", "acoshl", "atanhl", "sinhl", "coshl", "tanhl"};
    for (std::size_t i = 0; i < 6; ++i) {
        if (f != c_names[i]) continue;
        for (const auto& m : invhyp::cr::extended_members)
            if (f == m.name) return {{m.entry, m.variants[1].whole, c_library[i], musl_functions[i], floor_function}};
    }
    return {};
}

// A range: magnitudes log-uniform in [lo, hi]; for offset +1 the
// arguments are 1 + m, for -1 they are 1 - m.
struct range {
    const char* function;
    const char* name;
    long double lo, hi;
    bool both_signs;
    int offset;
};

// Each range is one path of the function's Method (or two neighbouring
// ones); mix is all of the function's ranges together.
const range ranges[] = {
    {"asinhl", "tiny", 0x1p-64L, 0x1p-32L, true, 0},       // x or its neighbour
    {"asinhl", "small", 0x1p-32L, 0x1p-10L, true, 0},      // the series
    {"asinhl", "typical", 0x1p-10L, 0x1p10L, true, 0},     // log(x + sqrt(x^2 + 1))
    {"asinhl", "medium", 0x1p10L, 0x1p32L, true, 0},       // the same
    {"asinhl", "large", 0x1p32L, 0x1p1000L, true, 0},      // log(2x) + w
    {"asinhl", "mix", 0, 0, true, 0},
    {"acoshl", "near1", 0x1p-60L, 0x1p-1L, false, +1},     // 1 + [2^-60, 1/2]
    {"acoshl", "typical", 0x1p-1L, 0x1p10L, false, +1},    // 1 + [1/2, 2^10]
    {"acoshl", "medium", 0x1p10L, 0x1p32L, false, 0},
    {"acoshl", "large", 0x1p32L, 0x1p1000L, false, 0},     // log(2x) - w
    {"acoshl", "mix", 0, 0, false, 0},
    {"atanhl", "tiny", 0x1p-64L, 0x1p-32L, true, 0},       // x or its neighbour
    {"atanhl", "small", 0x1p-32L, 0x1p-10L, true, 0},      // the series
    {"atanhl", "typical", 0x1p-10L, 0x1.ffp-1L, true, 0},  // log1p(2x / (1 - x)) / 2
    {"atanhl", "near1", 0x1p-60L, 0x1p-4L, true, -1},      // 1 - [2^-60, 2^-4]
    {"atanhl", "mix", 0, 0, true, 0},
    {"sinhl", "tiny", 0x1p-64L, 0x1p-32L, true, 0},        // x or its neighbour
    {"sinhl", "small", 0x1p-32L, 0x1p-10L, true, 0},       // the series
    {"sinhl", "close", 0x1p-10L, 0x1p-5L, true, 0},        // (E - 1/E)/2, radius 2^-81
    {"sinhl", "typical", 0x1p-5L, 32.0L, true, 0},         // (E - 1/E)/2
    {"sinhl", "large", 32.0L, 11000.0L, true, 0},          // E/2
    {"sinhl", "mix", 0, 0, true, 0},
    {"coshl", "tiny", 0x1p-64L, 0x1p-32L, true, 0},        // 1 or 1 + 2^-63
    {"coshl", "small", 0x1p-32L, 0x1p-5L, true, 0},        // (E + 1/E)/2
    {"coshl", "typical", 0x1p-5L, 32.0L, true, 0},         // the same
    {"coshl", "large", 32.0L, 11000.0L, true, 0},          // E/2
    {"coshl", "mix", 0, 0, true, 0},
    {"tanhl", "tiny", 0x1p-64L, 0x1p-32L, true, 0},        // x or its neighbour
    {"tanhl", "small", 0x1p-32L, 0x1p-10L, true, 0},       // the series
    {"tanhl", "close", 0x1p-10L, 0x1p-5L, true, 0},        // (E2 - 1)/(E2 + 1), radius 2^-81
    {"tanhl", "typical", 0x1p-5L, 23.0L, true, 0},         // (E2 - 1)/(E2 + 1)
    {"tanhl", "large", 23.0L, 0x1p10L, true, 0},           // +-1 or its neighbour
    {"tanhl", "mix", 0, 0, true, 0},
};

bool is_mix(const range& r) { return std::string(r.name) == "mix"; }

// count magnitudes of r, log-uniform and in order, with alternating signs
// where r has both.
std::vector<long double> spread_of(const range& r, std::size_t count)
{
    std::vector<long double> xs;
    const long double lo2 = std::log2(r.lo);
    const long double hi2 = std::log2(r.hi);
    for (std::size_t k = 0; k < count; ++k) {
        const long double m = std::exp2(lo2 + (hi2 - lo2) * static_cast<long double>(k) / static_cast<long double>(count - 1));
        const long double x = r.offset == 0 ? m : r.offset > 0 ? 1.0L + m : 1.0L - m;
        xs.push_back(r.both_signs && k % 2 == 1 ? -x : x);
    }
    return xs;
}

// The arguments of r in a fixed shuffled order (the mix takes an equal
// share of each of the function's other ranges).
std::vector<long double> arguments_of(const range& r)
{
    std::vector<long double> xs;
    if (is_mix(r)) {
        std::vector<const range*> parts;
        for (const range& p : ranges)
            if (std::string(p.function) == r.function && !is_mix(p)) parts.push_back(&p);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::size_t share = argument_count / parts.size() + (i < argument_count % parts.size() ? 1 : 0);
            const auto part = spread_of(*parts[i], share);
            xs.insert(xs.end(), part.begin(), part.end());
        }
    } else {
        xs = spread_of(r, argument_count);
    }
    std::uint64_t state = 0x2545f4914f6cdd1du;
    for (std::size_t k = xs.size() - 1; k > 0; --k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        std::swap(xs[k], xs[(state >> 33) % (k + 1)]);
    }
    return xs;
}

enum class measure { throughput, throughput_x87, latency };
const char* const measure_names[] = {"throughput", "throughput_x87", "latency"};

// One pass of f over xs in the given measure; what it returns keeps the
// results alive.
[[gnu::noinline]] long double pass(function_pointer f, const std::vector<long double>& xs, measure m)
{
    long double kept = 0.0L;
    switch (m) {
    case measure::throughput:
        for (const long double x : xs) benchmark::DoNotOptimize(f(x));
        break;
    case measure::throughput_x87:
        for (long double x : xs) {
            __asm__("" : "+t"(x));  // x in the x87 unit's top register: stored from there for the call
            benchmark::DoNotOptimize(f(x));
        }
        break;
    case measure::latency:
        for (const long double x : xs) kept = f(x + kept * 0.0L);
        break;
    }
    return kept;
}

std::string name_of(const range& r, measure m)
{
    return std::string("crl/") + r.function + "/" + r.name + "/" + measure_names[static_cast<int>(m)];
}

std::string counter_of(implementation i) { return std::string(implementation_names[i]) + "_ns"; }

void run(benchmark::State& state, const std::vector<long double>& xs, function_set fs, measure m)
{
    double seconds[implementation_count] = {};
    for (auto _ : state) {
        for (int i = 0; i < implementation_count; ++i) {
            if (fs.of[i] == nullptr) continue;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(pass(fs.of[i], xs, m));
            seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(xs.size());
    for (int i = 0; i < implementation_count; ++i)
        if (fs.of[i] != nullptr) state.counters[counter_of(static_cast<implementation>(i))] = seconds[i] * 1e9 / calls;
    for (const implementation other : {glibc, musl})
        if (fs.of[other] != nullptr)
            for (const implementation mine : {cr, cr_no_fma, floor})
                state.counters[std::string(implementation_names[mine]) + "/" + implementation_names[other]] =
                    seconds[mine] / seconds[other];
}

const bool registered = [] {
    for (const range& r : ranges) {
        const auto xs = std::make_shared<std::vector<long double>>(arguments_of(r));
        const function_set fs = functions_of(r.function);
        for (const measure m : {measure::throughput, measure::throughput_x87, measure::latency})
            benchmark::RegisterBenchmark(name_of(r, m).c_str(), [xs, fs, m](benchmark::State& s) { run(s, *xs, fs, m); });
    }
    return true;
}();

}  // namespace

void print_crl_summary(const std::function<std::optional<double>(const std::string&, const std::string&)>& counter)
{
    for (const measure m : {measure::throughput, measure::throughput_x87, measure::latency}) {
        bool header = false;
        for (const range& r : ranges) {
            const std::string name = name_of(r, m);
            if (!counter(name, counter_of(cr_no_fma))) continue;
            if (!header) {
                std::printf("\n%s, ns per call (cr: the public function, %s FMA; ratios: medians of "
                            "per-repetition ratios)\n",
                            measure_names[static_cast<int>(m)], invhyp::cr::detail::fma_supported() ? "with" : "without");
                std::printf("%-8s %-8s %9s %9s %9s %9s %9s %9s %9s %9s %9s %11s\n", "cr", "range", "cr", "no FMA", "glibc",
                            "musl", "cr/glibc", "cr/musl", "no/glibc", "no/musl", "floor", "floor/glibc");
                header = true;
            }
            std::printf("%-8s %-8s %9s %9s %9s %9s %9s %9s %9s %9s %9s %11s\n", r.function, r.name,
                        figure(counter(name, counter_of(cr)), "").c_str(), figure(counter(name, counter_of(cr_no_fma)), "").c_str(),
                        figure(counter(name, counter_of(glibc)), "").c_str(), figure(counter(name, counter_of(musl)), "").c_str(),
                        figure(counter(name, "cr/glibc"), "x").c_str(), figure(counter(name, "cr/musl"), "x").c_str(),
                        figure(counter(name, "cr_no_fma/glibc"), "x").c_str(), figure(counter(name, "cr_no_fma/musl"), "x").c_str(),
                        figure(counter(name, counter_of(floor)), "").c_str(), figure(counter(name, "floor/glibc"), "x").c_str());
        }
    }
}

}  // namespace invhyp::bench
