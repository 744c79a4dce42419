// The clock model's frames as data, docs/cost/<intro>-frames.csv (the cost
// tool's frame_data.h says what its lines hold), read for what the pace
// tables need: the executable counted and its digest, and each PC's
// retraces for each frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "pace_table.h"

namespace pace {

struct FrameData {
    std::string executable;
    std::string digest;           // FNV-1a, 16 hex digits
    std::vector<PcRetraces> pcs;  // in the file's order of columns
    uint32_t frames = 0;
};

// The data, or a message that says what is wrong and where.
std::variant<FrameData, std::string> parse_frame_data(std::string_view text);

// The pace table of `program` from its frames as data; the frames after
// the counted ones repeat them when `repeats` (they are the intro's cycle).
PaceTable pace_table_of(const std::string& program, const FrameData& data, bool repeats);

// FNV-1a (64 bits) of a file's bytes as 16 hex digits, as the frames' data
// and the pace tables record it; nothing when the file cannot be read.
std::optional<std::string> file_digest(const std::filesystem::path& path);

}  // namespace pace
