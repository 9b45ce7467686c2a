// Rounding downward, for every member of the registry, on the arguments of
// its function's benchmarks (arguments.hpp), in three ways:
//
//   rounding/<member>/fixed       the member's function of the mode, invhyp_cr_<member>_rd,
//                                 called in the default mode (to nearest);
//   rounding/<member>/fesetround  fesetround(FE_DOWNWARD), the plain function, fesetround(FE_TONEAREST)
//                                 around each call: what a caller does without the fixed-mode functions;
//   rounding/<member>/plain       the plain function to nearest, for scale.
//
// The summary gives each ratio fixed / fesetround from the same run's
// medians.
#include "bench/rounding_benchmarks.hpp"

#include "bench/arguments.hpp"
#include "bench/crf_benchmarks.hpp"
#include "cr/registry.hpp"
#include "invhyp/function_table.hpp"

#include <benchmark/benchmark.h>

#include <cfenv>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace invhyp::bench {
namespace {

constexpr int downward = 2;  // the index of the downward mode in the registry's entries_in

// The benchmark arguments of the recipe whose C counterpart the member is
// (the float members': their own, float_arguments).
template <class T>
const std::vector<T>* arguments_of(const cr::member<T>& m)
{
    if constexpr (std::is_same_v<T, float>) {
        return &float_arguments(m.function);
    } else {
        for (const functions::facts& f : functions::table)
            if (std::string_view(f.c_name) == m.name) return &arguments<T>(f.function);
        return nullptr;
    }
}

template <class T>
void register_member(const cr::member<T>& m)
{
    const std::vector<T>* xs = arguments_of(m);
    if (xs == nullptr) return;
    const std::string base = std::string("rounding/") + m.name + "/";
    T (*const fixed)(T) = m.entries_in[downward];
    T (*const plain)(T) = m.entry;
    benchmark::RegisterBenchmark((base + "fixed").c_str(), [xs, fixed](benchmark::State& s) { over(s, *xs, fixed); });
    benchmark::RegisterBenchmark((base + "fesetround").c_str(), [xs, plain](benchmark::State& s) {
        over(s, *xs, [plain](T x) {
            std::fesetround(FE_DOWNWARD);
            const T y = plain(x);
            std::fesetround(FE_TONEAREST);
            return y;
        });
    });
    benchmark::RegisterBenchmark((base + "plain").c_str(), [xs, plain](benchmark::State& s) { over(s, *xs, plain); });
}

const bool registered = [] {
    cr::for_each_member([](const auto& m) { register_member(m); });
    return true;
}();

}  // namespace

void print_rounding_summary(const std::function<std::optional<double>(const std::string&)>& ns)
{
    bool header = false;
    cr::for_each_member([&](const auto& m) {
        const std::string base = std::string("rounding/") + m.name + "/";
        const auto fixed = ns(base + "fixed");
        const auto around = ns(base + "fesetround");
        const auto plain = ns(base + "plain");
        if (!fixed || !around) return;
        if (!header) {
            std::printf("\n%-8s %16s %20s %12s %18s\n", "member", "_rd ns/call", "fesetround ns/call", "plain ns",
                        "_rd / fesetround");
            header = true;
        }
        std::printf("%-8s %16.2f %20.2f %12s %17.2fx\n", m.name, *fixed, *around,
                    plain ? std::to_string(*plain).substr(0, std::to_string(*plain).find('.') + 3).c_str() : "-",
                    *fixed / *around);
    });
}

}  // namespace invhyp::bench
