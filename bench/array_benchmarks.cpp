// The array entries of the double functions (cr/array.cpp) against the
// scalar loop, range by range.
//
// Each range has 4096 arguments, drawn once with a fixed seed: uniform on
// an interval (the Python benchmark's, bench/python_ufuncs.py) or
// log-uniform in |x| (or in the distance to 1), both signs where the
// function is odd, in a shuffled order.  Each benchmark, array/<f>/<range>,
// times in every iteration one pass of each caller over the arguments
// into an output array, in an order that rotates from one iteration to
// the next:
//
//   array    the array entry (detail::asinh_array, ...), which takes the
//            processor's best loop (the AVX-512F one here);
//   avx512   the AVX-512F loop, forced (where the processor has it);
//   avx2     the AVX2 loop, forced;
//   scalar   the public function on each element (invhyp_cr_asinh, ...),
//            what the array entries do without a vector loop.
//
// The counters give nanoseconds per element of each caller and the ratios
// array / scalar and avx2 / scalar over the same repetition; the summary
// gives the median over the repetitions of each.
#include "bench/figure.hpp"
#include "bench/array_benchmarks.hpp"

#include "cr/arrays.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace invhyp::bench {
namespace {

constexpr std::size_t array_arguments = 4096;

enum class spread { uniform, log_uniform, above_one, below_one };

struct range {
    const char* name;
    const char* text;  // for the summary
    spread how;
    double lo;
    double hi;
};

struct member {
    cr::function function;
    bool odd;
    std::vector<range> ranges;
};

const member members[] = {
    {cr::function::asinh, true,
     {{"uniform", "x uniform in [-10, 10]", spread::uniform, -10, 10},
      {"tiny", "|x| in [2^-40, 2^-10]", spread::log_uniform, 0x1p-40, 0x1p-10},
      {"small", "|x| in [2^-10, 1/2]", spread::log_uniform, 0x1p-10, 0.5},
      {"medium", "|x| in [1/2, 2^10]", spread::log_uniform, 0.5, 0x1p10},
      {"large", "|x| in [2^10, 2^1000]", spread::log_uniform, 0x1p10, 0x1p1000}}},
    {cr::function::acosh, false,
     {{"uniform", "x uniform in [1, 10]", spread::uniform, 1, 10},
      {"near1", "x - 1 in [2^-40, 2^-4]", spread::above_one, 0x1p-40, 0x1p-4},
      {"medium", "x in [1.0625, 2^10]", spread::log_uniform, 1.0625, 0x1p10},
      {"large", "x in [2^10, 2^1000]", spread::log_uniform, 0x1p10, 0x1p1000}}},
    {cr::function::atanh, true,
     {{"uniform", "x uniform in [-1, 1]", spread::uniform, -1, 1},
      {"tiny", "|x| in [2^-40, 2^-10]", spread::log_uniform, 0x1p-40, 0x1p-10},
      {"medium", "|x| in [2^-10, 0.9375]", spread::log_uniform, 0x1p-10, 0.9375},
      {"near1", "1 - |x| in [2^-50, 2^-4]", spread::below_one, 0x1p-50, 0x1p-4}}},
};

std::vector<double> arguments_of(const member& f, const range& r)
{
    std::mt19937_64 random(0x5eed + static_cast<unsigned>(f.function) * 16 + static_cast<unsigned>(r.how));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> xs;
    for (std::size_t k = 0; k < array_arguments; ++k) {
        if (r.how == spread::uniform) {
            xs.push_back(r.lo + (r.hi - r.lo) * unit(random));
            continue;
        }
        const double m = std::exp2(std::log2(r.lo) + (std::log2(r.hi) - std::log2(r.lo)) * unit(random));
        const double x = r.how == spread::log_uniform ? m : r.how == spread::above_one ? 1.0 + m : 1.0 - m;
        xs.push_back(f.odd && random() % 2 == 1 ? -x : x);
    }
    return xs;
}

const cr::array_entries& arrays_of(cr::function f)
{
    for (const cr::array_entries& a : cr::double_arrays)
        if (a.function == f) return a;
    return cr::double_arrays[0];
}

double (*scalar_of(cr::function f))(double)
{
    for (const cr::member<double>& m : cr::double_members)
        if (m.function == f) return m.entry;
    return nullptr;
}

using clock_type = std::chrono::steady_clock;

constexpr const char* caller_names[4] = {"array", "avx512", "avx2", "scalar"};

void run_range(benchmark::State& state, const member& f, const std::vector<double>& xs)
{
    const cr::array_entries& a = arrays_of(f.function);
    double (*const scalar)(double) = scalar_of(f.function);
    std::vector<double> ys(xs.size());
    const std::size_t n = xs.size();
    // The callers this processor can run.
    std::vector<std::size_t> callers{0, 3};
    if (cr::detail::array_lanes_supported(cr::detail::array_lanes::avx512)) callers.push_back(1);
    if (cr::detail::array_lanes_supported(cr::detail::array_lanes::avx2)) callers.push_back(2);
    const auto pass = [&](std::size_t c) {
        const auto start = clock_type::now();
        switch (c) {
        case 0: a.entry(n, xs.data(), ys.data()); break;
        case 1: a.entry_on(cr::detail::array_lanes::avx512, n, xs.data(), ys.data(), false, cr::rounding::to_nearest); break;
        case 2: a.entry_on(cr::detail::array_lanes::avx2, n, xs.data(), ys.data(), false, cr::rounding::to_nearest); break;
        default:
            for (std::size_t i = 0; i < n; ++i) ys[i] = scalar(xs[i]);
        }
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::nano>(clock_type::now() - start).count();
    };
    std::array<double, 4> total{};
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < callers.size(); ++i) {
            const std::size_t c = callers[(turn + i) % callers.size()];
            total[c] += pass(c);
        }
        turn = (turn + 1) % callers.size();
    }
    const double elements = static_cast<double>(state.iterations()) * static_cast<double>(n);
    for (const std::size_t c : callers) state.counters[caller_names[c]] = total[c] / elements;
    state.counters["array/scalar"] = total[0] / total[3];
    if (total[2] > 0) state.counters["avx2/scalar"] = total[2] / total[3];
}

std::string name_of(const member& f, const range& r) { return std::string("array/") + cr::name(f.function) + "/" + r.name; }

const bool registered = [] {
    for (const member& f : members) {
        for (const range& r : f.ranges) {
            const auto xs = std::make_shared<const std::vector<double>>(arguments_of(f, r));
            const member* m = &f;
            benchmark::RegisterBenchmark(name_of(f, r).c_str(), [m, xs](benchmark::State& s) { run_range(s, *m, *xs); });
        }
    }
    return true;
}();

}  // namespace

void print_array_summary(const std::function<std::optional<double>(const std::string&)>& value)
{
    bool header = false;
    for (const member& f : members) {
        for (const range& r : f.ranges) {
            const std::string b = name_of(f, r) + ":";
            const auto array = value(b + "array");
            const auto scalar = value(b + "scalar");
            const auto ratio = value(b + "array/scalar");
            if (!array || !scalar || !ratio) continue;
            if (!std::exchange(header, true)) {
                std::printf("\n%-6s %-8s %-26s %27s   %13s\n", "", "", "", "ns per element", "ratio");
                std::printf("%-6s %-8s %-26s %6s %6s %6s %6s   %6s %6s\n", "func.", "range", "arguments", "array", "avx512",
                            "avx2", "scalar", "arr/sc", "avx2/sc");
            }
            std::printf("%-6s %-8s %-26s %6s %6s %6s %6s   %6s %6s\n", cr::name(f.function), r.name, r.text,
                        figure(array, "").c_str(), figure(value(b + "avx512"), "").c_str(),
                        figure(value(b + "avx2"), "").c_str(), figure(scalar, "").c_str(), figure(ratio, "x").c_str(),
                        figure(value(b + "avx2/scalar"), "x").c_str());
        }
    }
}

}  // namespace invhyp::bench
