// The one PNG writer of the project: 8-bit palette indices with their
// palette (frames, screenshots) or 8-bit RGB (artwork previews).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PngRows {
    enum class Colour { indexed, rgb };

    uint32_t width = 0;
    uint32_t height = 0;
    Colour colour = Colour::indexed;
    const uint8_t* pixels = nullptr;  // rows from the top: one byte (index) or three (red, green, blue) a pixel
    std::vector<std::array<uint8_t, 3>> palette;  // for indexed rows, at most 256 entries
    std::optional<int> compression_level;         // zlib's 0..9; libpng's default when empty
};

// Gives an error message, or nothing on success. The file is whole or
// absent: written under a temporary name beside it, renamed when complete.
std::optional<std::string> write_png(const std::filesystem::path& path, const PngRows& picture);
