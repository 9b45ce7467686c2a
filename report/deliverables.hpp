// The seven report programs: what each one chooses, one description apiece.
//
// The library profile a program links (report/CMakeLists.txt) fixes the
// width of the double functions' result; `result` below states it, and each
// program checks at compile time that the profile it was built with agrees.
#pragma once

#include "platform/output.hpp"


namespace invhyp::report {

enum class width { double_, extended };

// How the side-by-side programs form their test arguments u and ul.
enum class arguments {
    // q = i / 10.0f at extended precision; u from pow(10, q rounded to
    // double), ul from powl(10, q).
    quotient_by_ten,
    // u from powl(10, i * (double nearest 0.1)) rounded to double, the
    // extended product unrounded; ul from powl(10, i * (extended nearest 0.1)).
    product_with_tenth,
};

// Where the side-by-side programs take their extended forward values.
enum class extended_forward { c_library, library_exp };

// Double-only layout, rows of "%22.15lg".
struct double_only {
    const char* name;
    width power;           // extended: powl(10, i/10 extended); double: pow(10, i/10 rounded to double)
    width result;          // the inverse's result as it enters the residual
    int exponent_digits;   // at least this many digits in exponential notation
};

inline constexpr double_only invhyp_dbl_a{"invhyp_dbl_a", width::extended, width::double_, 3};
inline constexpr double_only invhyp_dbl_b{"invhyp_dbl_b", width::extended, width::double_, 3};
inline constexpr double_only invhyp_dbl_c{"invhyp_dbl_c", width::double_, width::extended, 2};
inline constexpr double_only invhyp_dbl_d{"invhyp_dbl_d", width::double_, width::extended, 2};

enum class layout { fixed_width, plain };

// Double and extended columns side by side.
struct side_by_side {
    const char* name;
    layout rows;                  // fixed_width: %22.15lg and %28.21Lg; plain: %lg and %Lg
    arguments test_arguments;
    extended_forward forward;     // sinhl, tanhl, coshl or sinhl_exp, tanhl_exp, coshl_exp
    width result;
    int exponent_digits;
    bool clear_screen;
};

inline constexpr side_by_side invhyp_wide{"invhyp_wide",   layout::fixed_width, arguments::quotient_by_ten,
                                          extended_forward::c_library, width::extended, 2, false};
inline constexpr side_by_side invhyp_plain{"invhyp_plain", layout::plain, arguments::product_with_tenth,
                                           extended_forward::library_exp, width::double_, 3, true};

// Extended only, rows of "%Lg"; the C library's powl, sinhl, tanhl, coshl.
struct extended_only {
    const char* name;
    int exponent_digits;
    bool clear_screen;
};

inline constexpr extended_only invhyp_ext{"invhyp_ext", 3, true};

}  // namespace invhyp::report
