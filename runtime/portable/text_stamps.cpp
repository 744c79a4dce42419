// The C++ twin of dos/text_stamps.S, for the host and the web page: each
// stamp is a run of 32-bit pieces and a run of byte pieces in two lists.
#include "text_stamps.h"

#include "frame_buffer.h"

namespace {

// Four neighbouring pixels of a stamp, the first in the low byte. The
// offset is 32 bits wide only so that a piece is 8 bytes.
struct WordPiece {
    uint32_t offset;  // from the cell's top-left pixel
    uint32_t pixels;
};

struct __attribute__((packed)) BytePiece {
    uint16_t offset;
    uint8_t pixel;
};

// A stamp's 32-bit pieces come in groups of eight, the last piece repeated
// to fill its group (writing it again changes nothing), so that they are
// written eight to a pass.
constexpr uint16_t pieces_per_group = 8;

// A glyph's stamp: which 32-bit pieces (whole groups), then which bytes.
struct GlyphStamp {
    uint16_t first_word;   // index of its first 32-bit piece
    uint16_t word_groups;  // groups of pieces_per_group pieces
    uint16_t first_byte;   // index of its first byte piece
    uint16_t byte_count;
};

// Room for the stamps of a typical font.
constexpr uint16_t word_piece_capacity = 1400;
constexpr uint16_t byte_piece_capacity = 384;
WordPiece word_pieces[word_piece_capacity];
BytePiece byte_pieces[byte_piece_capacity];
uint16_t word_pieces_used;
uint16_t byte_pieces_used;

GlyphStamp stamps[glyph_count];

// The stamp being made: its pieces from these on; false once one was refused.
uint16_t making_first_word;
uint16_t making_first_byte;
bool making_fits;

void start_stamp() {
    making_first_word = word_pieces_used;
    making_first_byte = byte_pieces_used;
    making_fits = true;
}

}  // namespace

void text_stamps_clear() {
    word_pieces_used = 0;
    byte_pieces_used = 0;
    for (GlyphStamp& stamp : stamps) stamp = {0, 0, 0, 0};
    start_stamp();
}

bool text_stamp_add_word(uint16_t offset, uint32_t pixels) {
    making_fits = making_fits && word_pieces_used != word_piece_capacity;
    if (making_fits) word_pieces[word_pieces_used++] = {offset, pixels};
    return making_fits;
}

bool text_stamp_add_byte(uint16_t offset, uint8_t pixel) {
    making_fits = making_fits && byte_pieces_used != byte_piece_capacity;
    if (making_fits) byte_pieces[byte_pieces_used++] = {offset, pixel};
    return making_fits;
}

bool text_stamp_finish(uint8_t glyph) {
    while (making_fits && (word_pieces_used - making_first_word) % pieces_per_group != 0) {
        making_fits = word_pieces_used != word_piece_capacity;
        if (making_fits) {
            word_pieces[word_pieces_used] = word_pieces[word_pieces_used - 1];
            ++word_pieces_used;
        }
    }
    if (!making_fits) {
        word_pieces_used = making_first_word;
        byte_pieces_used = making_first_byte;
    }
    const bool fits = making_fits;
    stamps[glyph] = {making_first_word,
                     static_cast<uint16_t>((word_pieces_used - making_first_word) / pieces_per_group),
                     making_first_byte, static_cast<uint16_t>(byte_pieces_used - making_first_byte)};
    start_stamp();
    return fits;
}

void text_draw_stamp_cells(const PageCell* cells, uint16_t count) {
    for (const PageCell* cell = cells; cell != cells + count; ++cell) {
        const FramePixels at = FrameBuffer::pixels() + cell->origin;
        const GlyphStamp& stamp = stamps[cell->glyph];
        const WordPiece* word = word_pieces + stamp.first_word;
        for (uint16_t n = stamp.word_groups; n != 0; --n, word += pieces_per_group) {
#pragma clang loop unroll(full)
            for (uint16_t i = 0; i < pieces_per_group; ++i) {
                reinterpret_cast<UnalignedFrameWords>(at + word[i].offset)->value = word[i].pixels;
            }
        }
        const BytePiece* byte = byte_pieces + stamp.first_byte;
        for (uint16_t n = stamp.byte_count; n != 0; --n, ++byte) at[byte->offset] = byte->pixel;
    }
}
