// A frame as the capture tool shows it at `scale`: its pixels scaled as
// --png-frame writes them, each the 8-bit colour of the frame's DAC palette,
// row-major. What the tests compare a decoded GIF picture with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "headless_run.h"
#include "indexed_png.h"
#include "shown_frame.h"

inline std::vector<std::array<uint8_t, 3>> shown_colours(const CapturedFrame& frame, int scale) {
    const auto indices = shown_frame::scaled_indices(frame.pixels.data(), scale);
    const auto palette = palette_from_dac(frame.palette.data());
    std::vector<std::array<uint8_t, 3>> colours;
    colours.reserve(indices.size());
    for (uint8_t index : indices) colours.push_back(palette[index]);
    return colours;
}
