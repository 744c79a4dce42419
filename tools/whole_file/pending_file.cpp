#include "pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <set>

namespace whole_file {
namespace {

// The temporary files being written, for the interruption handler, which
// may only make async-signal-safe calls: fixed slots of plain characters,
// changed only while the two signals are blocked.
constexpr int slot_count = 8;
char pending_paths[slot_count][PATH_MAX];
bool slot_used[slot_count];
constexpr int helper_count = 4;
volatile pid_t writing_helpers[helper_count] = {-1, -1, -1, -1};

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
    for (const pid_t helper : writing_helpers) {
        if (helper <= 0) continue;
        kill(helper, SIGKILL);
        waitpid(helper, nullptr, 0);
    }
    for (int slot = 0; slot < slot_count; ++slot) {
        if (slot_used[slot]) unlink(pending_paths[slot]);
    }
    errno = saved_errno;
    // The handler was reset to the default on entry (SA_RESETHAND): the
    // signal, delivered again once this returns, ends the tool by itself.
    raise(signal_number);
}

// The mode a file made by open(O_CREAT, 0666) would get.
mode_t mode_for_new_files() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool names_a_special_file(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : ".";
}

std::string proc_name(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

std::string random_suffix() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'X');
    for (char& c : suffix) c = letters[random() % (sizeof letters - 1)];
    return suffix;
}

// A hidden name beside `final_path`, in its folder: renamed over it in one
// step, and not shown with the finished files.
std::filesystem::path temporary_name_beside(const std::filesystem::path& final_path) {
    return folder_of(final_path) / ("." + final_path.filename().string() + temporary_mark + random_suffix());
}

bool is_temporary_name(const std::string& name) {
    const size_t mark = name.rfind(temporary_mark);
    return name.size() > 1 && name.front() == '.' && mark != std::string::npos && mark > 0 &&
           name.size() == mark + std::strlen(temporary_mark) + 6;
}

// Removes the temporary files that a killed run left in `folder`: those
// whose writer is gone, so that no one holds their lock. Once per folder
// and process: --out writes many files into one folder.
void remove_abandoned_temporaries(const std::filesystem::path& folder) {
    static std::set<std::string> cleaned;
    std::error_code ignored;
    const std::string key = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ignored), ignored);
    if (!cleaned.insert(key).second) return;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        if (!is_temporary_name(entry->d_name)) continue;
        const int descriptor = openat(dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) continue;
        struct stat opened {
        }, named{};
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
            opened.st_uid == geteuid() && fstatat(dirfd(listing), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            unlinkat(dirfd(listing), entry->d_name, 0);
        ::close(descriptor);
    }
    closedir(listing);
}

std::string cannot_write(const std::filesystem::path& path, int error_number) {
    return "cannot write " + path.string() + ": " + std::strerror(error_number);
}

}  // namespace

std::optional<std::string> refusal_to_write(const std::filesystem::path& path) {
    if (path.empty()) return std::string("an output needs a file name, not ''");
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return cannot_write(path, EISDIR);
        // As cp: an existing file is written only with write permission
        // (which root has).
        if (access(path.c_str(), W_OK) != 0) return cannot_write(path, errno);
        if (!S_ISREG(status.st_mode)) return std::nullopt;  // a device, written in place
    } else if (errno != ENOENT) {
        return cannot_write(path, errno);
    }
    // The new file is made in the folder and linked in there.
    const std::filesystem::path folder = folder_of(path);
    struct stat folder_status {};
    if (stat(folder.c_str(), &folder_status) != 0) return cannot_write(path, errno);
    if (!S_ISDIR(folder_status.st_mode)) return cannot_write(path, ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return cannot_write(path, errno);
    return std::nullopt;
}

PendingFile::PendingFile(const std::filesystem::path& final_path, std::string& error) : final_(final_path) {
    if (final_.empty()) {
        error = "an output needs a file name, not ''";
        return;
    }
    if (names_a_special_file(final_)) {
        in_place_ = true;
        stream_ = std::fopen(final_.c_str(), "wb");
        if (!stream_) error = cannot_write(final_, errno);
        return;
    }
    const std::filesystem::path folder = folder_of(final_);
    remove_abandoned_temporaries(folder);
    descriptor_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        if (auto failure = make_named_temporary()) {
            error = *failure;
            return;
        }
    } else if (descriptor_ < 0) {
        error = cannot_write(final_, errno);
        return;
    } else {
        flock(descriptor_, LOCK_EX);
    }
    const int stream_descriptor = fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    stream_ = stream_descriptor >= 0 ? fdopen(stream_descriptor, "wb") : nullptr;
    if (!stream_) {
        error = cannot_write(final_, errno);
        if (stream_descriptor >= 0) ::close(stream_descriptor);
        discard();
    }
}

// A temporary file by name, for file systems without unnamed files: locked
// before anything is written, and kept only if the name still leads to it
// once locked (a cleaner of abandoned files may have taken it in between).
std::optional<std::string> PendingFile::make_named_temporary() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name = temporary_name_beside(final_);
        {
            // Made and listed for the handler in one step: an interruption
            // in between would leave the file behind.
            const SignalsBlocked blocked;
            descriptor_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (descriptor_ >= 0) {
                temporary_ = name;
                slot_ = take_slot(temporary_);
            }
        }
        if (descriptor_ < 0 && errno == EEXIST) continue;
        if (descriptor_ < 0) return cannot_write(final_, errno);
        flock(descriptor_, LOCK_EX);
        struct stat opened {
        }, named{};
        if (fstat(descriptor_, &opened) == 0 && lstat(name.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev)
            return std::nullopt;
        ::close(descriptor_);
        descriptor_ = -1;
        temporary_.clear();
        free_slot(slot_);
        slot_ = -1;
    }
    return cannot_write(final_, EEXIST);
}

PendingFile::~PendingFile() { discard(); }

std::filesystem::path PendingFile::hand_over() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    handed_over_ = true;
    if (in_place_) return final_;
    return temporary_.empty() ? std::filesystem::path(proc_name(descriptor_)) : temporary_;
}

// The old file's mode and owner (where this process may give them), then
// the name: linked in at once where there was no file, else linked under a
// temporary name and renamed over the old one, so that the old file stays
// whole until the new one replaces it.
std::optional<std::string> PendingFile::give_the_name() {
    struct stat old {};
    mode_t mode = mode_for_new_files();
    if (stat(final_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        if (old.st_uid != geteuid() || old.st_gid != getegid()) {
            const bool owner_kept = fchown(descriptor_, old.st_uid, old.st_gid) == 0;
            // Another's set-user or set-group bit is not this process's to give.
            if (!owner_kept && fchown(descriptor_, static_cast<uid_t>(-1), old.st_gid) != 0)
                mode &= ~(S_ISUID | S_ISGID);
            else if (!owner_kept) mode &= ~S_ISUID;
        }
    }
    if (fchmod(descriptor_, mode) != 0) return cannot_write(final_, errno);
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), final_.c_str()) != 0) return cannot_write(final_, errno);
        return std::nullopt;
    }
    const SignalsBlocked blocked;
    const std::string unnamed = proc_name(descriptor_);
    if (linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, final_.c_str(), AT_SYMLINK_FOLLOW) == 0) return std::nullopt;
    if (errno != EEXIST) return cannot_write(final_, errno);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name = temporary_name_beside(final_);
        if (linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return cannot_write(final_, errno);
        }
        if (std::rename(name.c_str(), final_.c_str()) == 0) return std::nullopt;
        const int reason = errno;
        unlink(name.c_str());
        return cannot_write(final_, reason);
    }
    return cannot_write(final_, EEXIST);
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
        const std::string reason = cannot_write(final_, errno);
        discard();
        return reason;
    }
    if (in_place_) return std::nullopt;
    if (auto error = give_the_name()) {
        discard();
        return error;
    }
    temporary_.clear();
    discard();  // closes the descriptor; the file now has its name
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
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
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

void add_writing_helper(pid_t helper) {
    const SignalsBlocked blocked;
    for (volatile pid_t& slot : writing_helpers) {
        if (slot > 0) continue;
        slot = helper;
        return;
    }
}

void remove_writing_helper(pid_t helper) {
    const SignalsBlocked blocked;
    for (volatile pid_t& slot : writing_helpers)
        if (slot == helper) slot = -1;
}

}  // namespace whole_file
