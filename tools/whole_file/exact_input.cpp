#include "exact_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace whole_file {
namespace {

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

ExactInput read_exact_file(const std::filesystem::path& path, size_t size) {
    ExactInput input;
    const std::string name = path.string();
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        input.absent = errno == ENOENT;
        input.error = "cannot read " + name + ": " + std::strerror(errno);
        return input;
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) {
        input.error = "cannot read " + name + ": " + std::strerror(errno);
        return input;
    }
    const std::string wanted = "a regular file of " + std::to_string(size) + " bytes";
    if (!S_ISREG(status.st_mode)) {
        input.error = name + " is " + kind_of(status.st_mode) + ", not " + wanted;
        return input;
    }
    if (uint64_t(status.st_size) != size) {
        input.error = name + " holds " + std::to_string(status.st_size) + " bytes, not " + std::to_string(size);
        return input;
    }
    std::vector<uint8_t> bytes(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(file.get(), bytes.data() + done, size - done, off_t(done));
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            input.error = "cannot read " + name + ": " + std::strerror(errno);
            return input;
        }
        if (got == 0) break;
        done += size_t(got);
    }
    // One byte more, or fewer than its size: it changed while it was read.
    uint8_t beyond = 0;
    if (done != size || ::pread(file.get(), &beyond, 1, off_t(size)) != 0) {
        input.error = name + " changed size while it was read; it must be " + wanted;
        return input;
    }
    input.bytes = std::move(bytes);
    return input;
}

}  // namespace whole_file
