// Formatted output with a chosen minimum of exponent digits.
//
// Method: with the C library's own exponent form the whole call is
// std::vprintf.  Otherwise the format is walked once: literal text is
// written as it stands, and each conversion is formatted on its own by
// std::snprintf without its field width, its exponent widened, and then
// padded to the field width.  The value printed is the C library's; only
// the exponent's zeros and the padding are added here.
//
// Nothing here needs the C++ runtime library (no std::string, no
// exceptions), so the report programs link without it and start as fast as
// a C program.
#include "platform/output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace invhyp::platform {
namespace {

// The first failure of a write to standard output, as an errno value.
int first_write_error = 0;

void note_write_failure()
{
    if (first_write_error == 0) first_write_error = errno != 0 ? errno : EIO;
}

// What one call of print writes, gathered so that it reaches standard
// output in one write, or in a few for a very long line.
class line_buffer {
public:
    void append(std::string_view text)
    {
        while (!text.empty()) {
            if (size_ == sizeof data_ && !flush()) return;
            const std::size_t n = std::min(text.size(), sizeof data_ - size_);
            std::memcpy(data_ + size_, text.data(), n);
            size_ += n;
            text.remove_prefix(n);
        }
    }
    void append_repeated(char c, std::size_t count)
    {
        while (count > 0) {
            if (size_ == sizeof data_ && !flush()) return;
            const std::size_t n = std::min(count, sizeof data_ - size_);
            std::memset(data_ + size_, c, n);
            size_ += n;
            count -= n;
        }
    }
    // False, with the failure noted, when standard output refused the text.
    bool flush()
    {
        const std::size_t n = size_;
        size_ = 0;
        if (failed_ || n == 0) return !failed_;
        if (std::fwrite(data_, 1, n, stdout) != n) {
            note_write_failure();
            failed_ = true;
        }
        return !failed_;
    }

private:
    char data_[512];
    std::size_t size_ = 0;
    bool failed_ = false;
};

bool is_floating(char conversion)
{
    switch (conversion) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': return true;
    default: return false;
    }
}
bool has_exponent_form(char conversion)
{
    return conversion == 'e' || conversion == 'E' || conversion == 'g' || conversion == 'G';
}
bool is_integer(char conversion)
{
    switch (conversion) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': return true;
    default: return false;
    }
}
bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_length_modifier(char c)
{
    return c == 'h' || c == 'l' || c == 'L' || c == 'j' || c == 'z' || c == 't';
}

// The text of one conversion: in a buffer of its own, or on the heap when
// it is longer (a long string, a large precision), always with room for
// the zeros that widen an exponent.
class conversion_text {
public:
    conversion_text() = default;
    conversion_text(const conversion_text&) = delete;
    conversion_text& operator=(const conversion_text&) = delete;
    ~conversion_text() { std::free(heap_); }

    // False when the C library or the allocation fails.
    template <class T>
    bool format(const char* pattern, T value)
    {
        const int n = std::snprintf(small_, sizeof small_, pattern, value);
        if (n < 0) return false;
        size_ = static_cast<std::size_t>(n);
        if (size_ + max_inserted < sizeof small_) return true;
        heap_ = static_cast<char*>(std::malloc(size_ + max_inserted + 1));
        if (heap_ == nullptr) return false;
        std::snprintf(heap_, size_ + 1, pattern, value);
        data_ = heap_;
        return true;
    }

    std::string_view view() const { return {data_, size_}; }

    // Inserts zeros after the exponent's sign until it has `digits` digits.
    void widen_exponent(int digits)
    {
        std::size_t e = 0;
        while (e < size_ && data_[e] != 'e' && data_[e] != 'E') ++e;
        if (e + 1 >= size_) return;
        const std::size_t first_digit = e + 2;  // past 'e' and its sign
        const std::size_t present = size_ - first_digit;
        const std::size_t wanted = static_cast<std::size_t>(std::min(digits, max_exponent_digits));
        if (present >= wanted) return;
        const std::size_t zeros = wanted - present;
        std::memmove(data_ + first_digit + zeros, data_ + first_digit, present);
        std::memset(data_ + first_digit, '0', zeros);
        size_ += zeros;
    }

private:
    static constexpr int max_exponent_digits = 8;
    static constexpr std::size_t max_inserted = max_exponent_digits;

    char small_[128];
    char* heap_ = nullptr;
    char* data_ = small_;
    std::size_t size_ = 0;
};

// One conversion, parsed from the format.  `pattern` is the conversion as
// std::snprintf gets it: without the field width and without the flags '-'
// and '0', which are applied here after the exponent has been widened.
struct Conversion {
    std::array<char, 48> pattern{'%'};
    std::size_t pattern_size = 1;
    bool left = false;   // '-'
    bool zeros = false;  // '0'
    int width = 0;
    std::size_t length_at = 0;  // where the length modifier starts in pattern
    char conversion = 0;

    void append(char c)
    {
        if (pattern_size + 1 < pattern.size()) pattern[pattern_size++] = c;
    }
    void append(std::string_view text)
    {
        for (const char c : text) append(c);
    }
};

// Formats one value of the conversion into text, without the field width.
bool format_one(const Conversion& c, std::va_list& args, conversion_text& text)
{
    const char* pattern = c.pattern.data();
    const std::string_view len(c.pattern.data() + c.length_at, c.pattern_size - 1 - c.length_at);
    switch (c.conversion) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        return len == "L" ? text.format(pattern, va_arg(args, long double)) : text.format(pattern, va_arg(args, double));
    case 'd': case 'i':
        if (len == "ll" || len == "j") return text.format(pattern, va_arg(args, long long));
        if (len == "l" || len == "z" || len == "t") return text.format(pattern, va_arg(args, long));
        return text.format(pattern, va_arg(args, int));
    case 'u': case 'o': case 'x': case 'X':
        if (len == "ll" || len == "j") return text.format(pattern, va_arg(args, unsigned long long));
        if (len == "l" || len == "z" || len == "t") return text.format(pattern, va_arg(args, unsigned long));
        return text.format(pattern, va_arg(args, unsigned));
    case 'c':
        return text.format(pattern, va_arg(args, int));
    case 's':
        return text.format(pattern, va_arg(args, const char*));
    case 'p':
        return text.format(pattern, va_arg(args, void*));
    default:
        return true;  // nothing to print
    }
}

// Appends `text` padded to the conversion's field width.
void append_padded(line_buffer& out, const Conversion& c, std::string_view text)
{
    const std::size_t width = static_cast<std::size_t>(std::max(c.width, 0));
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    if (pad == 0) return out.append(text);
    if (c.left) {
        out.append(text);
        return out.append_repeated(' ', pad);
    }
    bool finite_number = is_integer(c.conversion);
    if (is_floating(c.conversion)) {
        finite_number = true;  // unless "inf" or "nan"
        for (const char ch : text)
            if (ch == 'i' || ch == 'I' || ch == 'n' || ch == 'N') finite_number = false;
    }
    if (!c.zeros || !finite_number) {
        out.append_repeated(' ', pad);
        return out.append(text);
    }
    // Zeros go after the sign and a 0x prefix.
    std::size_t prefix = 0;
    while (prefix < text.size() && (text[prefix] == '+' || text[prefix] == '-' || text[prefix] == ' ')) ++prefix;
    if (prefix + 1 < text.size() && text[prefix] == '0' && (text[prefix + 1] == 'x' || text[prefix + 1] == 'X'))
        prefix += 2;
    out.append({text.data(), prefix});
    out.append_repeated('0', pad);
    out.append({text.data() + prefix, text.size() - prefix});
}

// Appends the formatted text to `out`; the count of characters, or -1 when
// the C library could not format a conversion.
int vprint_widened(line_buffer& out, int exponent_digits, const char* format, std::va_list& args)
{
    int written = 0;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%' || p[1] == '%') {
            const char* end = *p == '%' ? p + 1 : std::strchr(p, '%');
            if (end == nullptr) end = p + std::strlen(p);
            out.append(std::string_view(p, static_cast<std::size_t>(end - p)));
            written += static_cast<int>(end - p);
            p = *p == '%' ? p + 2 : end;
            continue;
        }
        ++p;
        Conversion c;
        for (; is_flag(*p); ++p) {
            if (*p == '-') c.left = true;
            else if (*p == '0') c.zeros = true;
            else c.append(*p);
        }
        if (*p == '*') {
            c.width = va_arg(args, int);
            if (c.width < 0) {
                c.left = true;
                c.width = -c.width;
            }
            ++p;
        }
        for (; *p >= '0' && *p <= '9'; ++p) c.width = c.width * 10 + (*p - '0');
        if (*p == '.') {
            c.append(*p++);
            if (*p == '*') {
                char precision[16];
                std::snprintf(precision, sizeof precision, "%d", va_arg(args, int));
                c.append(precision);
                ++p;
            }
            for (; *p >= '0' && *p <= '9'; ++p) c.append(*p);
        }
        c.length_at = c.pattern_size;
        for (; is_length_modifier(*p); ++p) c.append(*p);
        if (*p == '\0') break;
        c.conversion = *p++;
        c.append(c.conversion);
        conversion_text text;
        if (!format_one(c, args, text)) return -1;
        if (has_exponent_form(c.conversion)) text.widen_exponent(exponent_digits);
        append_padded(out, c, text.view());
        written += static_cast<int>(std::max(text.view().size(), static_cast<std::size_t>(std::max(c.width, 0))));
    }
    return written;
}

}  // namespace

int print(int exponent_digits, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    int written = 0;
    if (exponent_digits <= c_library_exponent_digits) {
        written = std::vprintf(format, args);
    } else {
        line_buffer out;
        written = vprint_widened(out, exponent_digits, format, args);
        if (!out.flush()) written = -1;
    }
    va_end(args);
    if (written < 0) note_write_failure();
    return written;
}

int finish_report(const char* program)
{
    if (std::fflush(stdout) != 0) note_write_failure();
    if (first_write_error == 0 && std::ferror(stdout)) first_write_error = EIO;
    if (first_write_error == 0) return 0;
    std::fprintf(stderr, "%s: cannot write the report: %s\n", program, std::strerror(first_write_error));
    return 1;
}

}  // namespace invhyp::platform
