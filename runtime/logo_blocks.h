// The logo's blocks: the pieces its drawing copies, each `width` (1, 2 or 4)
// neighbouring block columns of one displacement in all the block rows, with
// the shear. The copy is an assembly twin: portable/logo_blocks.cpp (host and
// web) and dos/logo_blocks.S (DOS, in 16-bit addressing, for the 386's code
// fetch and the 486's prefix clocks), held to each other by a test on the
// emulated PC.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "field_count.h"
#include "logo_blocks_layout.h"
#include "platform_twins.h"

struct LogoBlock {
    uint16_t source;       // picture offset of block row 1 of the first column
    uint16_t destination;  // frame offset of block row 1 of the first column, less the top offset (wraps)
    uint16_t width;        // 1, 2 or 4 columns
};

extern "C" {
// The blocks in order, each block row r (1..50) of a block from picture
// offset source + (r - 1) * 320 to frame offset top_offset + destination +
// (r - 1) * 320 + r / 2, all in 16-bit arithmetic.
INTRO_TWIN_CALL void logo_copy_blocks(const LogoBlock* blocks, uint16_t count, uint16_t top_offset);
}

// The DOS twin reads LogoBlock by logo_blocks_layout.h.
static_assert(field_count<LogoBlock>() == 3 && sizeof(LogoBlock) == LOGO_BLOCK_SIZE &&
                  offsetof(LogoBlock, source) == LOGO_BLOCK_SOURCE &&
                  offsetof(LogoBlock, destination) == LOGO_BLOCK_DESTINATION &&
                  offsetof(LogoBlock, width) == LOGO_BLOCK_WIDTH,
              "dos/logo_blocks.S reads LogoBlock as logo_blocks_layout.h lays it out: change the two together");
