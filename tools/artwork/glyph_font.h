// The text font: one drawing per character of the character set, read from
// a text file ('#' a glyph pixel, '.' none), and drawn into the glyph atlas.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_layout.h"

namespace artwork {

struct GlyphFont {
    int origin_x = 0;  // where each drawing's top-left lies in its cell
    int origin_y = 0;
    std::array<std::vector<std::string>, glyph_count> drawings;  // by glyph index
};

GlyphFont read_glyph_font(const std::filesystem::path& path);

// Sets every glyph pixel of the font to the text colour; leaves the rest.
void draw_glyph_atlas(const GlyphFont& font, AssetImage& image);

}  // namespace artwork
