#include "logo.h"

#include "asset_image.h"
#include "frame_buffer.h"

namespace {

Phase phase;

// Turns a SineTable entry into a displacement of -8..+8 rows.
constexpr uint8_t wave_shift = 11;

// Where block column k (1..295) of any block row lands, relative to the
// row's start: k plus the wave's displacement times the row width, modulo
// 2^16. The wave is the same for every row, so one call fills it once.
uint16_t column_offset[logo_block_columns + 1];

// Four words a pass: on a 386 a loop's taken jump costs as much as several
// stores.
void clear_frame() {
    const FrameWords words = reinterpret_cast<FrameWords>(FrameBuffer::pixels());
    static_assert(FrameBuffer::size % 16 == 0);
#pragma clang loop unroll_count(4)
    for (uint16_t w = 0; w < FrameBuffer::size / 4; ++w) words[w] = 0;
}

// The rightmost column has the frame's phase, each column to its left one
// column step more.
void compute_column_offsets() {
    Phase running = phase;
    for (uint16_t k = logo_block_columns; k != 0; --k) {
        const int16_t displacement = static_cast<int16_t>(sine_of(running) >> wave_shift);
        column_offset[k] = static_cast<uint16_t>(k + displacement * FrameBuffer::width);
        running += logo_column_step;
    }
}

}  // namespace

void logo_reset() { phase = 0; }

void logo_advance() { phase += logo_frame_step; }

void logo_draw(uint16_t top_row) {
    clear_frame();
    compute_column_offsets();

    const FramePixels frame = FrameBuffer::pixels();
    const AssetBytes picture = AssetImage::bytes();
    // Bottom row first and each row right to left: where the wave makes
    // writes overlap, the smaller block row is written last and wins.
    for (uint16_t r = logo_block_rows; r != 0; --r) {
        // Row start plus the shear; no clipping, so the one byte sheared to
        // column 320 lands at column 0 of the next row.
        const uint16_t destination_row = (top_row + r) * FrameBuffer::width + r / 2;
        const uint16_t source_row = (logo_source_row_base + r) * FrameBuffer::width + logo_source_column_base;
        // Five columns a pass, for the same reason as in the clear.
        static_assert(logo_block_columns % 5 == 0);
#pragma clang loop unroll_count(5)
        for (uint16_t k = logo_block_columns; k != 0; --k) {
            frame[static_cast<uint16_t>(destination_row + column_offset[k])] = picture[source_row + k];
        }
    }
}

Phase logo_phase() { return phase; }
