// The SHA-256 of a file's bytes, which a pace table records of the DOS
// executable that it was counted from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pace {

// In lower-case hex; nothing when the file cannot be read.
std::optional<std::string> sha256_of_file(const std::filesystem::path& path);

}  // namespace pace
