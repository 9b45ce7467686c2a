// sinhl_exp, coshl_exp, tanhl_exp: extended hyperbolic functions taken
// literally from the exponential.
//
// Method (every operation rounds to nearest at extended precision; each
// exponential is computed once and held extended):
//   sinhl_exp  p = expl(x), m = expl(-x), (p - m) * 0.5
//   coshl_exp  m = expl(-x), p = expl(x), (m + p) * 0.5
//   tanhl_exp  p = expl(x), m = expl(-x), (p - m) / (p + m)
// One formula for every argument: no series near 0, no reflection, no
// clamping.  Near 0 the subtraction cancels, so sinhl_exp and tanhl_exp
// lose about log2(1/|x|) bits there; coshl_exp does not.
//
// Special cases: +-0 give +0, 1 and +0.  Beyond ln(LDBL_MAX) (about
// 11356.52) expl overflows: with the saturating profile's expl (LDBL_MAX)
// sinhl_exp gives +-LDBL_MAX/2, coshl_exp LDBL_MAX/2 and tanhl_exp +-1;
// with the ieee profile's (+inf) they give +-inf, +inf and NaN (inf/inf).
// -x is the exact sign flip of x, so the symmetries hold exactly.
#include "invhyp/profile.hpp"

namespace {

// Exact in every width.
constexpr long double half = 0.5L;

}  // namespace

long double invhyp::sinhl_exp(long double x)
{
    const long double p = math::expl(x);
    const long double m = math::expl(-x);
    return (p - m) * half;
}

long double invhyp::coshl_exp(long double x)
{
    const long double m = math::expl(-x);
    const long double p = math::expl(x);
    return (m + p) * half;
}

long double invhyp::tanhl_exp(long double x)
{
    const long double p = math::expl(x);
    const long double m = math::expl(-x);
    return (p - m) / (p + m);
}
