// A file in memory alone: never on disk, it goes with the process however
// the process ends. Opened by others (the virtual PC) by its /proc/self/fd
// name, as any host file.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace whole_file {

class MemoryFile {
public:
    explicit MemoryFile(const char* name) : name_(name), descriptor_(memfd_create(name, MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const char* name() const { return name_; }
    std::filesystem::path path() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

    // True when the file was made and took every byte (files may be limited
    // in size, memory files too).
    bool write(const std::vector<uint8_t>& bytes) const {
        if (descriptor_ < 0) return false;
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t put = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, off_t(done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += size_t(put);
        }
        return true;
    }

    std::vector<uint8_t> read() const {
        std::vector<uint8_t> bytes;
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t got = ::pread(descriptor_, chunk, sizeof chunk, off_t(bytes.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return bytes;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    }

private:
    const char* name_;
    int descriptor_;
};

}  // namespace whole_file
