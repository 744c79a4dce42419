// The 320x200 frame as people see it: mode 13h fills a 4:3 monitor, so each
// pixel is 1.2 times as tall as it is wide. A frame shown at a whole factor
// `scale` is 320*scale pixels wide and 240*scale high; each column is repeated
// `scale` times and each picture row covers 1.2*scale shown rows, the nearest
// picture row answering for each shown row, so colours are never blended and
// the frame keeps its own palette. The window, the GIFs, the MP4s and the
// shared PNGs all use this one mapping.
#pragma once

#include <cstdint>
#include <vector>

#include "machine_numbers.h"

namespace shown_frame {

constexpr int width(int scale) { return picture_width * scale; }
constexpr int height(int scale) { return picture_height * 6 / 5 * scale; }

// Where a frame goes in an area of `area_width` by `area_height` pixels: at
// the largest whole scale that fits (1 when none does), centred, the rest of
// the area left black.
struct Placement {
    int scale;
    int x;
    int y;
};
constexpr Placement placement_in(int area_width, int area_height) {
    const int by_width = area_width / width(1);
    const int by_height = area_height / height(1);
    const int fitting = by_width < by_height ? by_width : by_height;
    const int scale = fitting > 1 ? fitting : 1;
    return {scale, (area_width - width(scale)) / 2, (area_height - height(scale)) / 2};
}

// The picture row shown on row `y`: the row under the centre of that shown row.
constexpr int source_row(int y, int scale) { return (2 * y + 1) * picture_height / (2 * height(scale)); }

// Scales a frame of palette indices (or any per-pixel value, through `value_of`)
// into `out`, width(scale) * height(scale) values, row-major.
template <typename Value, typename ValueOf>
void scale_into(const uint8_t* picture, int scale, Value* out, ValueOf value_of) {
    const int out_width = width(scale);
    int filled_from = -1;  // the picture row that the previous shown row holds
    for (int y = 0; y < height(scale); ++y) {
        Value* row = out + y * out_width;
        const int source = source_row(y, scale);
        if (source == filled_from) {
            const Value* previous = row - out_width;
            for (int x = 0; x < out_width; ++x) row[x] = previous[x];
            continue;
        }
        const uint8_t* line = picture + source * picture_width;
        for (int x = 0; x < picture_width; ++x) {
            const Value value = value_of(line[x]);
            for (int r = 0; r < scale; ++r) row[x * scale + r] = value;
        }
        filled_from = source;
    }
}

// The scaled palette indices of a frame.
inline std::vector<uint8_t> scaled_indices(const uint8_t* picture, int scale) {
    std::vector<uint8_t> out(static_cast<size_t>(width(scale)) * height(scale));
    scale_into(picture, scale, out.data(), [](uint8_t index) { return index; });
    return out;
}

}  // namespace shown_frame
