// Formatted output with a chosen minimum of exponent digits.
//
// Method: with the C library's own exponent form the whole call is
// std::vprintf.  Otherwise the format is walked once: literal text is
// written as it stands, and each conversion is formatted on its own by
// std::snprintf without its field width, its exponent widened, and then
// padded to the field width.  The value printed is the C library's; only
// the exponent's zeros and the padding are added here.
#include "platform/output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace invhyp::platform {
namespace {

// The first failure of a write to standard output, as an errno value.
int first_write_error = 0;

void note_write_failure()
{
    if (first_write_error == 0) first_write_error = errno != 0 ? errno : EIO;
}

bool write_out(std::string_view text)
{
    if (text.empty()) return true;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    note_write_failure();
    return false;
}

bool write_repeated(char c, std::size_t count)
{
    for (; count > 0; --count) {
        if (std::putc(c, stdout) == EOF) {
            note_write_failure();
            return false;
        }
    }
    return true;
}

bool is_floating(char conversion) { return std::strchr("eEfFgGaA", conversion) != nullptr; }

// Inserts zeros after the exponent's sign until it has `digits` digits.
void widen_exponent(std::string& text, int digits)
{
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 1 >= text.size()) return;
    const std::size_t first_digit = e + 2;  // past 'e' and its sign
    const std::size_t present = text.size() - first_digit;
    if (present < static_cast<std::size_t>(digits)) text.insert(first_digit, digits - present, '0');
}

// One conversion, parsed from the format.  `spec` is the conversion as
// std::snprintf gets it: without the field width and without the flags '-'
// and '0', which are applied here after the exponent has been widened.
struct Conversion {
    std::array<char, 48> spec{'%'};
    std::size_t spec_size = 1;
    bool left = false;   // '-'
    bool zeros = false;  // '0'
    int width = 0;
    std::size_t length_at = 0;  // where the length modifier starts in spec
    char conversion = 0;

    void append(char c)
    {
        if (spec_size + 1 < spec.size()) spec[spec_size++] = c;
    }
    void append(std::string_view text)
    {
        for (const char c : text) append(c);
    }
};

// Formats one value of the conversion into text, without the field width.
std::string format_one(const Conversion& c, std::va_list& args)
{
    const char* spec = c.spec.data();
    char buffer[128];
    int n = 0;
    auto into = [&](auto value) {
        n = std::snprintf(buffer, sizeof buffer, spec, value);
        if (n < 0) return std::string{};
        if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(big.data(), big.size(), spec, value);
        big.resize(static_cast<std::size_t>(n));
        return big;
    };
    const std::string_view len(c.spec.data() + c.length_at, c.spec_size - 1 - c.length_at);
    switch (c.conversion) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        return len == "L" ? into(va_arg(args, long double)) : into(va_arg(args, double));
    case 'd': case 'i':
        if (len == "ll" || len == "j") return into(va_arg(args, long long));
        if (len == "l" || len == "z" || len == "t") return into(va_arg(args, long));
        return into(va_arg(args, int));
    case 'u': case 'o': case 'x': case 'X':
        if (len == "ll" || len == "j") return into(va_arg(args, unsigned long long));
        if (len == "l" || len == "z" || len == "t") return into(va_arg(args, unsigned long));
        return into(va_arg(args, unsigned));
    case 'c':
        return into(va_arg(args, int));
    case 's':
        return into(va_arg(args, const char*));
    case 'p':
        return into(va_arg(args, void*));
    default:
        return {};
    }
}

// Writes `text` padded to the conversion's field width.
bool write_padded(const Conversion& c, const std::string& text)
{
    const std::size_t width = static_cast<std::size_t>(std::max(c.width, 0));
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    if (pad == 0) return write_out(text);
    if (c.left) return write_out(text) && write_repeated(' ', pad);
    const bool finite_number = is_floating(c.conversion) ? text.find_first_of("iInN") == std::string::npos
                                                         : std::strchr("diuoxX", c.conversion) != nullptr;
    if (!c.zeros || !finite_number) return write_repeated(' ', pad) && write_out(text);
    // Zeros go after the sign and a 0x prefix.
    std::size_t prefix = text.find_first_not_of("+- ");
    if (prefix == std::string::npos) prefix = text.size();
    if (text.compare(prefix, 2, "0x") == 0 || text.compare(prefix, 2, "0X") == 0) prefix += 2;
    return write_out(std::string_view(text).substr(0, prefix)) && write_repeated('0', pad) &&
           write_out(std::string_view(text).substr(prefix));
}

int vprint_widened(int exponent_digits, const char* format, std::va_list& args)
{
    int written = 0;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%' || p[1] == '%') {
            const char* end = *p == '%' ? p + 1 : std::strchr(p, '%');
            if (end == nullptr) end = p + std::strlen(p);
            if (!write_out(std::string_view(p, static_cast<std::size_t>(end - p)))) return -1;
            written += static_cast<int>(end - p);
            p = *p == '%' ? p + 2 : end;
            continue;
        }
        ++p;
        Conversion c;
        for (; *p != '\0' && std::strchr("-+ #0", *p) != nullptr; ++p) {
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
                c.append(std::to_string(va_arg(args, int)));
                ++p;
            }
            for (; *p >= '0' && *p <= '9'; ++p) c.append(*p);
        }
        c.length_at = c.spec_size;
        for (; *p != '\0' && std::strchr("hlLjzt", *p) != nullptr; ++p) c.append(*p);
        if (*p == '\0') break;
        c.conversion = *p++;
        c.append(c.conversion);
        std::string text = format_one(c, args);
        if (std::strchr("eEgG", c.conversion) != nullptr) widen_exponent(text, exponent_digits);
        if (!write_padded(c, text)) return -1;
        written += static_cast<int>(std::max(text.size(), static_cast<std::size_t>(std::max(c.width, 0))));
    }
    return written;
}

}  // namespace

int print(int exponent_digits, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int written = exponent_digits <= c_library_exponent_digits ? std::vprintf(format, args)
                                                                     : vprint_widened(exponent_digits, format, args);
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
