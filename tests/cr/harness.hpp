// The one harness through which every test of the correctly rounded family
// calls a function: tools/cr_check/call.hpp observes one call (the
// environment it runs in, its value, exceptions, errno, MXCSR and the x87
// control word); this adds the ways a test calls a member (its public
// entry point and each variant), every mode at once with the failures
// reported to GoogleTest, and the members as test parameters.
#pragma once

#include "cr/registry.hpp"
#include "tools/cr_check/call.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace invhyp::testkit {

using namespace cr_check;

// The ways a test calls a member in the caller's mode: its public entry
// point, and each variant the processor can run.
template <class T>
struct callable {
    std::string name;
    T (*call)(T);
};

template <class T>
bool runs_here(const cr::variant<T>& v)
{
    return !v.needs_fma || cr::detail::fma_supported();
}

template <class T>
std::vector<callable<T>> callables(const cr::member<T>& m)
{
    std::vector<callable<T>> all{{m.name, m.entry}};
    for (const cr::variant<T>& v : m.variants)
        if (runs_here(v)) all.push_back({std::string(m.name) + "_" + v.name, v.whole});
    return all;
}

// The suffixes of the public functions in each fixed mode, in the order
// of fe_modes and of cr::rounding.
inline constexpr const char* fixed_suffixes[4] = {"rn", "ru", "rd", "rz"};
inline constexpr cr::rounding fixed_modes[4] = {cr::rounding::to_nearest, cr::rounding::upward, cr::rounding::downward,
                                                cr::rounding::toward_zero};

// Every way of calling m on x against e(k), the expectation in mode k: in
// each caller's mode k, the public entry point and each variant; and in
// each fixed mode j, whatever the caller's mode, the public function of
// that mode and each variant's, against e(j).  Each failure is a test
// failure naming the call, the argument and the setup.  Returns the number
// of failures.
template <class T, class Expect>
int check_every_mode(const cr::member<T>& m, T x, Expect&& expect, setup s = {})
{
    int failures = 0;
    const auto report = [&](const std::string& what, const std::string& differs) {
        if (differs.empty()) return;
        ++failures;
        ADD_FAILURE() << what << "(" << hex(x) << "), " << s.text() << ": " << differs;
    };
    for (int k = 0; k < 4; ++k) {
        s.mode = fe_modes[k];
        const expectation<T> e = expect(k);
        for (const callable<T>& c : callables(m)) report(c.name, what_differs(call(c.call, x, s), e, x));
    }
    for (int j = 0; j < 4; ++j) {
        const expectation<T> e = expect(j);
        for (int k = 0; k < 4; ++k) {
            s.mode = fe_modes[k];
            const std::string name = std::string(m.name) + "_" + fixed_suffixes[j];
            report(name, what_differs(call(m.entries_in[j], x, s), e, x));
            for (const cr::variant<T>& v : m.variants) {
                if (!runs_here(v)) continue;
                const auto in_mode = [&v, j](T a) { return v.in_mode(a, fixed_modes[j]); };
                report(std::string(m.name) + "_" + v.name + "_" + fixed_suffixes[j], what_differs(call(in_mode, x, s), e, x));
            }
        }
    }
    return failures;
}

// The members of every format by name, as test parameters: names() for
// INSTANTIATE_TEST_SUITE_P, with_member() to run a generic body on the
// member of that name.
inline std::vector<std::string> member_names()
{
    std::vector<std::string> names;
    cr::for_each_member([&](const auto& m) { names.emplace_back(m.name); });
    return names;
}

template <class F>
void with_member(const std::string& name, F&& body)
{
    cr::for_each_member([&](const auto& m) {
        if (name == m.name) body(m);
    });
}

}  // namespace invhyp::testkit
