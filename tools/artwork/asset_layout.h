// The AssetImage as the tool builds it: a 320x200 picture, row-major, then
// 256 palette entries of red, green, blue (6-bit, 0..63). Also the picture
// regions the runtime reads: the glyph atlas and the logo banner.
#pragma once

#include <array>
#include <cstdint>

namespace artwork {

constexpr int picture_width = 320;
constexpr int picture_height = 200;
constexpr int picture_size = picture_width * picture_height;  // 64000
constexpr int palette_entries = 256;
constexpr int asset_size = picture_size + 3 * palette_entries;  // 64768

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, palette_entries>;

struct AssetImage {
    std::array<uint8_t, picture_size> picture{};
    Palette palette{};

    uint8_t& at(int x, int y) { return picture[y * picture_width + x]; }
    uint8_t at(int x, int y) const { return picture[y * picture_width + x]; }
};

// Glyph atlas: 40 cells of 14 x 17, 8 to a row, from the top-left corner.
constexpr int cell_width = 14;
constexpr int cell_height = 17;
constexpr int cells_per_row = 8;
constexpr int glyph_count = 40;
constexpr char character_set[] = "abcdefghijklmnopqrstuvwxyz 0123456789+.-";
static_assert(sizeof(character_set) - 1 == glyph_count);

constexpr int cell_left(int index) { return cell_width * (index % cells_per_row); }
constexpr int cell_top(int index) { return cell_height * (index / cells_per_row); }

// The text colour: the runtime draws atlas pixels of this value only.
constexpr uint8_t glyph_value = 255;

// Logo banner: copied byte for byte from these picture columns and rows.
constexpr int banner_left = 11;
constexpr int banner_top = 137;
constexpr int banner_width = 295;
constexpr int banner_height = 50;

}  // namespace artwork
