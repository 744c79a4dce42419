#include "pending_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace whole_file {
namespace {

// The temporary files being written, for the interruption handler, which
// may only make async-signal-safe calls: fixed slots of plain characters,
// changed only while the two signals are blocked.
constexpr int slot_count = 8;
char pending_paths[slot_count][PATH_MAX];
bool slot_used[slot_count];
volatile pid_t writing_helper = -1;

class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        sigprocmask(SIG_BLOCK, &both, &before_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

int take_slot(const std::filesystem::path& path) {
    const std::string& name = path.native();
    if (name.size() >= PATH_MAX) return -1;
    const SignalsBlocked blocked;
    for (int slot = 0; slot < slot_count; ++slot) {
        if (slot_used[slot]) continue;
        std::memcpy(pending_paths[slot], name.c_str(), name.size() + 1);
        slot_used[slot] = true;
        return slot;
    }
    return -1;
}

void free_slot(int slot) {
    if (slot < 0) return;
    const SignalsBlocked blocked;
    slot_used[slot] = false;
}

void on_interruption(int signal_number) {
    const int saved_errno = errno;
    if (writing_helper > 0) {
        kill(writing_helper, SIGKILL);
        waitpid(writing_helper, nullptr, 0);
    }
    for (int slot = 0; slot < slot_count; ++slot) {
        if (slot_used[slot]) unlink(pending_paths[slot]);
    }
    errno = saved_errno;
    // The handler was reset to the default on entry (SA_RESETHAND): the
    // signal, delivered again once this returns, ends the tool by itself.
    raise(signal_number);
}

// The mode a file made by open(O_CREAT, 0666) would get: mkstemp gives 0600.
mode_t mode_for_new_files() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool names_a_special_file(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& final_path, std::string& error) : final_(final_path) {
    if (names_a_special_file(final_)) {
        stream_ = std::fopen(final_.c_str(), "wb");
        if (!stream_) error = "cannot write " + final_.string() + ": " + std::strerror(errno);
        return;
    }
    // A hidden name beside the final one: the rename stays in one folder,
    // so it is atomic, and a listing of finished files does not show it.
    const std::filesystem::path folder = final_.has_parent_path() ? final_.parent_path() : ".";
    std::string pattern = (folder / ("." + final_.filename().string() + ".XXXXXX")).string();
    int descriptor = -1;
    {
        // Made and listed for the handler in one step: an interruption in
        // between would leave the file behind.
        const SignalsBlocked blocked;
        descriptor = mkstemp(pattern.data());
        if (descriptor >= 0) {
            temporary_ = pattern;
            slot_ = take_slot(temporary_);
        }
    }
    if (descriptor < 0) {
        error = "cannot write " + final_.string() + ": " + std::strerror(errno);
        return;
    }
    fchmod(descriptor, mode_for_new_files());
    stream_ = fdopen(descriptor, "wb");
    if (!stream_) {
        error = "cannot write " + final_.string() + ": " + std::strerror(errno);
        ::close(descriptor);
        discard();
    }
}

PendingFile::~PendingFile() { discard(); }

std::filesystem::path PendingFile::hand_over() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    handed_over_ = true;
    return temporary_.empty() ? final_ : temporary_;
}

std::optional<std::string> PendingFile::commit() {
    if (!open()) return "cannot write " + final_.string();
    bool written = true;
    if (stream_) {
        // The last bytes reach the file only at the flush and the close,
        // which can fail too.
        written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
        written = std::fclose(stream_) == 0 && written;
        stream_ = nullptr;
    }
    handed_over_ = false;
    if (!written) {
        const std::string reason = std::strerror(errno);
        discard();
        return "cannot write " + final_.string() + ": " + reason;
    }
    if (temporary_.empty()) return std::nullopt;
    if (std::rename(temporary_.c_str(), final_.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        return "cannot write " + final_.string() + ": " + reason;
    }
    temporary_.clear();
    free_slot(slot_);
    slot_ = -1;
    return std::nullopt;
}

void PendingFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    handed_over_ = false;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    free_slot(slot_);
    slot_ = -1;
}

void remove_pending_files_on_interruption() {
    struct sigaction action {};
    action.sa_handler = on_interruption;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // A signal the tool was started with ignored (SIGINT for a shell's
    // background job) stays ignored.
    for (const int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        sigaction(signal_number, nullptr, &current);
        if (current.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
}

void set_writing_helper(pid_t helper) { writing_helper = helper; }

}  // namespace whole_file
