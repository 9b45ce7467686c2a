// A run's output files, checked before the work and committed together
// after it, whole or not at all.
//
// Each target is looked at when it is added, before anything is measured:
// - a symbolic link stands for the file it leads to: that file is replaced
//   and the link kept;
// - a target that is not a regular file (a device such as /dev/null, a
//   FIFO, /dev/stdout and the other /proc/self/fd links) is written in
//   place, as a shell's redirection would;
// - a regular file, or a name not yet taken, is staged: the text goes to a
//   temporary file in the target's directory, renamed over the target once
//   every output of the run has been written and flushed;
// - refused (bad_input): a directory, a target in a missing or unwritable
//   directory, a target the rename could not replace (an immutable or
//   append-only file or directory, another user's file in a sticky
//   directory), two outputs naming the same file, and an output that is
//   the regular file the standard output goes to.
// commit() writes every temporary and fsyncs it, writes the targets
// written in place, then the standard output (flushed and checked), and
// only then renames the temporaries over their targets; should a rename
// fail, the targets already replaced get their earlier files back.
//
// A temporary never takes descriptors 0 to 2 (reserve_standard_streams()
// opens /dev/null on any of them that is closed).  The temporaries are
// removed when the set is destroyed, on every signal whose default action
// ends the program (the handler then lets it end the program), and by
// remove_staged_files(), which a fatal error path can call.  A write that
// fails (a full disk) is a machine_failure; nothing staged has replaced
// its target then.
#pragma once

#include <string>
#include <vector>

namespace invhyp::accuracy {

// Opens /dev/null, read only, on each of descriptors 0 to 2 that is closed,
// so that no file of the run lands on one of them (a standard output
// closed that way still fails to be written, as it should).
void reserve_standard_streams();

// Removes every temporary that exists; async-signal-safe.
void remove_staged_files() noexcept;

class output_set {
public:
    output_set() = default;
    output_set(const output_set&) = delete;
    output_set& operator=(const output_set&) = delete;
    ~output_set();  // removes the temporaries not yet renamed

    // Checks the target and stages it; `option` names it in messages
    // ("--csv").  Returns its index for set_text.
    std::size_t add(const std::string& option, const std::string& path);
    void set_text(std::size_t index, std::string text);
    // The option whose target is that file (device and inode), or empty.
    std::string option_naming(unsigned long long device, unsigned long long inode) const;
    // Writes every output and `standard_output`, then renames the staged
    // ones into place, all or none.
    void commit(const std::string& standard_output);

private:
    struct target {
        std::string option;
        std::string path;       // as given, for messages
        std::string final_path; // the file replaced (a link's end), or written in place
        bool in_place = false;
        int fd = -1;            // the temporary, or the descriptor written in place (>= 0 once opened)
        bool owns_fd = true;    // false for a descriptor of the process (/dev/stdout)
        int slot = -1;          // the temporary's place in the signal handler's list
        std::string staging;
        int backup_slot = -1;   // the earlier file's hard link while the renames run
        std::string backup;
        std::string text;
        unsigned long long device = 0, inode = 0;
        bool exists = false;
    };
    std::vector<target> targets_;
    void discard(target& t);
    void rename_all();
};

}  // namespace invhyp::accuracy
