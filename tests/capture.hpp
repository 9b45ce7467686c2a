// Captures what a call writes to standard output and the error stream.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace invhyp::testkit {

// While alive, file descriptors 1 and 2 go to temporary files (or both to
// one, to see the order of what the two streams got), and standard output
// is unbuffered so that the order of the calls shows.
class Capture {
public:
    enum class streams { apart, together };

    explicit Capture(streams how = streams::apart)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        saved_out_ = ::dup(1);
        saved_err_ = ::dup(2);
        out_path_ = make_temp();
        err_path_ = how == streams::together ? out_path_ : make_temp();
        redirect(out_path_, 1);
        redirect(err_path_, 2);
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }

    ~Capture()
    {
        restore();
        std::remove(out_path_.c_str());
        if (err_path_ != out_path_) std::remove(err_path_.c_str());
    }

    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Ends the capture and returns what went to standard output (with
    // streams::together, both streams in the order written).
    std::string out()
    {
        restore();
        return read(out_path_);
    }
    std::string err()
    {
        restore();
        return read(err_path_);
    }

private:
    static std::string make_temp()
    {
        char name[] = "/tmp/invhyp-capture-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return name;
    }

    static void redirect(const std::string& path, int fd)
    {
        std::FILE* f = std::fopen(path.c_str(), "a");
        if (f == nullptr) return;
        ::dup2(::fileno(f), fd);
        std::fclose(f);
    }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void restore()
    {
        if (saved_out_ < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(saved_out_, 1);
        ::dup2(saved_err_, 2);
        ::close(saved_out_);
        ::close(saved_err_);
        saved_out_ = saved_err_ = -1;
        std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    }

    int saved_out_ = -1;
    int saved_err_ = -1;
    std::string out_path_;
    std::string err_path_;
};

}  // namespace invhyp::testkit
