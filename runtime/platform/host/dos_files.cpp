#include "dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace pc {

namespace fs = std::filesystem;

namespace {

// Handles 0 to 4 belong to the standard devices.
constexpr uint16_t first_file_handle = 5;
constexpr uint16_t last_file_handle = 19;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

DosFiles::OpenFile::~OpenFile() {
    if (descriptor >= 0) ::close(descriptor);
}

DosFiles::DosFiles(fs::path directory, std::map<std::string, fs::path> overrides, FileFaults faults)
    : directory_(std::move(directory)), overrides_(std::move(overrides)), faults_(faults) {}

fs::path DosFiles::host_path(const std::string& dos_name) const {
    if (const auto it = overrides_.find(lower(dos_name)); it != overrides_.end()) return it->second;
    const std::string wanted = upper(dos_name);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory_, ignored)) {
        if (upper(entry.path().filename().string()) == wanted) return entry.path();
    }
    return directory_ / wanted;
}

bool DosFiles::count_call_and_check_failure() {
    ++calls_;
    return faults_.fail_call && *faults_.fail_call == calls_;
}

uint16_t DosFiles::transfer_count(uint16_t asked) const {
    if (faults_.short_call && faults_.short_call->call == calls_) return std::min(asked, faults_.short_call->count);
    return asked;
}

FileOutcome DosFiles::open(const std::string& dos_name, uint8_t access_mode) {
    if (count_call_and_check_failure()) return {dos_error::general_failure};
    const uint8_t mode = access_mode & 0x07;
    if (mode > 2) return {dos_error::invalid_access_mode};
    const fs::path path = host_path(dos_name);
    if (!fs::is_regular_file(path)) return {dos_error::file_not_found};
    // A file without its owner's write permission is read-only, as DOS has a
    // read-only attribute: refused by its mode, so that it holds for root too.
    struct stat status {};
    if (mode != 0 && (::stat(path.c_str(), &status) != 0 || (status.st_mode & S_IWUSR) == 0))
        return {dos_error::access_denied};
    uint16_t handle = first_file_handle;
    while (open_files_.count(handle) != 0) ++handle;
    if (handle > last_file_handle) return {dos_error::too_many_open_files};

    auto file = std::make_unique<OpenFile>();
    const int flags = mode == 0 ? O_RDONLY : mode == 1 ? O_WRONLY : O_RDWR;
    file->descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (file->descriptor < 0) return {dos_error::access_denied};
    file->writable = mode != 0;
    open_files_[handle] = std::move(file);
    opened_.push_back(dos_name);
    return {0, handle};
}

DosFiles::OpenFile* DosFiles::find(uint16_t handle) {
    const auto it = open_files_.find(handle);
    return it == open_files_.end() ? nullptr : it->second.get();
}

FileOutcome DosFiles::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
    if (count_call_and_check_failure()) return {dos_error::general_failure};
    OpenFile* file = find(handle);
    if (file == nullptr) return {dos_error::invalid_handle};
    const ssize_t got = ::pread(file->descriptor, buffer, transfer_count(count), file->position);
    if (got < 0) return {dos_error::access_denied};
    file->position += static_cast<uint32_t>(got);
    return {0, static_cast<uint32_t>(got)};
}

FileOutcome DosFiles::write(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    if (count_call_and_check_failure()) return {dos_error::general_failure};
    OpenFile* file = find(handle);
    if (file == nullptr) return {dos_error::invalid_handle};
    if (!file->writable) return {dos_error::access_denied};
    const ssize_t put = ::pwrite(file->descriptor, buffer, transfer_count(count), file->position);
    if (put < 0) return {dos_error::access_denied};
    file->position += static_cast<uint32_t>(put);
    return {0, static_cast<uint32_t>(put)};
}

FileOutcome DosFiles::seek(uint16_t handle, uint8_t origin, int32_t distance) {
    if (count_call_and_check_failure()) return {dos_error::general_failure};
    OpenFile* file = find(handle);
    if (file == nullptr) return {dos_error::invalid_handle};
    int64_t base = 0;
    if (origin == 1) {
        base = file->position;
    } else if (origin == 2) {
        struct stat status {};
        if (::fstat(file->descriptor, &status) != 0) return {dos_error::seek_error};
        base = status.st_size;
    } else if (origin != 0) {
        return {dos_error::seek_error};
    }
    const int64_t position = base + distance;
    if (position < 0 || position > 0xFFFFFFFF) return {dos_error::seek_error};
    file->position = static_cast<uint32_t>(position);
    return {0, file->position};
}

FileOutcome DosFiles::close(uint16_t handle) {
    if (count_call_and_check_failure()) return {dos_error::general_failure};
    if (open_files_.erase(handle) == 0) return {dos_error::invalid_handle};
    return {0, 0};
}

}  // namespace pc
