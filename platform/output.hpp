// Formatted output of the report programs and the library's diagnostic.
#pragma once

namespace invhyp::platform {

// The C library's own form: at least two exponent digits.
inline constexpr int c_library_exponent_digits = 2;

// Writes to standard output as std::printf does, except that a number in
// exponential notation (conversions e, E, g, G) gets at least
// `exponent_digits` digits of exponent: 2 is the C library's own form,
// 3 writes 1.0842e-019 for 1.0842e-19.  The field width is applied after
// the exponent has been widened.  Returns the count of characters written,
// or a negative value when standard output failed; the first failure is
// kept for finish_report.
[[gnu::format(printf, 2, 3)]] int print(int exponent_digits, const char* format, ...);

// Ends the report: flushes standard output and returns the exit status.
// 0 when everything printed reached standard output; otherwise writes
// "<program>: cannot write the report: <reason>" on the error stream and
// returns 1.
int finish_report(const char* program);

// Clears the controlling terminal's display and puts its cursor at the
// top-left corner, without touching standard output.  Does nothing when
// there is no controlling terminal, or when TERM is unset, empty or "dumb".
void clear_screen();

}  // namespace invhyp::platform
