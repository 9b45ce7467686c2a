// What every table generator shares: a double in the hexadecimal form the
// tables print, and the checks of the properties the proofs use.  Each
// failed check is reported on standard error with the entry it fails at;
// a generator that saw one prints no table and exits with status 1.
#pragma once

#include <cstdio>
#include <string>

namespace invhyp::cr::gen {

inline std::string hex(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

class checks {
public:
    // program names the generator in its messages, index the name of the
    // entry number they give.
    checks(const char* program, const char* index) : program_(program), index_(index) {}

    void require(bool ok, const char* what, int i)
    {
        if (!ok) {
            std::fprintf(stderr, "%s: %s fails at %s = %d\n", program_, what, index_, i);
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }

private:
    const char* program_;
    const char* index_;
    bool failed_ = false;
};

}  // namespace invhyp::cr::gen
