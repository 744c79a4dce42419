// An input of a known size, read whole and no further: a regular file of
// exactly that size, or a message. A FIFO, a device or a folder is refused
// before it is read (a FIFO is not even waited on), and so is a file that
// grows or shrinks while it is read; no read asks for more than the size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace whole_file {

struct ExactInput {
    std::optional<std::vector<uint8_t>> bytes;  // when read whole
    std::string error;                          // otherwise, why not
    bool absent = false;                        // no file of that name
};

ExactInput read_exact_file(const std::filesystem::path& path, size_t size);

}  // namespace whole_file
