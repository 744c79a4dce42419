// Where the waving logo must put each banner pixel, by the closed form:
// screen row T + r + d, column k + r div 2, as one linear offset; where
// pixels meet, the one from the smallest block row is kept.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

#include "machine_numbers.h"
#include "pixels.h"
#include "sine_table.h"

// The displacement of block column k: the table entry at
// ((P >> 21) + 16 (295 - k)) mod 2048, divided by 2048 rounding down.
inline int model_displacement(uint32_t phase, int k) {
    const int entry = sine_table[((phase >> 21) + 16 * static_cast<unsigned>(banner_width - k)) % 2048];
    return entry >= 0 ? entry / 2048 : -((-entry + 2047) / 2048);
}

inline int model_offset(uint32_t phase, int top_row, int r, int k) {
    return (top_row + r + model_displacement(phase, k)) * frame_width + k + r / 2;
}

// Block row r (1..50), column k (1..295) of the banner in a 320-wide picture.
inline uint8_t banner_pixel(const uint8_t* picture, int r, int k) {
    return picture[(banner_top - 1 + r) * frame_width + banner_left - 1 + k];
}

inline Pixels model_logo(const uint8_t* picture, uint32_t phase, int top_row) {
    Pixels pixels{};
    std::array<int, frame_size> winning_row;
    winning_row.fill(INT_MAX);
    for (int r = 1; r <= banner_height; ++r) {
        for (int k = 1; k <= banner_width; ++k) {
            const int offset = model_offset(phase, top_row, r, k);
            EXPECT_TRUE(offset >= 0 && offset < frame_size);
            EXPECT_NE(winning_row[static_cast<size_t>(offset)], r) << "two writes of one block row meet";
            if (r < winning_row[static_cast<size_t>(offset)]) {
                winning_row[static_cast<size_t>(offset)] = r;
                pixels[static_cast<size_t>(offset)] = banner_pixel(picture, r, k);
            }
        }
    }
    return pixels;
}
