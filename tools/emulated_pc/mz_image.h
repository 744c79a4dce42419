// The MZ executable format, read as DOS's loader reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mz_header.h"

namespace test_pc {

// A place in the load module that holds a segment number relative to the
// load segment; the loader adds the load segment to that word.
struct Relocation {
    uint16_t offset;
    uint16_t segment;
};

struct MzImage {
    MzHeader header;  // as the file holds it; segments relative to the load segment
    std::vector<Relocation> relocations;
    // The load module: the bytes after the header up to the image end that
    // the header's page counts give. Bytes of the file beyond it are not
    // loaded.
    std::vector<uint8_t> module;
};

// Parses an MZ file; on failure gives nothing and a reason in `error`.
std::optional<MzImage> parse_mz(const std::vector<uint8_t>& file, std::string& error);

}  // namespace test_pc
