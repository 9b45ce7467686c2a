// invhyp_cr_check: the long check of the correctly rounded family against
// MPFR, not run by the tests.
//
//   invhyp_cr_check [--count N] [--seed S] [--threads T] [MEMBER...]
//   invhyp_cr_check --every-float [--threads T] [FLOAT MEMBER...]
//
// For each member named (every member of the registry when none is), N
// random arguments weighted as the tests' (arguments.hpp,
// arguments_extended.hpp); for each, one MPFR evaluation decides the
// correctly rounded result in the four rounding modes (reference.hpp,
// reference_extended.hpp), and each variant of the member (with FMA, when
// the processor has it, and without) must return it to the bit in each
// mode, raise FE_UNDERFLOW exactly when it underflows and no FE_INVALID,
// FE_DIVBYZERO or FE_OVERFLOW, leave errno alone and leave MXCSR and the
// x87 control word as it found them (call.hpp, the tests' harness).  The
// fast path is called too, to count how often it leaves the rounding
// undecided.  Prints each mismatch (the first 100), the counts so far
// every 10^7 arguments on standard error, and a summary line per member.
//
// With --every-float, each float member named (every float member when
// none is) is checked on every one of the 2^32 float encodings in place of
// random arguments: MPFR gives the results of the finite arguments in the
// domain, C's Annex F those of the others (a quiet NaN for a NaN, with
// FE_INVALID for a signalling one; the domain and pole errors with their
// flag and errno; the infinities); the functions of a fixed mode (_rn,
// _ru, _rd, _rz, each variant's) are checked too, each called in another
// caller's mode; and the run ends by printing, as lines
// "HARD member argument boundary log2(distance)", the positive arguments
// on which the fast path was undecided in some mode, closest to a rounding
// boundary first (MPFR measures the distance, in ulps), the first 20 whose
// nearer boundary is a midpoint and the first 20 whose nearer one is a
// float (tests/cr/hard_cases_float.txt holds them).
//
// The arguments come in chunks of 65536, each drawn from its own seed and
// handed to the threads in turn: the arguments and the results depend on
// the seed alone, not on the thread count.  SIGINT and SIGTERM stop the
// run after the chunks under way; the summary of what was checked is
// still printed (exit status 128 + the signal).
//
// Exit status: 0 when every result matched, 1 on a mismatch or when the
// machine failed (a thread that cannot start, an output that cannot be
// written), 2 on bad input (one line on standard error).
#include <invhyp/version.h>

#include "cr/registry.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/arguments_single.hpp"
#include "tools/cr_check/call.hpp"
#include "tools/cr_check/reference_extended.hpp"
#include "tools/cr_check/reference_single.hpp"

#include <CLI/CLI.hpp>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace invhyp::cr_check;
namespace cr = invhyp::cr;

constexpr const char* program = "invhyp_cr_check";
constexpr std::uint64_t chunk = 65536;
constexpr std::uint64_t most_arguments = 1000000000000;  // 10^12: more would take years on one thread
constexpr unsigned most_threads = 1024;
constexpr std::uint64_t progress_every = 10000000;
constexpr int most_printed = 100;

struct bad_input : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A whole number written in decimal, optionally as a mantissa and a power
// of ten (1e9, 2.5e6), which must be whole: the value, or bad input.
std::uint64_t whole_number(const std::string& option, const std::string& text, std::uint64_t least,
                           std::uint64_t most)
{
    const auto refuse = [&](const std::string& why) {
        return bad_input(option + " '" + text + "': " + why);
    };
    std::size_t i = 0;
    std::string digits;  // the mantissa's digits, the point removed
    int decimals = 0;
    bool point = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == '.' && !point)); ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        digits += text[i];
        decimals += point ? 1 : 0;
    }
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && text[i] == '+') ++i;
        const std::size_t first = i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (exponent < 1000) exponent = exponent * 10 + (text[i] - '0');
        if (i == first) throw refuse("not a whole number");
    }
    if (digits.empty() || i != text.size()) throw refuse("not a whole number");
    // Trailing zeros after the point do not make a fraction.
    while (decimals > 0 && digits.back() == '0') {
        digits.pop_back();
        --decimals;
    }
    if (decimals > exponent) throw refuse("not a whole number");
    std::uint64_t value = 0;
    bool over = false;
    for (const char d : digits) {
        const auto digit = static_cast<std::uint64_t>(d - '0');
        over = over || value > (most - digit) / 10;
        if (!over) value = value * 10 + digit;
    }
    for (int k = 0; k < exponent - decimals && !over && value != 0; ++k) {
        over = value > most / 10;
        if (!over) value *= 10;
    }
    if (over) throw refuse("at most " + std::to_string(most));
    if (value < least) throw refuse("at least " + std::to_string(least));
    return value;
}

struct options {
    std::uint64_t count = 1000000;
    std::uint64_t seed = 1;
    unsigned threads = 1;
    std::vector<std::string> members;  // registry names; all when empty
    bool every_float = false;           // every float encoding of the float members
};

std::optional<options> parse(int argc, char** argv)
{
    CLI::App app{"invhyp_cr_check: the correctly rounded family against MPFR, every argument in the four rounding "
                 "modes and both variants.",
                 program};
    std::string count, seed, threads;
    std::vector<std::string> members;
    bool version = false;
    app.add_option("--count", count, "arguments per member, a whole number such as 1000000 or 1e9 (default 10^6)")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.add_option("--seed", seed, "the seed of the arguments, 0 to 2^64 - 1 (default 1)")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.add_option("--threads", threads, "threads, 1 to 1024 (default 1); the results do not depend on it")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    bool every_float = false;
    app.add_flag("--every-float", every_float,
                 "every float encoding (2^32, NaNs included) of the float members named (default: all of them), "
                 "in place of --count random arguments");
    app.add_flag("--version", version, "print the version and exit");
    std::string names;
    cr::for_each_member([&](const auto& m) { names += std::string(names.empty() ? "" : ", ") + m.name; });
    app.add_option("members", members, "the members to check (default: all): " + names);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return std::nullopt;
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 says "--count: At Most 1 required but received 2" or
        // "--count: 1 required TEXT missing".
        const std::string what = e.what();
        const std::string option = what.substr(0, what.find(':'));
        throw bad_input(what.find("At Most") != std::string::npos ? option + " given more than once"
                                                                 : option + " needs a value");
    } catch (const CLI::ParseError& e) {
        throw bad_input(e.what());
    }
    if (version) {
        std::printf("%s (invhyp) %s\n", program, INVHYP_VERSION_STRING);
        return std::nullopt;
    }
    options o;
    o.every_float = every_float;
    if (every_float && !count.empty()) throw bad_input("--count and --every-float exclude each other");
    if (every_float && !seed.empty()) throw bad_input("--seed and --every-float exclude each other");
    if (!count.empty()) o.count = whole_number("--count", count, 1, most_arguments);
    if (!seed.empty()) o.seed = whole_number("--seed", seed, 0, UINT64_MAX);
    if (!threads.empty()) o.threads = static_cast<unsigned>(whole_number("--threads", threads, 1, most_threads));
    for (const std::string& m : members) {
        bool known = false;
        cr::for_each_member([&](const auto& member) { known = known || m == member.name; });
        if (!known) throw bad_input("no member named '" + m + "'; the members are " + names);
        bool is_float = false;
        for (const auto& member : cr::float_members) is_float = is_float || m == member.name;
        if (every_float && !is_float) throw bad_input("--every-float checks float members only, not '" + m + "'");
        for (const std::string& earlier : o.members)
            if (earlier == m) throw bad_input("'" + m + "' named twice");
        o.members.push_back(m);
    }
    return o;
}

// The signal that stopped the run, or 0.
std::atomic<int> stop_signal{0};
extern "C" void on_stop(int signal) { stop_signal.store(signal); }

struct totals {
    std::uint64_t arguments = 0;
    std::uint64_t calls = 0;
    std::uint64_t mismatches = 0;
    std::uint64_t undecided = 0;
};

std::mutex output_lock;
int printed = 0;

template <class T>
void report_mismatch(const cr::member<T>& m, const cr::variant<T>& v, T x, int mode, const std::string& what)
{
    const std::lock_guard<std::mutex> guard(output_lock);
    if (printed++ >= most_printed) return;
    std::printf("MISMATCH %s_%s(%s) %s: %s\n", m.name, v.name, hex(x).c_str(), mode_names[mode], what.c_str());
}

template <class T>
totals check_chunk(const cr::member<T>& m, const std::vector<cr::variant<T>>& variants, std::uint64_t seed,
                   std::uint64_t index, std::uint64_t count)
{
    totals t;
    argument_source<T> arguments(m.function, seed * 0x9e3779b97f4a7c15u + index);
    for (std::uint64_t i = 0; i < count; ++i) {
        const T x = arguments.next();
        const rounded<T> want = correctly_rounded(m.function, x);
        for (const cr::variant<T>& v : variants) {
            for (int mode = 0; mode < 4; ++mode) {
                const setup s{fe_modes[mode]};
                t.undecided += call(v.fast, x, s).value.decided ? 0 : 1;
                const expectation<T> e = expected_of(want, mode);
                const std::string differs = what_differs(call(v.whole, x, s), e, x);
                ++t.calls;
                if (!differs.empty()) {
                    ++t.mismatches;
                    report_mismatch(m, v, x, mode, differs);
                }
            }
        }
        ++t.arguments;
    }
    return t;
}

// What the contract gives f(x) where MPFR has no say: a NaN, an
// infinity, an argument outside the domain or at a pole (C's Annex F).
std::optional<expectation<float>> annex_f_expectation(cr::function f, float x)
{
    constexpr float inf = INFINITY;
    if (std::isnan(x)) {
        const bool signalling = (std::bit_cast<std::uint32_t>(x) & 0x00400000) == 0;
        return expectation<float>{value_kind::quiet_nan, 0.0f, signalling ? FE_INVALID : 0};
    }
    const expectation<float> domain_error{value_kind::quiet_nan, 0.0f, FE_INVALID, EDOM};
    switch (f) {
    case cr::function::asinh:
        if (std::isinf(x)) return expectation<float>{value_kind::bits, x, 0};
        break;
    case cr::function::acosh:
        if (x < 1.0f || std::signbit(x)) return domain_error;
        if (x == inf) return expectation<float>{value_kind::bits, x, 0};
        break;
    case cr::function::atanh:
        if (std::fabs(x) > 1.0f) return domain_error;
        if (std::fabs(x) == 1.0f) return expectation<float>{value_kind::bits, std::copysign(inf, x), FE_DIVBYZERO, ERANGE};
        break;
    case cr::function::sinh:
        if (std::isinf(x)) return expectation<float>{value_kind::bits, x, 0};
        break;
    case cr::function::cosh:
        if (std::isinf(x)) return expectation<float>{value_kind::bits, inf, 0};
        break;
    case cr::function::tanh:
        if (std::isinf(x)) return expectation<float>{value_kind::bits, std::copysign(1.0f, x), 0};
        break;
    }
    return std::nullopt;
}

// cr::rounding in the order of fe_modes, and the caller's mode in which
// --every-float calls each fixed mode's function: another one, so that the
// evaluation switches MXCSR to nearest for two of them (to nearest called
// upward, toward zero called downward) and not for the others.
constexpr cr::rounding fixed_modes[4] = {cr::rounding::to_nearest, cr::rounding::upward, cr::rounding::downward,
                                         cr::rounding::toward_zero};
constexpr int caller_of_fixed[4] = {1, 0, 0, 2};

// The float encodings index * chunk to index * chunk + chunk - 1, every
// one of them; the positive arguments on which the fast path was
// undecided are added to `undecided`.
totals check_every_float_chunk(const cr::member<float>& m, const std::vector<cr::variant<float>>& variants,
                               std::uint64_t index, std::vector<float>& undecided)
{
    totals t;
    for (std::uint64_t i = 0; i < chunk; ++i) {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(index * chunk + i));
        std::array<expectation<float>, 4> want;
        if (const std::optional<expectation<float>> e = annex_f_expectation(m.function, x)) {
            want.fill(*e);
        } else {
            const rounded<float> r = correctly_rounded(m.function, x);
            for (int mode = 0; mode < 4; ++mode)
                want[mode] = expected_of(r, mode);
        }
        bool decided_everywhere = true;
        for (const cr::variant<float>& v : variants) {
            for (int mode = 0; mode < 4; ++mode) {
                const setup s{fe_modes[mode]};
                const bool decided = call(v.fast, x, s).value.decided;
                t.undecided += decided ? 0 : 1;
                decided_everywhere = decided_everywhere && decided;
                const std::string differs = what_differs(call(v.whole, x, s), want[mode], x);
                ++t.calls;
                if (!differs.empty()) {
                    ++t.mismatches;
                    report_mismatch(m, v, x, mode, differs);
                }
                // The function of this fixed mode, called in another mode.
                const auto fixed = [&v, mode](float a) { return v.in_mode(a, fixed_modes[mode]); };
                const std::string fixed_differs = what_differs(call(fixed, x, setup{fe_modes[caller_of_fixed[mode]]}), want[mode], x);
                ++t.calls;
                if (!fixed_differs.empty()) {
                    ++t.mismatches;
                    report_mismatch(m, v, x, mode, std::string("in the fixed mode, the caller ") +
                                                       mode_names[caller_of_fixed[mode]] + ": " + fixed_differs);
                }
            }
        }
        if (!decided_everywhere && x > 0.0f) undecided.push_back(x);
        ++t.arguments;
    }
    return t;
}

// The hard cases among the undecided arguments: the `most` closest to a
// midpoint and the `most` closest to a float, as lines of
// tests/cr/hard_cases_float.txt after "HARD ".
void print_hard_cases(const cr::member<float>& m, std::vector<float> undecided, std::size_t most)
{
    std::sort(undecided.begin(), undecided.end());
    undecided.erase(std::unique(undecided.begin(), undecided.end()), undecided.end());
    struct hard {
        float x;
        bool midpoint;
        double distance;
    };
    std::vector<hard> cases;
    for (const float x : undecided) {
        const closeness c = boundary_distance(m.function, x);
        cases.push_back(c.to_midpoint < c.to_double ? hard{x, true, c.to_midpoint} : hard{x, false, c.to_double});
    }
    std::sort(cases.begin(), cases.end(), [](const hard& a, const hard& b) { return a.distance < b.distance; });
    for (const bool midpoint : {true, false}) {
        std::size_t printed_here = 0;
        for (const hard& h : cases) {
            if (h.midpoint != midpoint || printed_here++ >= most) continue;
            std::printf("HARD %s %a %s %.1f\n", m.name, static_cast<double>(h.x), midpoint ? "midpoint" : "float",
                        std::log2(h.distance));
        }
    }
}

struct machine_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
totals run(const cr::member<T>& m, const options& o)
{
    std::vector<cr::variant<T>> variants;
    for (const cr::variant<T>& v : m.variants)
        if (!v.needs_fma || cr::detail::fma_supported()) variants.push_back(v);
    constexpr bool is_float = std::is_same_v<T, float>;
    const bool every = is_float && o.every_float;
    const std::uint64_t count = every ? std::uint64_t{1} << 32 : o.count;
    const std::uint64_t chunks = (count + chunk - 1) / chunk;
    std::vector<float> undecided;  // with --every-float
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> done{0};
    std::mutex lock;
    totals all;
    const auto start = std::chrono::steady_clock::now();
    const auto work = [&] {
        totals mine;
        while (stop_signal.load() == 0) {
            const std::uint64_t index = next.fetch_add(1);
            if (index >= chunks) break;
            const std::uint64_t first = index * chunk;
            const std::uint64_t n = count - first < chunk ? count - first : chunk;
            totals t;
            if constexpr (is_float) {
                if (every) {
                    std::vector<float> found;
                    t = check_every_float_chunk(m, variants, index, found);
                    const std::lock_guard<std::mutex> guard(lock);
                    undecided.insert(undecided.end(), found.begin(), found.end());
                }
            }
            if (!every) t = check_chunk(m, variants, o.seed, index, n);
            mine.arguments += t.arguments;
            mine.calls += t.calls;
            mine.mismatches += t.mismatches;
            mine.undecided += t.undecided;
            const std::uint64_t before = done.fetch_add(n);
            if ((before + n) / progress_every != before / progress_every) {
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const std::lock_guard<std::mutex> guard(output_lock);
                std::fprintf(stderr, "%s: %s: %" PRIu64 " of %" PRIu64 " arguments, %.0f s\n", program, m.name,
                             before + n, count, seconds);
            }
        }
        mpfr_free_cache();  // this thread's constants (log 2, ...), which MPFR keeps per thread
        const std::lock_guard<std::mutex> guard(lock);
        all.arguments += mine.arguments;
        all.calls += mine.calls;
        all.mismatches += mine.mismatches;
        all.undecided += mine.undecided;
    };
    std::vector<std::thread> pool;
    std::string failure;
    try {
        for (unsigned k = 0; k < o.threads; ++k) pool.emplace_back(work);
    } catch (const std::system_error& e) {
        failure = std::string("cannot start thread ") + std::to_string(pool.size() + 1) + " of " +
                  std::to_string(o.threads) + ": " + e.what();
        stop_signal.store(-1);  // the started threads stop after their chunk
    }
    for (std::thread& t : pool) t.join();
    if (!failure.empty()) throw machine_failure(failure);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string names;
    for (const cr::variant<T>& v : variants) names += std::string(names.empty() ? "" : " and ") + v.name;
    std::printf("%s: %" PRIu64 " arguments%s, 4 rounding modes, variants %s: %" PRIu64 " calls, %" PRIu64
                " mismatches; fast path undecided in %" PRIu64 " calls (%.2e); %.0f s on %u thread%s\n",
                m.name, all.arguments, all.arguments < count ? " (interrupted)" : "", names.c_str(), all.calls,
                all.mismatches, all.undecided,
                all.calls == 0 ? 0.0 : static_cast<double>(all.undecided) / static_cast<double>(all.calls), seconds,
                o.threads, o.threads == 1 ? "" : "s");
    if constexpr (is_float) {
        if (every && stop_signal.load() == 0) print_hard_cases(m, undecided, 20);
    }
    std::fflush(stdout);
    return all;
}

int fail(int status, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", program, message);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<options> o;
    try {
        o = parse(argc, argv);
    } catch (const bad_input& e) {
        return fail(2, e.what());
    }
    if (!o) return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : fail(1, "cannot write the output");

    struct sigaction stop {};
    stop.sa_handler = on_stop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    if (o->every_float)
        std::printf("%s %s: every float argument (2^32) per float member, %u thread%s, FMA variant %s\n", program,
                    INVHYP_VERSION_STRING, o->threads, o->threads == 1 ? "" : "s",
                    cr::detail::fma_supported() ? "checked" : "not available on this processor");
    else
        std::printf("%s %s: %" PRIu64 " arguments per member, seed %" PRIu64 ", %u thread%s, FMA variant %s\n",
                    program, INVHYP_VERSION_STRING, o->count, o->seed, o->threads, o->threads == 1 ? "" : "s",
                    cr::detail::fma_supported() ? "checked" : "not available on this processor");
    std::uint64_t mismatches = 0;
    try {
        cr::for_each_member([&](const auto& m) {
            using T = typename std::decay_t<decltype(m)>::type;
            bool chosen = o->members.empty() && (!o->every_float || std::is_same_v<T, float>);
            for (const std::string& name : o->members) chosen = chosen || name == m.name;
            if (chosen && stop_signal.load() == 0) mismatches += run(m, *o).mismatches;
        });
    } catch (const machine_failure& e) {
        std::fflush(stdout);
        return fail(1, e.what());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) return fail(1, ("cannot write the output: " + std::string(std::strerror(errno))).c_str());
    if (const int signal = stop_signal.load(); signal > 0) return 128 + signal;
    return mismatches == 0 ? 0 : 1;
}
