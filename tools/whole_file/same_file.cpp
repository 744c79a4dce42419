#include "same_file.h"

#include <sys/stat.h>

namespace whole_file {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::filesystem::path> output_that_is_an_input(const std::vector<std::filesystem::path>& outputs,
                                                             const std::vector<std::filesystem::path>& inputs) {
    for (const auto& output : outputs) {
        for (const auto& input : inputs) {
            if (same_file(output, input)) return output;
        }
    }
    return std::nullopt;
}

}  // namespace whole_file
