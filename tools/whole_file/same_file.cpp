#include "same_file.h"

#include <sys/stat.h>

namespace whole_file {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool same_destination(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (same_file(a, b)) return true;
    std::error_code first_error, second_error;
    const auto first = std::filesystem::weakly_canonical(std::filesystem::absolute(a, first_error), first_error);
    const auto second = std::filesystem::weakly_canonical(std::filesystem::absolute(b, second_error), second_error);
    return !first_error && !second_error && first == second;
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
