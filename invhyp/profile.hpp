// Inside the library: the platform answers of the profile being built.
#pragma once

#include "invhyp/invhyp.hpp"
#include "platform/math.hpp"
#include "platform/output.hpp"

#include <type_traits>

namespace invhyp {

// sqrt, log, logl and expl with the profile's math-error answers, and the
// width (operand) of what the double functions hand to sqrt and log.
using math = std::conditional_t<profile == profile_kind::ieee, platform::ieee, platform::saturating>;

// Exact in every width.
inline constexpr long double one = 1.0L;

// The domain answer of the extended functions: the negated logarithm of -1
// (a sign flip, exact, also on a NaN).
inline long double extended_domain_answer() { return -math::logl(-one); }

}  // namespace invhyp
