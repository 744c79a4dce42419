// The C++ twin of dos/logo_blocks.S, for the host and the web page.
#include "logo_blocks.h"

#include "asset_image.h"
#include "frame_buffer.h"
#include "logo.h"

namespace {

// One block of T: one move of T a block row, at offsets known at compile time.
template <typename T>
void copy_columns(uint16_t source, uint16_t destination) {
    using FrameUnits = Unaligned<T> INTRO_FRAME_SPACE*;
    using PictureUnits = const Unaligned<T> INTRO_ASSET_SPACE*;
    const FramePixels to = FrameBuffer::pixels() + destination;
    const AssetBytes from = AssetImage::bytes() + source;
#pragma clang loop unroll(full)
    for (uint16_t r = 1; r <= logo_block_rows; ++r) {
        // The shear: half a pixel right a row. No clipping, so the one byte
        // sheared to column 320 lands at column 0 of the next row.
        reinterpret_cast<FrameUnits>(to + (r - 1) * FrameBuffer::width + r / 2)->value =
            reinterpret_cast<PictureUnits>(from + (r - 1) * FrameBuffer::width)->value;
    }
}

}  // namespace

void logo_copy_blocks(const LogoBlock* blocks, uint16_t count, uint16_t top_offset) {
    for (const LogoBlock* block = blocks; block != blocks + count; ++block) {
        const uint16_t destination = static_cast<uint16_t>(top_offset + block->destination);
        if (block->width == 4) {
            copy_columns<uint32_t>(block->source, destination);
        } else if (block->width == 2) {
            copy_columns<uint16_t>(block->source, destination);
        } else {
            copy_columns<uint8_t>(block->source, destination);
        }
    }
}
