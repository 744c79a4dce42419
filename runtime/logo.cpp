#include "logo.h"

#include "asset_image.h"
#include "frame_buffer.h"

namespace {

Phase phase;

// Turns a SineTable entry into a displacement of -8..+8 rows.
constexpr uint8_t wave_shift = 11;

}  // namespace

void logo_reset() { phase = 0; }

void logo_advance() { phase += logo_frame_step; }

void logo_draw(uint16_t top_row) {
    const FramePixels frame = FrameBuffer::pixels();
    const AssetBytes picture = AssetImage::bytes();
    for (uint16_t offset = 0; offset < FrameBuffer::size; ++offset) frame[offset] = 0;

    // Bottom row first and each row right to left: where the wave makes
    // writes overlap, the smaller block row is written last and wins.
    for (uint16_t r = logo_block_rows; r != 0; --r) {
        // Row start plus the shear; no clipping, so the one byte sheared to
        // column 320 lands at column 0 of the next row.
        const uint16_t destination_row = (top_row + r) * FrameBuffer::width + r / 2;
        const uint16_t source_row = (logo_source_row_base + r) * FrameBuffer::width + logo_source_column_base;
        Phase running = phase;
        for (uint16_t k = logo_block_columns; k != 0; --k) {
            const int16_t displacement = static_cast<int16_t>(sine_of(running) >> wave_shift);
            const int32_t destination = static_cast<int32_t>(destination_row + k) + static_cast<int32_t>(displacement) * FrameBuffer::width;
            frame[static_cast<uint16_t>(destination)] = picture[source_row + k];
            running += logo_column_step;
        }
    }
}

Phase logo_phase() { return phase; }
