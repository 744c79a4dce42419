// The glyph stamps of the text pages (text_pager.cpp): where each glyph's
// stamp is kept and how a page's stamps are laid. The pager makes each
// stamp once, at start-up, piece by piece; a page is drawn by laying its
// cells' stamps in order. An assembly twin: portable/text_stamps.cpp (host
// and web) keeps the pieces in lists that a loop reads;
// dos/text_stamps.S (DOS) writes each stamp as a routine of stores whose
// pixels and offsets are in the instructions. A test on the emulated PC
// holds them to each other.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "field_count.h"
#include "platform_twins.h"
#include "text_stamps_layout.h"

// A cell of a page: where it lies and the glyph whose stamp it takes.
struct PageCell {
    uint16_t origin;  // the cell's top-left pixel in the frame
    uint8_t glyph;    // below glyph_count (machine_numbers.h)
};

extern "C" {
// Forgets every stamp: each glyph's stamp is empty, and the stamp being made
// has no pieces yet.
INTRO_TWIN_CALL void text_stamps_clear();
// Adds a piece to the stamp being made: four neighbouring pixels (the first
// in the low byte) or one, at `offset` from the cell's top-left pixel.
// False once the stamp does not fit in the room left; the stamp's later
// pieces are then refused too.
INTRO_TWIN_CALL bool text_stamp_add_word(uint16_t offset, uint32_t pixels);
INTRO_TWIN_CALL bool text_stamp_add_byte(uint16_t offset, uint8_t pixel);
// Ends the stamp being made as `glyph`'s; the next piece starts another. If
// a piece was refused the stamp is dropped (glyph's stamp is empty, its room
// free again) and the answer is false.
INTRO_TWIN_CALL bool text_stamp_finish(uint8_t glyph);
// The cells in order, each stamp's pieces at frame offset origin + offset
// (within the frame). The pieces of one stamp must agree where they
// overlap; a later cell's pieces cover an earlier one's.
INTRO_TWIN_CALL void text_draw_stamp_cells(const PageCell* cells, uint16_t count);
}

// The DOS twin reads PageCell by text_stamps_layout.h.
static_assert(field_count<PageCell>() == 2 && sizeof(PageCell) == PAGE_CELL_SIZE &&
                  offsetof(PageCell, origin) == PAGE_CELL_ORIGIN && offsetof(PageCell, glyph) == PAGE_CELL_GLYPH,
              "dos/text_stamps.S reads PageCell as text_stamps_layout.h lays it out: change the two together");
