// What a page must look like, worked out pixel by pixel without following
// the pager's drawing order: a pixel under any glyph pixel is 255, else 0
// under any shadow, else what the frame held.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine_numbers.h"
#include "pixels.h"

inline constexpr std::string_view model_character_set = character_set;

inline size_t model_glyph(char character) {
    const size_t position = model_character_set.find(character);
    return position == std::string_view::npos ? 0 : position;
}

// `page` holds 11 rows of 22 characters; `atlas` is the asset picture.
inline Pixels model_page(const Pixels& before, const uint8_t* atlas, std::string_view page) {
    constexpr int width = frame_width, cell_width = glyph_cell_width, cell_height = glyph_cell_height;
    std::vector<bool> glyph(frame_size), shadow(frame_size);
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 22; ++column) {
            const size_t cell = model_glyph(page[static_cast<size_t>(row * 22 + column)]);
            const int cell_x = cell_width * static_cast<int>(cell % glyph_cells_per_row);
            const int cell_y = cell_height * static_cast<int>(cell / glyph_cells_per_row);
            for (int j = 0; j < cell_height; ++j) {
                for (int k = 0; k < cell_width; ++k) {
                    if (atlas[(cell_y + j) * width + cell_x + k] != glyph_colour) continue;
                    const int x = cell_width * column + k, y = cell_height * row + j;
                    glyph[static_cast<size_t>(y * width + x)] = true;
                    shadow[static_cast<size_t>((y + 1) * width + x + 1)] = true;
                    shadow[static_cast<size_t>((y + 1) * width + x + 2)] = true;
                }
            }
        }
    }
    Pixels after = before;
    for (size_t i = 0; i < after.size(); ++i) {
        if (glyph[i]) after[i] = glyph_colour;
        else if (shadow[i]) after[i] = 0;
    }
    return after;
}
