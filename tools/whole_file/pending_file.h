// Files that are whole or absent under their final names. A file is written
// under a temporary name in its final folder and renamed over the final name
// only once complete; a file given up (a failed write, an error elsewhere,
// SIGINT or SIGTERM) is removed. A final name that already names something
// other than a regular file (a device such as /dev/stdout, a pipe) is written
// in place: it cannot be replaced, and there is nothing to remove.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace whole_file {

class PendingFile {
public:
    // Makes the temporary file; gives an error message in `error` and an
    // object that is not open() when it cannot.
    PendingFile(const std::filesystem::path& final_path, std::string& error);
    ~PendingFile();  // removes the temporary file unless committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool open() const { return stream_ != nullptr || handed_over_; }
    // Where the bytes go until the commit.
    std::FILE* stream() const { return stream_; }
    // For a file that another program writes by name: closes the stream and
    // gives the name to write.
    std::filesystem::path hand_over();
    const std::filesystem::path& final_path() const { return final_; }

    // Flushes, closes and renames; gives an error message, or nothing. After
    // a failure nothing is left under either name.
    std::optional<std::string> commit();
    // Closes and removes what was written (a device is only closed).
    void discard();

private:
    std::filesystem::path final_;
    std::filesystem::path temporary_;  // empty when written in place
    std::FILE* stream_ = nullptr;
    bool handed_over_ = false;
    int slot_ = -1;  // in the interruption handler's list
};

// Installs the SIGINT and SIGTERM handlers that remove every pending
// temporary file, end the registered helper process, and then end the tool
// by the same signal, so that its status stays 130 or 143. A signal that
// the tool was started with ignored stays ignored.
void remove_pending_files_on_interruption();
// A helper process (ffmpeg) that writes a pending file: ended first on an
// interruption. -1 for none.
void set_writing_helper(pid_t helper);

}  // namespace whole_file
