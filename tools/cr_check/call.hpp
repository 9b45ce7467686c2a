// One call of a member of the correctly rounded family, observed whole:
// the floating-point environment prepared (a rounding mode, or one for SSE
// and another for the x87 unit; MXCSR's flush-to-zero and
// denormals-are-zero bits; unmasked exceptions), errno set to a sentinel,
// the exception flags cleared, the call, and then its value, the
// exceptions it raised, errno, and MXCSR (all its bits) and the x87
// control word before and after it; an unmasked exception that traps
// (SIGFPE) is caught and reported as such.  what_differs() compares an
// outcome with what the contract expects and says, in one line,
// everything that differs: the value, each exception, errno, and each
// field of MXCSR or of the x87 control word that the call changed (only
// the exception flags, MXCSR's bits 0 to 5, may change).
//
// The tests (tests/cr/harness.hpp) and the long check (check.cpp) make
// every call through it.
#pragma once

#include "tools/bits.hpp"
#include "tools/cr_check/reference.hpp"

#include <bit>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace invhyp::cr_check {

using testkit::hex;
using testkit::same_bits;

inline const char* mode_name(int fe_mode)
{
    for (int m = 0; m < 4; ++m)
        if (fe_modes[m] == fe_mode) return mode_names[m];
    return "?";
}

// MXCSR and the x87 control word.
struct fp_environment {
    std::uint32_t mxcsr;
    std::uint16_t x87_control;
};

inline fp_environment read_environment()
{
    fp_environment e{};
    __asm__ __volatile__("stmxcsr %0" : "=m"(e.mxcsr));
    __asm__ __volatile__("fnstcw %0" : "=m"(e.x87_control));
    return e;
}

inline void load_environment(const fp_environment& e)
{
    __asm__ __volatile__("ldmxcsr %0" : : "m"(e.mxcsr));
    __asm__ __volatile__("fldcw %0" : : "m"(e.x87_control));
}

inline constexpr std::uint32_t mxcsr_flags = 0x003f;  // the exception flags, which a call may raise
inline constexpr std::uint32_t mxcsr_daz = 0x0040;
inline constexpr std::uint32_t mxcsr_ftz = 0x8000;

// How the environment is prepared for a call.
struct setup {
    int mode = FE_TONEAREST;  // both units' rounding mode
    int x87_mode = -1;        // the x87 unit's alone, when not -1
    bool flush_subnormals = false;  // MXCSR's flush-to-zero and denormals-are-zero bits set
    int unmasked = 0;         // exceptions unmasked (they trap)

    std::string text() const
    {
        std::string t = mode_name(mode);
        if (x87_mode >= 0) t += std::string(" (x87 ") + mode_name(x87_mode) + ")";
        if (flush_subnormals) t += ", FTZ and DAZ set";
        if (unmasked != 0) t += ", exceptions unmasked";
        return t;
    }
};

inline constexpr int errno_sentinel = 12345;

template <class R>
struct outcome {
    R value;
    int flags;  // the exceptions the call raised (FE_INEXACT included)
    int errno_after;
    bool trapped;  // an unmasked exception trapped; value and flags are then meaningless
    fp_environment before;
    fp_environment after;
};

namespace harness_detail {

inline thread_local sigjmp_buf trap_return;
inline void on_trap(int) { siglongjmp(trap_return, 1); }

// The x87 rounding-control field for a <cfenv> mode (on x86-64 the
// constants are that field's bits).
inline std::uint16_t x87_rounding(int fe_mode) { return static_cast<std::uint16_t>(fe_mode); }

// The call itself, in the environment as it stands.
template <class F, class T, class R>
void observe(const F& f, T x, outcome<R>& o)
{
    volatile T argument = x;
    std::feclearexcept(FE_ALL_EXCEPT);
    errno = errno_sentinel;
    o.before = read_environment();
    const R r = f(argument);
    __asm__ __volatile__("fwait");  // a pending x87 exception traps here, not later
    o.after = read_environment();
    o.errno_after = errno;
    o.flags = std::fetestexcept(FE_ALL_EXCEPT);
    o.value = r;
}

}  // namespace harness_detail

// Calls f(x) in the environment s describes (f is a member's function, or
// its fast path, whose answer says whether it decided), and restores the
// default environment after it.
template <class F, class T, class R = std::invoke_result_t<const F&, T>>
outcome<R> call(const F& f, T x, const setup& s)
{
    namespace hd = harness_detail;
    outcome<R> o{};
    if (s.x87_mode < 0 && !s.flush_subnormals && s.unmasked == 0) {  // the common case, kept cheap
        std::fesetround(s.mode);
        hd::observe(f, x, o);
        std::fesetround(FE_TONEAREST);
        return o;
    }
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(s.mode);
    fp_environment e = read_environment();
    if (s.x87_mode >= 0)
        e.x87_control = static_cast<std::uint16_t>((e.x87_control & ~0x0c00u) | hd::x87_rounding(s.x87_mode));
    if (s.flush_subnormals) e.mxcsr |= mxcsr_ftz | mxcsr_daz;
    load_environment(e);
    if (s.unmasked == 0) {
        hd::observe(f, x, o);
    } else {
        struct sigaction trap {};
        struct sigaction previous {};
        trap.sa_handler = hd::on_trap;
        sigemptyset(&trap.sa_mask);
        sigaction(SIGFPE, &trap, &previous);
        if (sigsetjmp(hd::trap_return, 1) == 0) {
            feenableexcept(s.unmasked);
            hd::observe(f, x, o);
        } else {
            o.trapped = true;
            o.errno_after = errno;
        }
        std::fesetenv(FE_DFL_ENV);
        sigaction(SIGFPE, &previous, nullptr);
    }
    std::fesetenv(FE_DFL_ENV);
    return o;
}

// What the contract says a call gives.
enum class value_kind {
    bits,       // exactly `value`
    quiet_nan,  // some quiet NaN
    same_nan,   // the argument itself (a quiet NaN passes through)
};

template <class T>
struct expectation {
    value_kind kind;
    T value;
    int flags;  // among FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW; FE_INEXACT is not specified
    int errno_value = errno_sentinel;  // errno_sentinel: untouched
};

// What a call must give for the correctly rounded result want in mode k:
// its bits, FE_UNDERFLOW where it underflows, FE_OVERFLOW and errno ERANGE
// where it overflows.
template <class T>
expectation<T> expected_of(const rounded<T>& want, int k)
{
    if (want.overflow[k]) return {value_kind::bits, want.value[k], FE_OVERFLOW, ERANGE};
    return {value_kind::bits, want.value[k], want.underflow[k] ? FE_UNDERFLOW : 0};
}

inline std::string flag_names(int flags)
{
    std::string t;
    const auto add = [&](int flag, const char* n) {
        if ((flags & flag) != 0) t += t.empty() ? n : std::string("|") + n;
    };
    add(FE_INVALID, "invalid");
    add(FE_DIVBYZERO, "divbyzero");
    add(FE_OVERFLOW, "overflow");
    add(FE_UNDERFLOW, "underflow");
    add(FE_INEXACT, "inexact");
    return t.empty() ? "none" : t;
}

inline std::string errno_text(int e) { return e == errno_sentinel ? "untouched" : std::to_string(e); }

// The fields of MXCSR and of the x87 control word that differ between a
// and b, the exception flags aside; empty when none does.
inline std::string environment_changes(const fp_environment& a, const fp_environment& b)
{
    std::string t;
    const auto note = [&](const char* field, unsigned before, unsigned after) {
        if (before == after) return;
        char line[96];
        std::snprintf(line, sizeof line, "%s%s %#x -> %#x", t.empty() ? "" : ", ", field, before, after);
        t += line;
    };
    note("MXCSR rounding", (a.mxcsr >> 13) & 3, (b.mxcsr >> 13) & 3);
    note("MXCSR flush-to-zero", (a.mxcsr >> 15) & 1, (b.mxcsr >> 15) & 1);
    note("MXCSR denormals-are-zero", (a.mxcsr >> 6) & 1, (b.mxcsr >> 6) & 1);
    note("MXCSR exception masks", (a.mxcsr >> 7) & 0x3f, (b.mxcsr >> 7) & 0x3f);
    note("MXCSR reserved bits", a.mxcsr >> 16, b.mxcsr >> 16);
    note("x87 rounding", (a.x87_control >> 10) & 3, (b.x87_control >> 10) & 3);
    note("x87 precision", (a.x87_control >> 8) & 3, (b.x87_control >> 8) & 3);
    note("x87 exception masks", a.x87_control & 0x3f, b.x87_control & 0x3f);
    note("x87 other control bits", a.x87_control & 0xf0c0, b.x87_control & 0xf0c0);
    return t;
}

inline bool is_quiet_nan(float v) { return std::isnan(v) && (std::bit_cast<std::uint32_t>(v) >> 22 & 1) != 0; }
inline bool is_quiet_nan(double v) { return std::isnan(v) && (std::bit_cast<std::uint64_t>(v) >> 51 & 1) != 0; }
inline bool is_quiet_nan(long double v)
{
    std::uint64_t significand;
    std::uint16_t top;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&top, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    return (top & 0x7fff) == 0x7fff && (significand >> 62) == 3;
}

// Everything in which o differs from e, in one line; empty when nothing.
template <class T>
std::string what_differs(const outcome<T>& o, const expectation<T>& e, T argument)
{
    if (o.trapped) return "an unmasked exception trapped";
    std::string t;
    const auto add = [&](const std::string& s) { t += t.empty() ? s : "; " + s; };
    bool value_ok = false;
    switch (e.kind) {
    case value_kind::bits: value_ok = same_bits(o.value, e.value); break;
    case value_kind::quiet_nan: value_ok = is_quiet_nan(o.value); break;
    case value_kind::same_nan: value_ok = same_bits(o.value, argument); break;
    }
    if (!value_ok)
        add("got " + hex(o.value) + ", want " +
            (e.kind == value_kind::bits ? hex(e.value) : e.kind == value_kind::quiet_nan ? "a quiet NaN" : hex(argument)));
    constexpr int checked = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
    if ((o.flags & checked) != e.flags)
        add("exceptions " + flag_names(o.flags & checked) + ", want " + flag_names(e.flags));
    if (o.errno_after != e.errno_value) add("errno " + errno_text(o.errno_after) + ", want " + errno_text(e.errno_value));
    const std::string changed = environment_changes(o.before, o.after);
    if (!changed.empty()) add("the call changed " + changed);
    return t;
}

}  // namespace invhyp::cr_check
