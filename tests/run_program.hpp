// Runs a built program as a user would: no input, standard output to a
// file, the error stream apart.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace invhyp::testkit {

struct Run {
    std::string out;
    std::string err;
    int exit_status = -1;  // -1 when the program did not exit normally
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `program` with `arguments` and standard output going to `out_path`
// (a temporary file when empty, read back into Run::out).
inline Run run_program(const std::string& program, const std::string& out_path = "",
                       const std::vector<std::string>& arguments = {})
{
    char out_name[] = "/tmp/invhyp-out-XXXXXX";
    char err_name[] = "/tmp/invhyp-err-XXXXXX";
    ::close(::mkstemp(out_name));
    ::close(::mkstemp(err_name));
    const std::string out_file = out_path.empty() ? out_name : out_path;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_file.c_str(), O_WRONLY | O_TRUNC);
        const int err = ::open(err_name, O_WRONLY | O_TRUNC);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    Run run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    if (out_path.empty()) run.out = slurp(out_name);
    run.err = slurp(err_name);
    ::unlink(out_name);
    ::unlink(err_name);
    return run;
}

}  // namespace invhyp::testkit
