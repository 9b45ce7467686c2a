#include "tools/accuracy/calls.hpp"

#include <cfenv>

namespace invhyp::accuracy {

namespace {

int fe_mode(rounding m)
{
    switch (m) {
    case rounding::up: return FE_UPWARD;
    case rounding::down: return FE_DOWNWARD;
    case rounding::zero: return FE_TOWARDZERO;
    case rounding::nearest: break;
    }
    return FE_TONEAREST;
}

// The processor in mode m (both the SSE and the x87 unit) for the life of
// the object, then nearest again.
class in_mode {
public:
    explicit in_mode(rounding m) : set_(m != rounding::nearest)
    {
        if (set_) std::fesetround(fe_mode(m));
    }
    ~in_mode()
    {
        if (set_) std::fesetround(FE_TONEAREST);
    }
    in_mode(const in_mode&) = delete;
    in_mode& operator=(const in_mode&) = delete;

private:
    bool set_;
};

}  // namespace

long double call(const candidate& c, long double x)
{
    if (c.evaluate != nullptr) return c.evaluate(x);
    if (c.double_function != nullptr) {
        const double narrow = static_cast<double>(x);  // exact: a double family's argument is a double
        return c.double_function(narrow);
    }
    return c.extended_function(x);
}

void evaluate_batch(const family& f, rounding m, const long double* args, std::size_t n, long double* out)
{
    const std::size_t count = f.candidates.size();
    const in_mode mode(m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < count; ++c) {
            const candidate& it = f.candidates[c];
            out[i * count + c] = it.rounds >= 0 ? static_cast<double>(out[i * count + static_cast<std::size_t>(it.rounds)])
                                                : call(it, args[i]);
        }
}

long double evaluate_in(const family& f, std::size_t c, long double x, rounding m)
{
    const in_mode mode(m);
    const candidate& it = f.candidates[c];
    // A candidate that rounds another's result computes that result itself.
    return call(it, x);
}

}  // namespace invhyp::accuracy
