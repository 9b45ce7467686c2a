// Every member of the family against MPFR on weighted random arguments
// (tools/cr_check): for each argument, one MPFR evaluation gives the
// correctly rounded result in the four rounding modes, and each way of
// calling the member (its public entry point, its FMA variant, its variant
// without FMA) must return it to the bit in each mode, raise neither
// FE_INVALID nor FE_DIVBYZERO, raise FE_UNDERFLOW exactly when the result
// underflows and FE_OVERFLOW (with errno ERANGE) exactly when it
// overflows, leave errno alone otherwise and leave MXCSR and the x87
// control word as it found them (tests/cr/harness.hpp).
#include "tests/cr/harness.hpp"
#include "tools/cr_check/arguments_extended.hpp"
#include "tools/cr_check/arguments_single.hpp"
#include "tools/cr_check/reference_extended.hpp"
#include "tools/cr_check/reference_single.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace {

namespace check = invhyp::cr_check;
using namespace invhyp::testkit;

// Arguments per member, and the seeds of their sequences, by format.
// (The float members are checked on every argument by the long check.)
template <class T>
constexpr int samples = std::is_same_v<T, float>    ? INVHYP_CR_SAMPLES_FLOAT
                        : std::is_same_v<T, double> ? INVHYP_CR_SAMPLES_DOUBLE
                                                    : INVHYP_CR_SAMPLES_EXTENDED;
template <class T>
constexpr std::uint64_t seed = std::is_same_v<T, float> ? 20240621 : std::is_same_v<T, double> ? 20240601 : 20240611;

class RandomArguments : public testing::TestWithParam<std::string> {};

TEST_P(RandomArguments, MatchMpfrInEveryModeAndVariant)
{
    with_member(GetParam(), [](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        check::argument_source<T> arguments(m.function, seed<T> + static_cast<std::uint64_t>(m.function));
        int failures = 0;
        for (int i = 0; i < samples<T> && failures < 10; ++i) {
            const T x = arguments.next();
            const check::rounded<T> want = check::correctly_rounded(m.function, x);
            failures += check_every_mode(m, x, [&](int k) {
                return expected_of(want, k);
            });
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cr, RandomArguments, testing::ValuesIn(member_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
