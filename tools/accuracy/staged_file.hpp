// An output file written completely or not at all: the text goes to a new
// file beside the target, which replaces the target by rename only once
// everything has been written and flushed.  Creating the staging file at
// once finds an unwritable destination before any work is done.
#pragma once

#include <string>

namespace invhyp::accuracy {

class staged_file {
public:
    // Throws std::runtime_error("cannot write PATH: reason").
    explicit staged_file(std::string path);
    staged_file(const staged_file&) = delete;
    staged_file& operator=(const staged_file&) = delete;
    ~staged_file();  // removes the staging file unless committed

    // Writes the text and renames it into place; throws as above.
    void commit(const std::string& text);

private:
    std::string path_;
    std::string staging_;
    int fd_ = -1;
};

}  // namespace invhyp::accuracy
