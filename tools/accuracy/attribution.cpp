#include "tools/accuracy/attribution.hpp"

#include <cmath>
#include <stdexcept>

namespace invhyp::accuracy {

namespace {

// MPFR's exponent range, narrowed for the life of the object.
class exponent_range {
public:
    exponent_range(mpfr_exp_t emin, mpfr_exp_t emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    exponent_range(const exponent_range&) = delete;
    exponent_range& operator=(const exponent_range&) = delete;
    ~exponent_range()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

}  // namespace

int round_once(const rounding_format& f, mpfr_ptr out, const mpfr_operation& op)
{
    // Rounded to f's precision in MPFR's wide exponent range, where the
    // operands are; then the format's range: mpfr_check_range overflows to
    // infinity or underflows, and mpfr_subnormalize rounds a subnormal to
    // its fewer bits, using the first rounding's direction so that the two
    // make one rounding to nearest.
    mpfr_value r(f.bits);
    int inexact = op(r.get(), MPFR_RNDN);
    {
        const exponent_range range(f.emin, f.emax);
        inexact = mpfr_check_range(r.get(), inexact, MPFR_RNDN);
        inexact = mpfr_subnormalize(r.get(), inexact, MPFR_RNDN);
    }
    mpfr_set(out, r.get(), MPFR_RNDN);  // exact: out is at least as wide
    return inexact;
}

mpfr_ptr evaluator::value()
{
    mpfr_ptr v = values_.emplace_back(model_bits).get();
    mpfr_set_zero(v, 1);
    return v;
}

mpfr_ptr evaluator::value(long double x)
{
    mpfr_ptr v = value();
    mpfr_set_ld(v, x, MPFR_RNDN);  // exact: 64 bits fit in model_bits
    return v;
}

bool evaluator::applies(std::string_view step)
{
    const std::size_t index = steps_.size();
    steps_.emplace_back(step);
    if (set_) return index < set_->size() && (*set_)[index];
    return !only_ || *only_ == index;
}

void evaluator::round(std::string_view step, const rounding_format& f, mpfr_ptr out, const mpfr_operation& op)
{
    if (applies(step)) {
        if (round_once(f, out, op) != 0) exact_ = false;
    } else {
        mpfr_value r(model_bits);
        op(r.get(), MPFR_RNDN);
        mpfr_set(out, r.get(), MPFR_RNDN);
    }
}

void evaluator::platform(std::string_view step, const platform_function& fn, mpfr_ptr out, mpfr_srcptr x)
{
    if (!applies(step)) {
        fn.exact(out, x, MPFR_RNDN);
        return;
    }
    exact_ = false;  // the platform's own value
    // y' = x rounded to the argument format; the platform's value there.
    mpfr_value y(model_bits);
    round_once(*fn.argument, y.get(), [&](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, x, r); });
    const long double platform_value = fn.value(mpfr_get_ld(y.get(), MPFR_RNDN));  // exact: y' has at most 64 bits
    if (mpfr_equal_p(y.get(), x)) {
        mpfr_set_ld(out, platform_value, MPFR_RNDN);
        return;
    }
    // exact F(x) + (F(y') - exact F(y')).
    mpfr_value error(model_bits);
    fn.exact(error.get(), y.get(), MPFR_RNDN);
    mpfr_value wide(model_bits);
    mpfr_set_ld(wide.get(), platform_value, MPFR_RNDN);
    mpfr_sub(error.get(), wide.get(), error.get(), MPFR_RNDN);
    fn.exact(out, x, MPFR_RNDN);
    mpfr_add(out, out, error.get(), MPFR_RNDN);
}

attribution attribute(const model& m)
{
    attribution a;
    mpfr_value full(model_bits);
    {
        evaluator all(std::nullopt);
        m(all, full.get());
        a.steps = all.steps();
    }
    a.residual = mpfr_get_ld(full.get(), MPFR_RNDN);
    a.residual_exact = mpfr_cmp_ld(full.get(), a.residual) == 0;

    mpfr_value sum(model_bits);
    mpfr_set_zero(sum.get(), 1);
    mpfr_value part(model_bits);
    for (std::size_t k = 0; k <= a.steps.size(); ++k) {
        evaluator one(k);  // k == steps.size(): no step applied
        m(one, part.get());
        if (one.steps() != a.steps) throw std::logic_error("the model met different steps on another evaluation");
        if (k == a.steps.size()) {
            a.unrounded = mpfr_get_ld(part.get(), MPFR_RNDN);
        } else {
            if (one.applied_exactly()) mpfr_set_zero(part.get(), 1);  // the step changes nothing
            a.contributions.push_back(mpfr_get_ld(part.get(), MPFR_RNDN));
            mpfr_add(sum.get(), sum.get(), part.get(), MPFR_RNDN);
        }
    }
    mpfr_sub(sum.get(), full.get(), sum.get(), MPFR_RNDN);
    a.interaction = mpfr_get_ld(sum.get(), MPFR_RNDN);

    if (a.residual == 0) return a;
    for (const long double c : a.contributions)
        if (reproduces(c, a.residual)) return a;
    // The sets of `size` steps in lexicographic order, sizes rising.
    const std::size_t n = a.steps.size();
    for (std::size_t size = 2; size <= n; ++size) {
        std::vector<std::size_t> pick(size);
        for (std::size_t k = 0; k < size; ++k) pick[k] = k;
        for (;;) {
            std::vector<bool> applied(n, false);
            for (const std::size_t k : pick) applied[k] = true;
            evaluator some(applied);
            m(some, part.get());
            const long double value = mpfr_get_ld(part.get(), MPFR_RNDN);
            if (reproduces(value, a.residual)) {
                a.joint = pick;
                a.joint_residual = value;
                return a;
            }
            // The next set: the last index that can move, moved, and the
            // ones after it following it.
            std::size_t k = size;
            while (k > 0 && pick[k - 1] == n - size + k - 1) --k;
            if (k == 0) break;
            ++pick[k - 1];
            for (std::size_t j = k; j < size; ++j) pick[j] = pick[j - 1] + 1;
        }
    }
    return a;  // not reached: the set of every step is the program's residual
}

bool reproduces(long double part, long double residual)
{
    return std::fabs(part - residual) <= std::fabs(residual) / 10;
}

}  // namespace invhyp::accuracy
