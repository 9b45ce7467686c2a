// Attributing a residual to the rounding points that make it.
//
// A model is a computation written with MPFR in which every rounding point
// is a named step, evaluated through an evaluator.  The evaluator either
// applies a step (rounds its result once to the step's format, or gives the
// platform function's own result) or leaves it exact (every value is held
// at model_bits, far beyond the formats, so an unapplied step changes
// nothing that shows).  attribute() runs the model once with every step
// applied, which is the computation as the program does it, and once per
// step with that step alone applied:
//
//   contribution(s) = the residual with s alone applied, everything else
//                     exact
//   interaction     = the residual with every step applied
//                     - the sum of the contributions
//
// The interaction is what no single rounding point explains: products of
// two errors, and the nonlinearity of a late rounding that sees the sum of
// the earlier errors (a result rounded to double sees them all at once).
// A step whose rounding is exact where it is applied alone contributes 0
// exactly (the evaluation is then the exact one, whose 256-bit residual is
// the model's own noise, not a part of the program's).
//
// When no step alone comes within a tenth of the residual, attribute()
// looks for the smallest set of steps whose joint application does,
// everything else exact: every set of two steps, then of three, and so on
// (each size in the order the model meets its steps), the first found.
// The set of all steps is the program's computation, so one always exists.
//
// Platform functions.  The C library's sinh, logl, expl, ... are not
// correctly rounded, and their results are not a rounding of the exact
// value that MPFR could reproduce; they are what the platform gives.  A
// platform step of function F at the argument y (a real at model_bits,
// exact or carrying earlier roundings) is, when applied:
//
//   F(y)                           when y is a value of F's argument
//                                  format: the platform's own result
//   exact F(y) + (F(y') - exact F(y'))
//                                  otherwise, with y' = y rounded to F's
//                                  argument format: the platform's error
//                                  at the nearest argument it can be
//                                  given, carried to y
//
// When every step is applied each platform function is given the value the
// program gives it, which is a value of its argument format, so the full
// evaluation is the program's computation bit for bit.  With the step
// alone applied, the argument is the exact one and the contribution is the
// platform's own error there.  A correctly rounded platform function (the
// square roots) is an ordinary rounding step: its result is the exact
// value rounded once.
//
// Formats are rounded to as the hardware does it: to nearest, ties to
// even, at the format's precision and within its exponent range, with
// subnormals (mpfr_subnormalize) and overflow to infinity.
#pragma once

#include "tools/mpfr_value.hpp"

#include <mpfr.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace invhyp::accuracy {

// A binary format as MPFR sees it: a value is m * 2^e with 0.5 <= |m| < 1,
// normal for emin + bits - 1 <= e <= emax, subnormal down to e = emin.
struct rounding_format {
    const char* name;
    mpfr_prec_t bits;
    mpfr_exp_t emin;  // the exponent of the smallest subnormal, 2^(emin - 1)
    mpfr_exp_t emax;
};

inline constexpr rounding_format double_rounding{"double", 53, -1073, 1024};       // 2^-1074 .. DBL_MAX
inline constexpr rounding_format extended_rounding{"extended", 64, -16444, 16384};  // 2^-16445 .. LDBL_MAX

// The precision every unapplied step is held at.  The smallest figure
// that matters, a fraction of an extended ulp of u, is about 2^-70 of u;
// a chain has at most a dozen operations and cancels at most 2^-20 of its
// leading bits (x*x - 1 near 1), so the model's own error, below 2^-230 of
// u, stays invisible in every figure.
inline constexpr mpfr_prec_t model_bits = 256;

// An operation into its first argument, rounding as told: MPFR's form.
using mpfr_operation = std::function<int(mpfr_ptr, mpfr_rnd_t)>;

// out = op rounded once to format f (out may be wider than f).
// Returns 0 when the rounding is exact.
int round_once(const rounding_format& f, mpfr_ptr out, const mpfr_operation& op);

// A function of the platform with its own rounding (see above).
struct platform_function {
    int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);  // MPFR's correctly rounded counterpart
    long double (*value)(long double);                // the platform's, at a value of `argument`
    const rounding_format* argument;                  // the format the platform function takes
};

class evaluator {
public:
    // Every step applied (nullopt), or step number `only` alone (in the
    // order the model meets its steps), or none (an index past the last).
    explicit evaluator(std::optional<std::size_t> only) : only_(only) {}
    // The steps whose flag is set applied together.
    explicit evaluator(std::vector<bool> applied) : set_(std::move(applied)) {}

    // A fresh value of model_bits, owned by the evaluator; 0 or x exactly.
    mpfr_ptr value();
    mpfr_ptr value(long double x);

    // A rounding point: out = op, rounded once to f if the step applies,
    // else at model_bits.  op may read out.
    void round(std::string_view step, const rounding_format& f, mpfr_ptr out, const mpfr_operation& op);
    // A platform function's result: out = F(x) as above.
    void platform(std::string_view step, const platform_function& fn, mpfr_ptr out, mpfr_srcptr x);

    // The steps met so far, in order.
    const std::vector<std::string>& steps() const { return steps_; }
    // Whether every rounding step applied so far was exact.
    bool applied_exactly() const { return exact_; }

private:
    bool applies(std::string_view step);

    std::optional<std::size_t> only_;
    std::optional<std::vector<bool>> set_;
    bool exact_ = true;
    std::vector<std::string> steps_;
    std::deque<mpfr_value> values_;
};

// A model: writes its residual into the given value (of model_bits).  It
// must meet the same steps in the same order on every evaluation.
using model = std::function<void(evaluator&, mpfr_ptr residual)>;

struct attribution {
    std::vector<std::string> steps;          // in the order the model meets them
    std::vector<long double> contributions;  // per step: the residual with that step alone applied
    long double residual = 0;                // every step applied
    bool residual_exact = false;             // the residual is a value of the extended format (no rounding above)
    long double interaction = 0;             // residual - sum of contributions, at model_bits, then rounded
    long double unrounded = 0;               // no step applied: 0 up to the model's own error
    // When no step alone comes within a tenth of the residual: the smallest
    // set of steps that jointly does (indices, in order) and the residual
    // it gives; else empty.
    std::vector<std::size_t> joint;
    long double joint_residual = 0;
};

// Within a tenth of the residual: what "reproduces" means above.
bool reproduces(long double part, long double residual);

// Throws std::logic_error when the model meets different steps on
// different evaluations.
attribution attribute(const model& m);

}  // namespace invhyp::accuracy
