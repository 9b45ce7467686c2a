// The family in environments other than the default one, through the
// harness (tests/cr/harness.hpp), on weighted random arguments and the
// edges of every member:
//
// - MXCSR's flush-to-zero and denormals-are-zero bits set (as a program
//   built with fast-math sets them at start-up): every result is still the
//   correct rounding of the argument as given (a subnormal argument is
//   not read as zero), the bits stay set, and nothing else changes;
// - FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW and FE_UNDERFLOW unmasked: a call
//   traps exactly when its result raises one of them, so no intermediate
//   step raises one spuriously, and otherwise returns the correct result;
// - SSE and the x87 unit in different rounding modes: the double members
//   round in MXCSR's mode, the extended members in the x87 unit's, the
//   other unit's mode being irrelevant, and the functions of a fixed mode
//   (_rn, _ru, _rd, _rz) in theirs whatever both units' modes.
#include "tests/cr/harness.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/arguments_single.hpp"
#include "tools/cr_check/reference_extended.hpp"
#include "tools/cr_check/reference_single.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace check = invhyp::cr_check;
using namespace invhyp::testkit;

constexpr int contract_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

// Random arguments of the member's function, the tiny and subnormal ones
// included, and its reference results.
template <class T>
std::vector<T> arguments_of(const invhyp::cr::member<T>& m)
{
    check::argument_source<T> source(m.function, 4242 + static_cast<std::uint64_t>(m.function));
    std::vector<T> xs;
    for (int i = 0; i < INVHYP_CR_ENVIRONMENT_SAMPLES; ++i) xs.push_back(source.next());
    return xs;
}

class Environment : public testing::TestWithParam<std::string> {};

TEST_P(Environment, FlushToZeroAndDenormalsAreZeroChangeNoResult)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        int failures = 0;
        for (const T x : arguments_of(m)) {
            const check::rounded<T> want = check::correctly_rounded(m.function, x);
            setup s;
            s.flush_subnormals = true;
            failures += check_every_mode(m, x, [&](int k) {
                return expected_of(want, k);
            }, s);
            if (failures > 10) break;
        }
    });
}

TEST_P(Environment, UnmaskedExceptionsTrapOnlyWhereTheResultRaisesThem)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        int failures = 0;
        for (const T x : arguments_of(m)) {
            const check::rounded<T> want = check::correctly_rounded(m.function, x);
            for (const callable<T>& c : callables(m)) {
                for (int k = 0; k < 4 && failures < 10; ++k) {
                    setup s{fe_modes[k]};
                    s.unmasked = contract_flags;
                    const outcome<T> o = call(c.call, x, s);
                    const std::string where = c.name + "(" + hex(x) + "), " + s.text();
                    if (want.underflow[k] || want.overflow[k]) {
                        if (!o.trapped) ++failures, ADD_FAILURE() << where << ": an underflowing or overflowing result did not trap";
                        continue;
                    }
                    const std::string differs = what_differs(o, expectation<T>{value_kind::bits, want.value[k], 0}, x);
                    if (!differs.empty()) ++failures, ADD_FAILURE() << where << ": " << differs;
                }
            }
        }
    });
}

TEST_P(Environment, EachFormatRoundsInItsOwnUnitsMode)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        constexpr bool x87 = std::is_same_v<T, long double>;
        int failures = 0;
        for (const T x : arguments_of(m)) {
            const check::rounded<T> want = check::correctly_rounded(m.function, x);
            for (const callable<T>& c : callables(m)) {
                for (int sse = 0; sse < 4 && failures < 10; ++sse) {
                    for (int other = 0; other < 4; ++other) {
                        if (other == sse) continue;
                        setup s{fe_modes[sse]};
                        s.x87_mode = fe_modes[other];
                        const int k = x87 ? other : sse;
                        const std::string differs = what_differs(
                            call(c.call, x, s),
                            expected_of(want, k), x);
                        if (!differs.empty()) ++failures, ADD_FAILURE() << c.name << "(" << hex(x) << "), " << s.text() << ": " << differs;
                    }
                }
            }
            // The functions of a fixed mode, whatever either unit's mode.
            for (int j = 0; j < 4 && failures < 10; ++j) {
                for (int sse = 0; sse < 4; ++sse) {
                    setup s{fe_modes[sse]};
                    s.x87_mode = fe_modes[3 - sse];
                    const std::string differs = what_differs(
                        call(m.entries_in[j], x, s),
                        expected_of(want, j), x);
                    if (!differs.empty())
                        ++failures, ADD_FAILURE() << m.name << "_" << fixed_suffixes[j] << "(" << hex(x) << "), " << s.text() << ": " << differs;
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cr, Environment, testing::ValuesIn(member_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
