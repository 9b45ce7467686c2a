// The correctly rounded family in double (invhyp::cr) beside the C
// library's asinh, acosh, atanh, sinh, cosh and tanh, range by range.
//
// Each range has 1024 arguments, log-uniform in |x| (or in the distance
// to 1, for the ranges next to 1), both signs where the function is odd
// (cosh, which is even, takes positive ones alone),
// in a fixed shuffled order so that no branch sees a pattern.  Each
// benchmark, cr/<f>/<range>/throughput or cr/<f>/<range>/latency, times
// three callers in every iteration, one pass over the arguments each, in
// an order that rotates from one iteration to the next:
//
//   cr         the public function (the FMA variant on a processor with
//              FMA),
//   no_fma     the variant without FMA, forced,
//   c_library  the C library's function,
//
// each called through a pointer to the function itself, so that none pays
// for a call more than the others.
//
// Throughput: the results are kept but not used, so the calls overlap as
// far as the processor can take them.  Latency: each argument is made to
// depend on the previous result (x_k + 0 y_(k-1), which the compiler must
// compute: 0 y is NaN for an infinite y), so the calls run one after the
// other.  The counters give each caller's nanoseconds per call and the
// ratios cr / c_library and no_fma / c_library over the same repetition,
// so that the load of a shared machine, which changes from one repetition
// to the next, cancels in the ratio; the summary gives the median over the
// repetitions of each ratio (and of each time).
#include "bench/cr_benchmarks.hpp"

#include "cr/detail.hpp"

#include <benchmark/benchmark.h>
#include <invhyp/cr.h>

#include <math.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace invhyp::bench {
namespace {

constexpr std::size_t range_arguments = 1024;

// Where the arguments lie: x = m, 1 + m or 1 - m for m log-uniform in
// [lo, hi].
enum class offset { none, above_one, below_one };

struct range {
    const char* name;
    const char* text;  // for the summary
    double lo;
    double hi;
    offset from;
};

using function_pointer = double (*)(double);

struct member {
    const char* name;
    bool odd;
    function_pointer cr;
    function_pointer no_fma;
    function_pointer c_library;
    std::vector<range> ranges;
};

const member members[] = {
    {"asinh", true, invhyp_cr_asinh, cr::detail::asinh_no_fma, ::asinh,
     {{"tiny", "|x| in [2^-40, 2^-10]", 0x1p-40, 0x1p-10, offset::none},
      {"small", "|x| in [2^-10, 1/2]", 0x1p-10, 0.5, offset::none},
      {"medium", "|x| in [1/2, 2^10]", 0.5, 0x1p10, offset::none},
      {"large", "|x| in [2^10, 2^1000]", 0x1p10, 0x1p1000, offset::none},
      {"mix", "|x| in [2^-40, 2^40]", 0x1p-40, 0x1p40, offset::none}}},
    {"acosh", false, invhyp_cr_acosh, cr::detail::acosh_no_fma, ::acosh,
     {{"near1", "x - 1 in [2^-40, 2^-4]", 0x1p-40, 0x1p-4, offset::above_one},
      {"medium", "x in [1.0625, 2^10]", 1.0625, 0x1p10, offset::none},
      {"large", "x in [2^10, 2^1000]", 0x1p10, 0x1p1000, offset::none},
      {"mix", "x - 1 in [2^-52, 2^40]", 0x1p-52, 0x1p40, offset::above_one}}},
    {"atanh", true, invhyp_cr_atanh, cr::detail::atanh_no_fma, ::atanh,
     {{"tiny", "|x| in [2^-40, 2^-10]", 0x1p-40, 0x1p-10, offset::none},
      {"medium", "|x| in [2^-10, 0.9375]", 0x1p-10, 0.9375, offset::none},
      {"near1", "1 - |x| in [2^-50, 2^-4]", 0x1p-50, 0x1p-4, offset::below_one},
      {"mix", "|x| in [2^-40, 1 - 2^-53]", 0x1p-40, 1 - 0x1p-53, offset::none}}},
    {"sinh", true, invhyp_cr_sinh, cr::detail::sinh_no_fma, ::sinh,
     {{"tiny", "|x| in [2^-40, 2^-10]", 0x1p-40, 0x1p-10, offset::none},
      {"small", "|x| in [2^-10, 1/2]", 0x1p-10, 0.5, offset::none},
      {"medium", "|x| in [1/2, 2^4]", 0.5, 0x1p4, offset::none},
      {"large", "|x| in [2^4, 709]", 0x1p4, 709.0, offset::none},
      {"mix", "|x| in [2^-40, 709]", 0x1p-40, 709.0, offset::none}}},
    {"cosh", false, invhyp_cr_cosh, cr::detail::cosh_no_fma, ::cosh,
     {{"tiny", "x in [2^-40, 2^-10]", 0x1p-40, 0x1p-10, offset::none},
      {"small", "x in [2^-10, 1/2]", 0x1p-10, 0.5, offset::none},
      {"medium", "x in [1/2, 2^4]", 0.5, 0x1p4, offset::none},
      {"large", "x in [2^4, 709]", 0x1p4, 709.0, offset::none},
      {"mix", "x in [2^-40, 709]", 0x1p-40, 709.0, offset::none}}},
    {"tanh", true, invhyp_cr_tanh, cr::detail::tanh_no_fma, ::tanh,
     {{"tiny", "|x| in [2^-40, 2^-10]", 0x1p-40, 0x1p-10, offset::none},
      {"small", "|x| in [2^-10, 1/2]", 0x1p-10, 0.5, offset::none},
      {"medium", "|x| in [1/2, 8]", 0.5, 8.0, offset::none},
      {"near1", "|x| in [8, 19]", 8.0, 19.0, offset::none},
      {"mix", "|x| in [2^-40, 19]", 0x1p-40, 19.0, offset::none}}},
};

std::vector<double> arguments_of(const member& f, const range& r)
{
    std::vector<double> xs;
    const double lo2 = std::log2(r.lo);
    const double hi2 = std::log2(r.hi);
    for (std::size_t k = 0; k < range_arguments; ++k) {
        const double t = static_cast<double>(k) / (range_arguments - 1);
        double m = std::exp2(lo2 + (hi2 - lo2) * t);
        m = m < r.lo ? r.lo : m > r.hi ? r.hi : m;
        const double x = r.from == offset::none ? m : r.from == offset::above_one ? 1.0 + m : 1.0 - m;
        xs.push_back(f.odd && k % 2 == 1 ? -x : x);
    }
    std::uint64_t state = 0x2545f4914f6cdd1du;  // a fixed shuffle (a linear congruential generator's)
    for (std::size_t k = xs.size() - 1; k > 0; --k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        std::swap(xs[k], xs[(state >> 33) % (k + 1)]);
    }
    return xs;
}

enum class kind { throughput, latency };

using clock_type = std::chrono::steady_clock;

// One pass of f over xs; its time in nanoseconds.
template <kind K>
double pass(const std::vector<double>& xs, function_pointer f)
{
    const auto start = clock_type::now();
    if constexpr (K == kind::throughput) {
        for (const double x : xs) benchmark::DoNotOptimize(f(x));
    } else {
        double y = 0.0;
        for (const double x : xs) y = f(x + 0.0 * y);
        benchmark::DoNotOptimize(y);
    }
    return std::chrono::duration<double, std::nano>(clock_type::now() - start).count();
}

constexpr const char* caller_names[3] = {"cr", "no_fma", "c_library"};

template <kind K>
void run_range(benchmark::State& state, const member& f, const std::vector<double>& xs)
{
    const function_pointer callers[3] = {f.cr, f.no_fma, f.c_library};
    std::array<double, 3> total{};
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t c = (turn + i) % 3;
            total[c] += pass<K>(xs, callers[c]);
        }
        turn = (turn + 1) % 3;
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(xs.size());
    for (std::size_t c = 0; c < 3; ++c) state.counters[caller_names[c]] = total[c] / calls;
    state.counters["cr/C"] = total[0] / total[2];
    state.counters["no_fma/C"] = total[1] / total[2];
}

std::string name_of(const member& f, const range& r, kind k)
{
    return std::string("cr/") + f.name + "/" + r.name + (k == kind::throughput ? "/throughput" : "/latency");
}

const bool registered = [] {
    for (const member& f : members) {
        for (const range& r : f.ranges) {
            const auto xs = std::make_shared<const std::vector<double>>(arguments_of(f, r));
            const member* m = &f;
            benchmark::RegisterBenchmark(name_of(f, r, kind::throughput).c_str(),
                                         [m, xs](benchmark::State& s) { run_range<kind::throughput>(s, *m, *xs); });
            benchmark::RegisterBenchmark(name_of(f, r, kind::latency).c_str(),
                                         [m, xs](benchmark::State& s) { run_range<kind::latency>(s, *m, *xs); });
        }
    }
    return true;
}();

}  // namespace

void print_cr_summary(const std::function<std::optional<double>(const std::string&)>& value)
{
    // NaN where a benchmark did not run: its rows are left out.
    const auto get = [&](const std::string& name) { return value(name).value_or(NAN); };
    bool header = false;  // printed before the first row only
    for (const member& f : members) {
        for (const range& r : f.ranges) {
            const std::string t = name_of(f, r, kind::throughput) + ":";
            const std::string l = name_of(f, r, kind::latency) + ":";
            const double row[] = {get(t + "cr"),       get(t + "no_fma"),   get(t + "c_library"),
                                  get(t + "cr/C"),     get(t + "no_fma/C"), get(l + "cr"),
                                  get(l + "no_fma"),   get(l + "c_library"), get(l + "cr/C"),
                                  get(l + "no_fma/C")};
            bool ran = true;
            for (const double v : row) ran = ran && !std::isnan(v);
            if (!ran) continue;
            if (!std::exchange(header, true)) {
                std::printf("\n%-6s %-7s %-27s %27s   %27s\n", "", "", "", "throughput: ns, ratio to C",
                            "latency: ns, ratio to C");
                std::printf("%-6s %-7s %-27s %6s %6s %6s %6s %6s   %6s %6s %6s %6s %6s\n", "func.", "range", "arguments",
                            "cr", "no FMA", "C", "cr/C", "noF/C", "cr", "no FMA", "C", "cr/C", "noF/C");
            }
            std::printf("%-6s %-7s %-27s %6.2f %6.2f %6.2f %5.2fx %5.2fx   %6.2f %6.2f %6.2f %5.2fx %5.2fx\n", f.name,
                        r.name, r.text, row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[9]);
        }
    }
}

}  // namespace invhyp::bench
