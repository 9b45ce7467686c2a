// The functions invhyp_accuracy measures: nine families, each with the
// library's candidates and the C library's counterpart.
//
//   family      candidates                             format    domain of |x|
//   arcsinh     ieee, saturating, asinh                double    (0, DBL_MAX]
//   arccosh     ieee, saturating, acosh                double    [1, DBL_MAX]
//   arctanh     ieee, saturating, atanh                double    (0, 1)
//   arcsinhl    library, asinhl                        extended  (0, LDBL_MAX]
//   arccoshl    library, acoshl                        extended  [1, LDBL_MAX]
//   arctanhl    library, atanhl                        extended  (0, 1)
//   sinhl_exp   library, sinhl                         extended  (0, ln(2 LDBL_MAX)]
//   coshl_exp   library, coshl                         extended  (0, ln(2 LDBL_MAX)]
//   tanhl_exp   library, tanhl                         extended  (0, LDBL_MAX]
//
// The extended functions follow the same recipe in both profiles and differ
// only in their answers outside the domain, so they are measured once (the
// "library" rows, from the ieee build).  arccosh's arguments are positive;
// all others take both signs.
#pragma once

#include "tools/accuracy/measure.hpp"

#include <span>
#include <string_view>

namespace invhyp::accuracy {

std::span<const family> families();

// The family of that name, or nullptr.
const family* find_family(std::string_view name);

}  // namespace invhyp::accuracy
