// The executables the asset tests embed artwork into: the build's layout,
// and the files it becomes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine_numbers.h"
#include "virtual_pc.h"

// An executable as the build leaves it: some code, the marker, more data,
// then the placeholder, then whatever follows in the file.
struct FreshExecutable {
    size_t marker_at;
    size_t placeholder_at;
    std::vector<uint8_t> bytes;

    // Gives a run the program layout of this executable.
    void set_layout_of(vpc::RunOptions& options) const {
        options.asset_marker_file_offset = static_cast<uint32_t>(marker_at);
        options.asset_block_file_offset = static_cast<uint32_t>(placeholder_at);
    }
};

inline FreshExecutable make_fresh_executable(size_t code_size = 300, size_t gap = 40, size_t tail = 16) {
    FreshExecutable exe;
    exe.bytes.assign(code_size, 0x90);
    exe.marker_at = exe.bytes.size();
    exe.bytes.insert(exe.bytes.end(), {'W', 'I', 'L', 'D'});
    exe.bytes.insert(exe.bytes.end(), gap, 0x11);
    exe.placeholder_at = exe.bytes.size();
    exe.bytes.insert(exe.bytes.end(), {'W', 'I', 'L', 'D'});
    exe.bytes.insert(exe.bytes.end(), asset_block_size - 4, 0x00);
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

// The asset storage (marker, then block) of an executable file.
inline std::vector<uint8_t> asset_storage_of(const FreshExecutable& layout, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> storage(file.begin() + static_cast<long>(layout.marker_at),
                                 file.begin() + static_cast<long>(layout.marker_at) + 4);
    storage.insert(storage.end(), file.begin() + static_cast<long>(layout.placeholder_at),
                   file.begin() + static_cast<long>(layout.placeholder_at) + asset_block_size);
    return storage;
}
