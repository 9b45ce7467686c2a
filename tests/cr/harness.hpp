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

// The ways a test calls a member: its public entry point, and each variant
// the processor can run.
template <class T>
struct callable {
    std::string name;
    T (*call)(T);
};

template <class T>
std::vector<callable<T>> callables(const cr::member<T>& m)
{
    std::vector<callable<T>> all{{m.name, m.entry}};
    for (const cr::variant<T>& v : m.variants)
        if (!v.needs_fma || cr::detail::fma_supported()) all.push_back({std::string(m.name) + "_" + v.name, v.whole});
    return all;
}

// Every callable of m against e(x) in every rounding mode, through call();
// each failure is a test failure naming the callable, the argument and
// the setup.  Returns the number of failures.
template <class T, class Expect>
int check_every_mode(const cr::member<T>& m, T x, Expect&& expect, setup s = {})
{
    int failures = 0;
    for (const callable<T>& c : callables(m)) {
        for (int k = 0; k < 4; ++k) {
            s.mode = fe_modes[k];
            const expectation<T> e = expect(k);
            const std::string differs = what_differs(call(c.call, x, s), e, x);
            if (!differs.empty()) {
                ++failures;
                ADD_FAILURE() << c.name << "(" << hex(x) << "), " << s.text() << ": " << differs;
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
