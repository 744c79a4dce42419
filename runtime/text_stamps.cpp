// The C++ twin of dos/text_stamps.S, for the host and the web page.
#include "text_stamps.h"

#include "frame_buffer.h"

void text_draw_stamp_cells(const PageCell* cells, uint16_t count, const GlyphStamp* stamps, const WordPiece* words,
                           const BytePiece* bytes) {
    for (const PageCell* cell = cells; cell != cells + count; ++cell) {
        const FramePixels at = FrameBuffer::pixels() + cell->origin;
        const GlyphStamp& stamp = stamps[cell->glyph];
        const WordPiece* word = words + stamp.first_word;
        for (uint16_t n = stamp.word_groups; n != 0; --n, word += pieces_per_group) {
#pragma clang loop unroll(full)
            for (uint16_t i = 0; i < pieces_per_group; ++i) {
                reinterpret_cast<UnalignedFrameWords>(at + word[i].offset)->value = word[i].pixels;
            }
        }
        const BytePiece* byte = bytes + stamp.first_byte;
        for (uint16_t n = stamp.byte_count; n != 0; --n, ++byte) at[byte->offset] = byte->pixel;
    }
}
