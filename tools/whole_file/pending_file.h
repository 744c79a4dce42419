// Files that are whole or absent under their final names. A file is written
// unnamed in its final folder (O_TMPFILE) and linked in over the final name
// only once complete, so that nothing of it outlives the process, however the
// process ends; where the file system cannot make unnamed files, it is written
// under a temporary name beside the final one, locked while its writer lives,
// which a later run in that folder removes if a SIGKILL left it. A file given
// up (a failed write, an error elsewhere, SIGINT or SIGTERM) leaves nothing.
// A file that replaces another keeps the old one's mode and, where it may, its
// owner. A final name that already names something other than a regular file
// (a device such as /dev/stdout, a pipe) is written in place: it cannot be
// replaced, and there is nothing to remove.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace whole_file {

class PendingFile {
public:
    // Makes the file to write; gives an error message in `error` and an
    // object that is not open() when it cannot.
    PendingFile(const std::filesystem::path& final_path, std::string& error);
    ~PendingFile();  // gives the file up unless committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool open() const { return stream_ != nullptr || handed_over_; }
    // Where the bytes go until the commit.
    std::FILE* stream() const { return stream_; }
    // For a file that another program writes by name: closes the stream and
    // gives the name to write. An unnamed file is written through
    // /proc/self/fd/N: the writer must inherit descriptor_to_inherit().
    std::filesystem::path hand_over();
    // The descriptor a writer of hand_over()'s name inherits, or -1.
    int descriptor_to_inherit() const { return in_place_ ? -1 : descriptor_; }
    const std::filesystem::path& final_path() const { return final_; }

    // Flushes, closes and gives the file its name; gives an error message,
    // or nothing. After a failure nothing is left under either name.
    std::optional<std::string> commit();
    // Closes and removes what was written (a device is only closed).
    void discard();

private:
    std::optional<std::string> make_named_temporary();
    std::optional<std::string> give_the_name();

    std::filesystem::path final_;
    std::filesystem::path temporary_;  // a named temporary file, while there is one
    int descriptor_ = -1;              // the file's, locked; -1 when written in place
    bool in_place_ = false;
    std::FILE* stream_ = nullptr;
    bool handed_over_ = false;
    int slot_ = -1;  // in the interruption handler's list
};

// Why `path` could not be written as an output, as cp would refuse it: an
// empty name, a folder, an existing file without write permission, or a
// folder where the file could not be made. Nothing when it can be written.
// For refusing an output before any work is done.
std::optional<std::string> refusal_to_write(const std::filesystem::path& path);

// Installs the SIGINT and SIGTERM handlers that remove every pending
// temporary file, end the registered helper process, and then end the tool
// by the same signal, so that its status stays 130 or 143. A signal that
// the tool was started with ignored stays ignored.
void remove_pending_files_on_interruption();
// The helper processes (ffmpeg, one per video) that write pending files:
// ended first on an interruption. Four at most.
void add_writing_helper(pid_t helper);
void remove_writing_helper(pid_t helper);

// The mark in the names of temporary files, for tests: .NAME.pending-XXXXXX
inline constexpr const char* temporary_mark = ".pending-";

}  // namespace whole_file
