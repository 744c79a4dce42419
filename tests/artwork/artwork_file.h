// The committed artwork of a program (assets/<program>/font.raw), read as
// one asset image: the 320x200 picture and its 256-entry palette.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

std::vector<uint8_t> read_bytes(const std::filesystem::path& path);

std::filesystem::path committed_artwork_path(const std::string& program);

struct Colour {
    int r, g, b;
    bool operator==(const Colour&) const = default;
};

struct Artwork {
    std::vector<uint8_t> bytes;

    uint8_t pixel(int x, int y) const { return bytes.at(static_cast<size_t>(y) * 320 + x); }
    Colour colour(int entry) const {
        size_t at = 64000 + 3 * static_cast<size_t>(entry);
        return {bytes.at(at), bytes.at(at + 1), bytes.at(at + 2)};
    }
};

Artwork committed_artwork(const std::string& program);

// The glyph atlas: 40 cells of 14 x 17, 8 to a row; cell 26 is the space.
constexpr int cell_width = 14, cell_height = 17, glyph_count = 40, space_cell = 26;
constexpr int atlas_width = 112, atlas_height = 85;
constexpr uint8_t glyph_value = 255;
