// invhyp_accuracy_bench: what invhyp_accuracy's measure costs per argument,
// as ratios within one run.  The default table on one thread with the
// fast reference and with MPFR alone (arguments per second: the
// "items_per_second" counter), and per family a whole sample and three of
// its parts: drawing the argument, the candidates the family's rows
// measure, and the fast reference's exact value.
#include "tools/accuracy/calls.hpp"
#include "tools/accuracy/families.hpp"
#include "tools/accuracy/measure.hpp"
#include "tools/accuracy/reference.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace invhyp::accuracy;

constexpr std::uint64_t samples = 20'000;  // per family and iteration

std::vector<family> with_reference(bool fast)
{
    std::vector<family> all(families().begin(), families().end());
    if (!fast)
        for (family& f : all) f.reference = fast::kind::none;
    return all;
}

void default_table(benchmark::State& state, bool fast)
{
    const std::vector<family> all = with_reference(fast);
    std::vector<job> jobs;
    for (const family& f : all) jobs.push_back({&f, f.defaults});
    for (auto _ : state) benchmark::DoNotOptimize(measure(jobs, {samples, 1, 1, 0}));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples * jobs.size()));
}

// A whole sample of one family: measure over its default range alone, per
// argument (the rest, beside the three parts below, is the scoring of each
// row's result and the bookkeeping of each row's figures).
void one_family(benchmark::State& state, const family& f)
{
    // More samples than the table's run: a run's own costs (its thread,
    // MPFR's constants, the maxima recomputed) fall below a percent.
    constexpr std::uint64_t many = 50 * samples;
    const job j{&f, f.defaults};
    for (auto _ : state) benchmark::DoNotOptimize(measure({&j, 1}, {many, 1, 1, 0}));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * many));
}

// One part of a sample over the family's default range.
template <class Part>
void per_argument(benchmark::State& state, const family& f, Part part)
{
    const draw_plan draw(f, f.defaults, 1);
    std::uint64_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(part(draw(k++)));
    state.SetItemsProcessed(state.iterations());
}

void register_all()
{
    // measure runs on a thread of its own: real time, not this thread's.
    benchmark::RegisterBenchmark("default_table/fast_reference", default_table, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("default_table/mpfr_alone", default_table, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const family& f : families()) {
        benchmark::RegisterBenchmark((f.name + "/whole").c_str(), one_family, f)->UseRealTime();
        benchmark::RegisterBenchmark((f.name + "/draw").c_str(), [&f](benchmark::State& s) {
            per_argument(s, f, [](long double x) { return x; });
        });
        benchmark::RegisterBenchmark((f.name + "/draw+candidates").c_str(), [&f](benchmark::State& s) {
            per_argument(s, f, [&f](long double x) {
                long double sum = 0;
                for (const candidate& c : f.candidates) sum += c.rounds >= 0 ? 0 : call(c, x);
                return sum;
            });
        });
        benchmark::RegisterBenchmark((f.name + "/draw+reference").c_str(), [&f](benchmark::State& s) {
            per_argument(s, f, [&f](long double x) {
                const auto v = fast::evaluate(f.reference, x);
                return v ? v->m.hi : 0.0;
            });
        });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
