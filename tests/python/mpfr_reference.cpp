// invhyp_mpfr_reference: what the Python package's tests compare with.
// For each line "FUNCTION FORMAT BITS" on standard input (asinh, acosh,
// atanh, sinh, cosh or tanh; float, double or extended; the argument's
// encoding in hexadecimal, 80 bits for extended), prints one line with
// the correctly rounded result in the four rounding modes (to nearest,
// upward, downward, toward zero), each as "BITS/FLAGS": the result's
// encoding in hexadecimal, or "nan", and the exceptions C's Annex F asks
// for, a comma-separated list of invalid, divide, overflow and
// underflow, or "-".
//
// The values come from MPFR, which rounds correctly in each mode; the
// format's subnormals are MPFR's emulation of them (the format's exponent
// range and mpfr_subnormalize).  The exceptions: a NaN result from a
// number (a domain error) or from a signalling NaN is invalid, an
// infinite result from a finite argument is divide (atanh(+-1)), an
// inexact result whose rounding with an unbounded exponent lies beyond the
// largest finite number overflows (sinh and cosh of large arguments, in
// every mode, whether the result is then infinite or the largest finite
// number), and an inexact result whose rounding with an unbounded exponent
// lies below the least normal number underflows (tininess after rounding,
// as x86 detects it).  A quiet NaN gives a NaN and nothing else.
//
// Arguments and results are converted by their bits, not by MPFR's
// conversions of long double, so that every encoding reaches MPFR as the
// value the format gives it: an extended encoding with a non-zero
// exponent and the explicit leading bit clear (an unnormal, a
// pseudo-infinity or a pseudo-NaN) is invalid, and a pseudo-denormal (zero
// exponent, leading bit set) stands for the value it encodes.
#include "tools/mpfr_value.hpp"

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using invhyp::mpfr_value;

// A binary format: its significand's precision (with the leading bit),
// exponent bits, and whether the leading bit is stored.
struct format {
    const char* name;
    int precision;
    int exponent_bits;
    bool explicit_leading_bit;

    int fraction_bits() const { return explicit_leading_bit ? precision : precision - 1; }
    long bias() const { return (1L << (exponent_bits - 1)) - 1; }
    long max_biased() const { return (1L << exponent_bits) - 1; }
    // The exponent of the least normal number, and MPFR's exponent range
    // of the format (x = m 2^e with 1/2 <= m < 1).
    long min_normal_exponent() const { return 1 - bias(); }
    mpfr_exp_t emin() const { return min_normal_exponent() - (precision - 1) + 1; }
    mpfr_exp_t emax() const { return bias() + 1; }
};

constexpr format formats[] = {
    {"float", 24, 8, false},
    {"double", 53, 11, false},
    {"extended", 64, 15, true},
};

// An encoding split into its fields.
struct fields {
    bool negative;
    long biased;
    std::uint64_t fraction;  // with the leading bit where it is stored
};

// An encoding as text: its top bits (the extended format's sign and
// exponent) and its low 64 bits, in hexadecimal without leading zeros.
struct encoding {
    std::uint64_t high;
    std::uint64_t low;
};

fields split(const format& f, encoding e)
{
    const int fraction_bits = f.fraction_bits();
    const std::uint64_t exponent_mask = (std::uint64_t{1} << f.exponent_bits) - 1;
    if (fraction_bits == 64) return {((e.high >> f.exponent_bits) & 1) != 0, static_cast<long>(e.high & exponent_mask), e.low};
    return {((e.low >> (fraction_bits + f.exponent_bits)) & 1) != 0,
            static_cast<long>((e.low >> fraction_bits) & exponent_mask),
            e.low & ((std::uint64_t{1} << fraction_bits) - 1)};
}

encoding join(const format& f, const fields& v)
{
    const std::uint64_t top = (static_cast<std::uint64_t>(v.negative) << f.exponent_bits) | static_cast<std::uint64_t>(v.biased);
    if (f.fraction_bits() == 64) return {top, v.fraction};
    return {0, (top << f.fraction_bits()) | v.fraction};
}

std::string hex(encoding e)
{
    char text[40];
    if (e.high != 0)
        std::snprintf(text, sizeof text, "%llx%016llx", static_cast<unsigned long long>(e.high),
                      static_cast<unsigned long long>(e.low));
    else
        std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(e.low));
    return text;
}

enum class kind { number, infinity, quiet_nan, signalling_nan, invalid_encoding };

kind classify(const format& f, const fields& v)
{
    const std::uint64_t leading = f.explicit_leading_bit ? std::uint64_t{1} << (f.precision - 1) : 0;
    if (f.explicit_leading_bit && v.biased != 0 && (v.fraction & leading) == 0) return kind::invalid_encoding;
    if (v.biased != f.max_biased()) return kind::number;
    const std::uint64_t payload = v.fraction & ~leading;
    if (payload == 0) return kind::infinity;
    const std::uint64_t quiet = std::uint64_t{1} << (f.fraction_bits() - 1 - (f.explicit_leading_bit ? 1 : 0));
    return (payload & quiet) != 0 ? kind::quiet_nan : kind::signalling_nan;
}

// The value of a finite encoding (a zero exponent counts as 1, the
// leading bit is implicit in the other normal encodings), exactly.
void set_value(mpfr_ptr a, const format& f, const fields& v)
{
    std::uint64_t significand = v.fraction;
    if (!f.explicit_leading_bit && v.biased != 0) significand |= std::uint64_t{1} << (f.precision - 1);
    const long exponent = (v.biased == 0 ? 1 : v.biased) - f.bias() - (f.precision - 1);
    static_assert(sizeof(unsigned long) == 8);
    mpfr_set_ui_2exp(a, significand, exponent, MPFR_RNDN);
    if (v.negative) mpfr_neg(a, a, MPFR_RNDN);
}

// The encoding of y, a number of the format (zero, subnormal, normal or
// infinite).
encoding encode(mpfr_srcptr y, const format& f)
{
    fields v{mpfr_signbit(y) != 0, 0, 0};
    if (mpfr_inf_p(y)) {
        v.biased = f.max_biased();
        if (f.explicit_leading_bit) v.fraction = std::uint64_t{1} << (f.precision - 1);
        return join(f, v);
    }
    if (mpfr_zero_p(y)) return join(f, v);
    const long exponent = mpfr_get_exp(y) - 1;  // |y| = 1.xxx 2^exponent
    v.biased = exponent >= f.min_normal_exponent() ? exponent + f.bias() : 0;
    const long scale = (v.biased == 0 ? 1 : v.biased) - f.bias() - (f.precision - 1);
    mpfr_value s(f.precision);
    mpfr_abs(s, y, MPFR_RNDN);
    mpfr_mul_2si(s, s, -scale, MPFR_RNDN);  // exact: the significand as a whole number
    std::uint64_t significand = mpfr_get_ui(s, MPFR_RNDN);
    if (!f.explicit_leading_bit && v.biased != 0) significand &= ~(std::uint64_t{1} << (f.precision - 1));
    v.fraction = significand;
    return join(f, v);
}

int evaluate(const std::string& function, mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rnd)
{
    if (function == "asinh") return mpfr_asinh(y, x, rnd);
    if (function == "acosh") return mpfr_acosh(y, x, rnd);
    if (function == "atanh") return mpfr_atanh(y, x, rnd);
    if (function == "sinh") return mpfr_sinh(y, x, rnd);
    if (function == "cosh") return mpfr_cosh(y, x, rnd);
    return mpfr_tanh(y, x, rnd);
}

bool known_function(const std::string& function)
{
    constexpr const char* functions[] = {"asinh", "acosh", "atanh", "sinh", "cosh", "tanh"};
    for (const char* name : functions)
        if (function == name) return true;
    return false;
}

struct result {
    std::string bits;  // hexadecimal, or "nan"
    std::string flags;
};

result correctly_rounded(const std::string& function, const format& f, encoding bits, mpfr_rnd_t rnd)
{
    const fields v = split(f, bits);
    switch (classify(f, v)) {
    case kind::quiet_nan: return {"nan", "-"};
    case kind::signalling_nan:
    case kind::invalid_encoding: return {"nan", "invalid"};
    case kind::infinity:
    case kind::number: break;
    }
    mpfr_value x(64);
    if (classify(f, v) == kind::infinity)
        mpfr_set_inf(x, v.negative ? -1 : 1);
    else
        set_value(x, f, v);

    // With an unbounded exponent: what tininess is decided on.
    mpfr_value wide(f.precision);
    mpfr_clear_flags();
    const int wide_inexact = evaluate(function, wide, x, rnd);
    if (mpfr_nan_p(wide)) return {"nan", "invalid"};
    const bool pole = mpfr_divby0_p() != 0;
    // Beyond even MPFR's exponent range (sinh of 10^300): an overflow too.
    const bool beyond_mpfr = mpfr_overflow_p() != 0;

    // In the format's exponent range, with its subnormals.
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(f.emin());
    mpfr_set_emax(f.emax());
    mpfr_value y(f.precision);
    int inexact = evaluate(function, y, x, rnd);
    inexact = mpfr_check_range(y, inexact, rnd);
    inexact = mpfr_subnormalize(y, inexact, rnd);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);

    std::string flags;
    if (pole) flags = "divide";
    if (inexact != 0 && (beyond_mpfr || (wide_inexact != 0 && mpfr_number_p(wide) && mpfr_get_exp(wide) > f.emax())))
        flags = "overflow";
    if (inexact != 0 && wide_inexact != 0 && mpfr_regular_p(wide) && mpfr_get_exp(wide) - 1 < f.min_normal_exponent())
        flags = "underflow";
    return {hex(encode(y, f)), flags.empty() ? "-" : flags};
}

}  // namespace

int main()
{
    constexpr mpfr_rnd_t modes[] = {MPFR_RNDN, MPFR_RNDU, MPFR_RNDD, MPFR_RNDZ};
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string function, format_name, text;
        in >> function >> format_name >> text;
        const format* f = nullptr;
        for (const format& candidate : formats)
            if (format_name == candidate.name) f = &candidate;
        if (f == nullptr || !known_function(function) || text.empty() ||
            text.size() > 20 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            std::fprintf(stderr, "invhyp_mpfr_reference: cannot read the line: %s\n", line.c_str());
            return 2;
        }
        encoding bits{0, 0};
        for (const char c : text) {
            const unsigned digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            bits.high = (bits.high << 4) | (bits.low >> 60);
            bits.low = (bits.low << 4) | digit;
        }
        std::string out;
        for (const mpfr_rnd_t rnd : modes) {
            const result r = correctly_rounded(function, *f, bits, rnd);
            if (!out.empty()) out += ' ';
            out += r.bits + '/' + r.flags;
        }
        std::cout << out << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
