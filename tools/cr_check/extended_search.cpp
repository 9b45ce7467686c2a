// invhyp_crl_search: the search for hard cases of the extended-precision
// functions, whose output is tests/cr/hard_cases_extended.txt.  Two
// sources of candidates:
//   random:  `count` weighted random arguments per function
//            (arguments_extended.hpp, the given seed), kept when the fast
//            path cannot decide in some rounding mode;
//   series:  with --series, `count` more arguments per function for asinhl,
//            atanhl, sinhl and tanhl, log-uniform in [2^-32, 2^-10] (the
//            range of their series, whose tighter radius leaves the random
//            source few), kept likewise;
//   square:  acoshl(1 + j^2 2^-63), j = 1 to 2^15, where sqrt(2 (x - 1)) =
//            j 2^-31 is exact and acosh(x) = sqrt(2t) (1 - t/12 + ...)
//            lies extremely close to a midpoint or a representable value.
// Each candidate's distance to the nearest rounding boundary is measured
// with MPFR at 384 bits (a midpoint: the boundary of rounding to nearest;
// a representable value: that of the directed modes), and the `keep`
// closest of each function, source and kind are printed, closest first:
//
//   function argument kind log2(distance in ulps) source
//
//   invhyp_crl_search [--count N] [--seed S] [--keep K] [--threads T] [--series]
//                     [--functions NAME,NAME...]
//
// --functions limits the search to the members named (all of them by
// default).
#include "cr/registry.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/reference_extended.hpp"

#include "tools/version.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using invhyp::cr_check::function;
using namespace invhyp::cr::detail;

struct candidate {
    function f;
    long double x;
    bool midpoint;  // the closest boundary is a midpoint
    double log2_distance;
    const char* source;
};

// The extended member of function f (the registry).
const invhyp::cr::member<long double>& member_of(function f)
{
    for (const invhyp::cr::member<long double>& m : invhyp::cr::extended_members)
        if (m.function == f) return m;
    std::abort();  // every function has an extended member
}

bool undecided_in_some_mode(function f, long double x)
{
    bool undecided = false;
    for (int m = 0; m < 4 && !undecided; ++m) {
        std::fesetround(invhyp::cr_check::fe_modes[m]);
        undecided = !member_of(f).variants[1].fast(x).decided;  // the variant without FMA
    }
    std::fesetround(FE_TONEAREST);
    return undecided;
}

candidate measure(function f, long double x, const char* source)
{
    const invhyp::cr_check::closeness c = invhyp::cr_check::boundary_distance(f, x);
    const bool midpoint = c.to_midpoint < c.to_double;
    return {f, x, midpoint, std::log2(midpoint ? c.to_midpoint : c.to_double), source};
}

}  // namespace

int main(int argc, char** argv)
{
    if (invhyp::printed_version(argc, argv, "invhyp_crl_search")) return 0;
    std::uint64_t count = 10000000;
    std::uint64_t seed = 1;
    std::size_t keep = 8;
    unsigned threads = 4;
    bool series = false;
    std::string functions;  // empty: every member
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--series") series = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--series") {
            --i;
            continue;
        }
        if (arg == "--count") count = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--keep") keep = std::strtoul(argv[i + 1], nullptr, 10);
        else if (arg == "--threads") threads = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (arg == "--functions") functions = argv[i + 1];
    }
    const auto searched = [&functions](function f) {
        return functions.empty() || ("," + functions + ",").find(std::string(",") + member_of(f).name + ",") != std::string::npos;
    };
    constexpr int function_count = static_cast<int>(invhyp::cr::extended_members.size());
    std::vector<candidate> found;
    std::mutex lock;
    for (int fi = 0; fi < function_count; ++fi) {
        const auto f = static_cast<function>(fi);
        if (!searched(f)) continue;
        std::vector<std::thread> workers;
        for (unsigned k = 0; k < threads; ++k)
            workers.emplace_back([&, f, k] {
                invhyp::cr_check::argument_source<long double> arguments(f, seed * 7919 + static_cast<std::uint64_t>(f) * 31 + k);
                for (std::uint64_t i = k; i < count; i += threads) {
                    const long double x = arguments.next();
                    if (!undecided_in_some_mode(f, x)) continue;
                    const candidate c = measure(f, x, "random");
                    const std::lock_guard<std::mutex> guard(lock);
                    found.push_back(c);
                }
            });
        for (std::thread& w : workers) w.join();
    }
    for (const function f : {function::asinh, function::atanh, function::sinh, function::tanh}) {
        if (!series || !searched(f)) continue;
        std::vector<std::thread> workers;
        for (unsigned k = 0; k < threads; ++k)
            workers.emplace_back([&, f, k] {
                std::mt19937_64 random(seed * 104729 + static_cast<std::uint64_t>(f) * 31 + k);
                for (std::uint64_t i = k; i < count; i += threads) {
                    const double e = -32.0 + 22.0 * static_cast<double>(random() >> 11) * 0x1p-53;
                    const long double m = std::exp2(static_cast<long double>(e));
                    const long double x = (random() & 1) != 0 ? -m : m;
                    if (!undecided_in_some_mode(f, x)) continue;
                    const candidate c = measure(f, x, "series");
                    const std::lock_guard<std::mutex> guard(lock);
                    found.push_back(c);
                }
            });
        for (std::thread& w : workers) w.join();
    }
    for (long j = 1; searched(function::acosh) && j <= 1 << 15; ++j) {
        const long double x = 1.0L + static_cast<long double>(j * j) * 0x1p-63L;  // exact
        found.push_back(measure(function::acosh, x, "square"));
    }
    std::sort(found.begin(), found.end(), [](const candidate& a, const candidate& b) { return a.log2_distance < b.log2_distance; });
    // Each argument once (a random argument can repeat, and come from both sources).
    std::vector<candidate> unique;
    for (const candidate& c : found) {
        bool seen = false;
        for (const candidate& u : unique) seen = seen || (u.f == c.f && u.x == c.x);
        if (!seen) unique.push_back(c);
    }
    found = unique;
    for (int fi = 0; fi < function_count; ++fi)
        for (const char* source : {"random", "series", "square"})
            for (const bool midpoint : {true, false}) {
                std::size_t printed = 0;
                for (const candidate& c : found) {
                    if (static_cast<int>(c.f) != fi || std::string(c.source) != source || c.midpoint != midpoint) continue;
                    if (printed++ == keep) break;
                    std::printf("%s %La %s %.1f %s\n", member_of(c.f).name, c.x, midpoint ? "midpoint" : "representable",
                                c.log2_distance, source);
                }
            }
    return 0;
}
