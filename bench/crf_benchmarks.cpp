// The float members of the correctly rounded family (the registry's
// float_members) beside the C library's asinhf, acoshf and atanhf, on the
// same argument_count float arguments (float_arguments):
//
//   crf/<member>/throughput/<who>  every argument in turn, the results kept
//                                  but not used: calls overlap as far as the
//                                  processor can take them;
//   crf/<member>/latency/<who>     each argument made to depend on the
//                                  previous result (x_k + 0 y_(k-1)), so the
//                                  calls run one after the other.
//
// <who> is cr (the public function: with FMA on a processor that has it),
// cr_no_fma (the variant without FMA, forced) or c_library.  Besides, the
// throughput on the arguments of each of the methods' ranges alone
// (crf/<member>/range/<range>/<who>), which shows where the time goes.
#include "bench/crf_benchmarks.hpp"

#include "bench/arguments.hpp"
#include "cr/registry.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace invhyp::bench {

const std::vector<float>& float_arguments(cr::function f)
{
    static const std::vector<float> sets[3] = {
        spread<float>({0x1p-40L, 0x1p40L}, true),
        spread<float>({1.0L + 0x1p-23L, 0x1p40L}, false),
        spread<float>({0x1p-40L, 1.0L - 0x1p-24L}, true),
    };
    return sets[static_cast<int>(f)];
}

namespace {

template <class F>
void latency(benchmark::State& state, const std::vector<float>& xs, F f)
{
    float y = 0.0f;
    for (auto _ : state) {
        for (const float x : xs) y = f(x + 0.0f * y);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

// A range of |x| where one method applies, [lo, hi).
struct range {
    const char* name;
    float lo;
    float hi;
};

std::vector<range> ranges_of(cr::function f)
{
    constexpr float inf = INFINITY;
    switch (f) {
    case cr::function::asinh:
        return {{"tiny", 0, 0x1p-12f}, {"series", 0x1p-12f, 0x1p-4f}, {"log z", 0x1p-4f, 0x1p8f}, {"log(2x)+S", 0x1p8f, inf}};
    case cr::function::acosh: return {{"log z", 1, 0x1p8f}, {"log(2x)-S", 0x1p8f, inf}};
    case cr::function::atanh: return {{"tiny", 0, 0x1p-12f}, {"series", 0x1p-12f, 0x1p-4f}, {"log q", 0x1p-4f, 1}};
    case cr::function::sinh:
    case cr::function::cosh:
    case cr::function::tanh: break;  // no float member yet: no ranges to time
    }
    return {};
}

std::vector<float> in_range(const std::vector<float>& xs, const range& r)
{
    std::vector<float> out;
    for (const float x : xs)
        if (std::fabs(x) >= r.lo && std::fabs(x) < r.hi) out.push_back(x);
    return out;
}

// Over a subset of the arguments (the summary scales the time back per call).
template <class F>
void over_some(benchmark::State& state, const std::vector<float>& xs, F f)
{
    for (auto _ : state)
        for (const float x : xs) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

// The benchmarks of one member for one caller; f is a lambda, inlined into
// the loops, so that each argument costs one direct call, as in a program
// (and as the other benchmarks call the C library).
template <class F>
void register_caller(const cr::member<float>& m, const char* who, F f)
{
    const std::string base = std::string("crf/") + m.name;
    const std::vector<float>& xs = float_arguments(m.function);
    benchmark::RegisterBenchmark((base + "/throughput/" + who).c_str(), [f, &xs](benchmark::State& s) { over(s, xs, f); });
    benchmark::RegisterBenchmark((base + "/latency/" + who).c_str(), [f, &xs](benchmark::State& s) { latency(s, xs, f); });
    for (const range& r : ranges_of(m.function)) {
        const std::vector<float> some = in_range(xs, r);
        benchmark::RegisterBenchmark((base + "/range/" + r.name + "/" + who).c_str(),
                                     [f, some](benchmark::State& s) { over_some(s, some, f); });
    }
}

// The public function and the variant without FMA of the k-th float
// member through the registry's pointers, constants here, so that the
// calls are direct.
template <std::size_t k>
void register_member()
{
    register_caller(cr::float_members[k], "cr", [](float x) { return cr::float_members[k].entry(x); });
    register_caller(cr::float_members[k], "cr_no_fma", [](float x) { return cr::float_members[k].variants[1].whole(x); });
}

const bool registered = [] {
    register_member<0>();
    register_caller(cr::float_members[0], "c_library", [](float x) { return ::asinhf(x); });
    register_member<1>();
    register_caller(cr::float_members[1], "c_library", [](float x) { return ::acoshf(x); });
    register_member<2>();
    register_caller(cr::float_members[2], "c_library", [](float x) { return ::atanhf(x); });
    return true;
}();
static_assert(cr::float_members[0].function == cr::function::asinh && cr::float_members[1].function == cr::function::acosh &&
              cr::float_members[2].function == cr::function::atanh,
              "the C library's functions above are those of the registry's order");

}  // namespace

void print_crf_summary(const std::function<std::optional<double>(const std::string&)>& ns_or_nothing)
{
    // NaN where a benchmark did not run: its rows are left out.
    const auto ns = [&](const std::string& name) { return ns_or_nothing(name).value_or(NAN); };
    bool header = false;  // printed before the first row only
    for (const cr::member<float>& m : cr::float_members) {
        const std::string base = std::string("crf/") + m.name;
        const double c_throughput = ns(base + "/throughput/c_library");
        const double c_latency = ns(base + "/latency/c_library");
        for (const char* who : {"cr", "cr_no_fma"}) {
            const double throughput = ns(base + "/throughput/" + who);
            const double latency = ns(base + "/latency/" + who);
            if (std::isnan(throughput) || std::isnan(latency) || std::isnan(c_throughput) || std::isnan(c_latency))
                continue;
            if (!std::exchange(header, true))
                std::printf("\n%-8s %-11s %12s %12s %12s %12s %10s %10s\n", "member", "variant", "throughput",
                            "latency", "C thr.", "C lat.", "thr. / C", "lat. / C");
            std::printf("%-8s %-11s %12.2f %12.2f %12.2f %12.2f %9.2fx %9.2fx\n", m.name,
                        std::string(who) == "cr" ? "cr" : "cr no FMA", throughput, latency, c_throughput, c_latency,
                        throughput / c_throughput, latency / c_latency);
        }
    }
    // By range: the reporter divides by the full count of arguments, so
    // the figures are scaled back to one call of the range.
    header = false;
    for (const cr::member<float>& m : cr::float_members) {
        for (const range& r : ranges_of(m.function)) {
            const double count = static_cast<double>(in_range(float_arguments(m.function), r).size());
            if (count == 0) continue;
            const double scale = static_cast<double>(argument_count) / count;
            const std::string base = std::string("crf/") + m.name + "/range/" + r.name + "/";
            const double cr = ns(base + "cr") * scale;
            const double no_fma = ns(base + "cr_no_fma") * scale;
            const double c = ns(base + "c_library") * scale;
            if (std::isnan(cr) || std::isnan(no_fma) || std::isnan(c)) continue;
            if (!std::exchange(header, true))
                std::printf("\n%-8s %-11s %5s %10s %10s %10s %9s %9s\n", "member", "range", "args", "cr", "no FMA", "C",
                            "cr / C", "no FMA/C");
            std::printf("%-8s %-11s %5.0f %10.2f %10.2f %10.2f %8.2fx %8.2fx\n", m.name, r.name, count, cr, no_fma, c,
                        cr / c, no_fma / c);
        }
    }
}

}  // namespace invhyp::bench
