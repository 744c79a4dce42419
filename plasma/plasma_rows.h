// The plasma's row loops: one row of a layer looked up, one row added to
// another. Two twins do the same work: portable/plasma_rows.cpp (C++, for
// the host and the web) and dos/plasma_rows.S (16-bit assembly, for DOS),
// which the build chooses as it chooses the platform layers; each twin's
// folder holds its plasma_row_call.h with the calling convention it takes.
// Near pointers are into the program's data; FramePixels and FrameWords into
// the FrameBuffer.
#pragma once

#include <stdint.h>

#include "far_memory.h"
#include "plasma_row_call.h"

extern "C" {

// row[x] = values[layer2 column term of x + (x mod 4 >= 2 ? carry : 0)] for
// the 320 columns; `carry` is 0 or 1, `values` reaches 2049 entries on.
PLASMA_ROW_CALL void plasma_fill_layer2_row(FramePixels row, const uint8_t* values, uint16_t carry);

// row[x] = values[layer1 column term of x] for the 320 columns.
PLASMA_ROW_CALL void plasma_fill_layer1_row(const uint8_t* values, uint8_t* row);

// The row's 80 32-bit words plus those of `values` (modulo 2^32 each).
PLASMA_ROW_CALL void plasma_add_layer1_row(FrameWords row, const uint8_t* values);

// The 80 words of one row to another.
PLASMA_ROW_CALL void plasma_copy_row(FrameWords destination, FrameWords source);
}
