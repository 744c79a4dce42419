// The C++ twin of dos/text_stamps.S, for the host and the web page.
#include "text_stamps.h"

#include "frame_buffer.h"

void text_draw_stamp_parts(const StampPart* parts, uint16_t count, const WordPiece* words, const BytePiece* bytes) {
    for (const StampPart* part = parts; part != parts + count; ++part) {
        const FramePixels at = FrameBuffer::pixels() + part->origin;
        const WordPiece* word = words + part->first_word;
        for (uint16_t n = part->word_groups; n != 0; --n, word += pieces_per_group) {
#pragma clang loop unroll(full)
            for (uint16_t i = 0; i < pieces_per_group; ++i) {
                reinterpret_cast<UnalignedFrameWords>(at + word[i].offset)->value = word[i].pixels;
            }
        }
        const BytePiece* byte = bytes + part->first_byte;
        for (uint16_t n = part->byte_count; n != 0; --n, ++byte) at[byte->offset] = byte->pixel;
    }
}
