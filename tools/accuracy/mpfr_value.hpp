// One MPFR number that frees itself.
#pragma once

#include <mpfr.h>

namespace invhyp::accuracy {

// Owns an mpfr_t from mpfr_init2 to mpfr_clear; copying is deleted because two objects sharing its
// limbs would both free them.
class mpfr_value {
public:
    explicit mpfr_value(mpfr_prec_t bits) { mpfr_init2(v_, bits); }
    mpfr_value(const mpfr_value&) = delete;
    mpfr_value& operator=(const mpfr_value&) = delete;
    ~mpfr_value() { mpfr_clear(v_); }

    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

private:
    mpfr_t v_;
};

}  // namespace invhyp::accuracy
