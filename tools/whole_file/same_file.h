// Whether two names lead to one file: compared as files (device and inode),
// so a second path, a symbolic link or a hard link counts, not as strings.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace whole_file {

// True when both exist and are the same file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// True when both name one file, existing or not: the same file, or the same
// path once links and "." and ".." are resolved.
bool same_destination(const std::filesystem::path& a, const std::filesystem::path& b);

// The first of `outputs` that is the same file as one of `inputs`.
std::optional<std::filesystem::path> output_that_is_an_input(const std::vector<std::filesystem::path>& outputs,
                                                             const std::vector<std::filesystem::path>& inputs);

}  // namespace whole_file
