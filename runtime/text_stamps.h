// The glyph stamps of the text pages (text_pager.cpp), as the drawing of a
// page's stamps reads them. That drawing has two twins, chosen by the build:
// text_stamps.cpp (host and web) and dos/text_stamps.S (DOS, in 16-bit
// addressing), held to each other by a test on the emulated PC.
#pragma once

#include <stdint.h>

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
// to fill its group (writing it again changes nothing).
constexpr uint16_t pieces_per_group = 8;

// A glyph's stamp: which 32-bit pieces (whole groups), then which bytes.
struct GlyphStamp {
    uint16_t first_word;   // index of its first 32-bit piece
    uint16_t word_groups;  // groups of pieces_per_group pieces
    uint16_t first_byte;   // index of its first byte piece
    uint16_t byte_count;
};

// A cell of a page: where it lies and the glyph whose stamp it takes.
struct PageCell {
    uint16_t origin;  // the cell's top-left pixel in the frame
    uint8_t glyph;
};

extern "C" {
// The cells in order, each piece of a cell's stamp at frame offset origin +
// offset (within the frame), its 32-bit pieces before its bytes.
void text_draw_stamp_cells(const PageCell* cells, uint16_t count, const GlyphStamp* stamps, const WordPiece* words,
                           const BytePiece* bytes);
}
