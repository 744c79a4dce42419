// A scratch folder that stands for the program's current directory, and the
// files the asset tests put there.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "headless_run.h"
#include "virtual_pc.h"

class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/asset_test.XXXXXX";
        path_ = mkdtemp(name);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const char* name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> read(const char* name) const { return read_binary_file(path_ / name); }

private:
    std::filesystem::path path_;
};

// An executable as the build leaves it: some code, the marker, more data,
// then the placeholder, then whatever follows in the file.
struct FreshExecutable {
    size_t marker_at;
    size_t placeholder_at;
    std::vector<uint8_t> bytes;
};

inline FreshExecutable make_fresh_executable(size_t code_size = 300, size_t gap = 40, size_t tail = 16) {
    FreshExecutable exe;
    exe.bytes.assign(code_size, 0x90);
    exe.marker_at = exe.bytes.size();
    exe.bytes.insert(exe.bytes.end(), {'W', 'I', 'L', 'D'});
    exe.bytes.insert(exe.bytes.end(), gap, 0x11);
    exe.placeholder_at = exe.bytes.size();
    exe.bytes.insert(exe.bytes.end(), {'W', 'I', 'L', 'D'});
    exe.bytes.insert(exe.bytes.end(), 64768 - 4, 0x00);
    exe.bytes.insert(exe.bytes.end(), tail, 0xCC);
    return exe;
}

// The same executable after a successful embedding of `artwork`.
inline std::vector<uint8_t> embedded(const FreshExecutable& exe, const std::vector<uint8_t>& artwork) {
    std::vector<uint8_t> bytes = exe.bytes;
    std::fill_n(bytes.begin() + static_cast<long>(exe.marker_at), 4, 0);
    std::copy(artwork.begin(), artwork.end(), bytes.begin() + static_cast<long>(exe.placeholder_at));
    return bytes;
}

// The load image (marker, then block) of an executable file.
inline std::vector<uint8_t> load_image_of(const FreshExecutable& layout, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> image(file.begin() + static_cast<long>(layout.marker_at),
                               file.begin() + static_cast<long>(layout.marker_at) + 4);
    image.insert(image.end(), file.begin() + static_cast<long>(layout.placeholder_at),
                 file.begin() + static_cast<long>(layout.placeholder_at) + 64768);
    return image;
}
