// DOS file handles over one host folder, the current directory of the
// emulated drive: the file part of interrupt 21h (3Dh open, 3Fh read, 40h
// write, 42h seek, 3Eh close) as both emulated PCs serve it, with the faults
// that tests inject into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pc {

// DOS error codes returned in AX with the carry flag set.
namespace dos_error {
constexpr uint16_t file_not_found = 0x02;
constexpr uint16_t too_many_open_files = 0x04;
constexpr uint16_t access_denied = 0x05;
constexpr uint16_t invalid_handle = 0x06;
constexpr uint16_t invalid_access_mode = 0x0C;
constexpr uint16_t seek_error = 0x19;
constexpr uint16_t general_failure = 0x1F;  // what an injected failure answers
}  // namespace dos_error

// A DOS call's outcome: `error` is 0 on success, otherwise the code for AX.
struct FileOutcome {
    uint16_t error = 0;
    uint32_t value = 0;  // handle, byte count or new position
};

// The n-th file call, when it is a read or a write, moves at most `count`
// bytes and reports that many without an error, as DOS does at the end of a
// file or on a full disk.
struct ShortFileCall {
    uint32_t call;  // from 1: every open, read, write, seek and close counts
    uint16_t count;
};

struct FileFaults {
    // The n-th file call (from 1) fails with DOS's error flag and does nothing.
    std::optional<uint32_t> fail_call;
    std::optional<ShortFileCall> short_call;
};

class DosFiles {
public:
    // `overrides`: DOS names (lower case) answered by other host files.
    explicit DosFiles(std::filesystem::path directory, std::map<std::string, std::filesystem::path> overrides = {},
                      FileFaults faults = {});

    // The host file that a DOS name (no drive or directory) stands for; names
    // match without regard to case, as on a mounted drive. A name that no
    // file has gives the path it would have in the folder.
    std::filesystem::path host_path(const std::string& dos_name) const;

    // Access modes 0 (read), 1 (write) and 2 (both); handles from 5 to 19.
    FileOutcome open(const std::string& dos_name, uint8_t access_mode);
    // Near the end of the file a read moves fewer bytes, without an error.
    FileOutcome read(uint16_t handle, uint8_t* buffer, uint16_t count);
    FileOutcome write(uint16_t handle, const uint8_t* buffer, uint16_t count);
    // From the start (0), the current position (1) or the end (2); a position
    // before the start of the file is refused.
    FileOutcome seek(uint16_t handle, uint8_t origin, int32_t distance);
    FileOutcome close(uint16_t handle);
    // Closes what the program left open, as DOS does when it terminates.
    void close_all() { open_files_.clear(); }

    // Every name opened successfully, in order.
    const std::vector<std::string>& opened_names() const { return opened_; }
    uint32_t calls() const { return calls_; }

private:
    struct OpenFile {
        int descriptor = -1;
        bool writable = false;
        uint32_t position = 0;  // reads and writes share one position
        ~OpenFile();
    };
    OpenFile* find(uint16_t handle);
    // Counts the call; true when it is the one chosen to fail.
    bool count_call_and_check_failure();
    uint16_t transfer_count(uint16_t asked) const;

    std::filesystem::path directory_;
    std::map<std::string, std::filesystem::path> overrides_;
    FileFaults faults_;
    std::map<uint16_t, std::unique_ptr<OpenFile>> open_files_;
    std::vector<std::string> opened_;
    uint32_t calls_ = 0;
};

}  // namespace pc
