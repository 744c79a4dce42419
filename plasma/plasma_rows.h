// The plasma's row loops: a row of layer 2 looked up, a row of layer 1
// looked up and added to rows, a row copied. An assembly twin:
// portable/plasma_rows.cpp (C++, for the host and the web) and
// dos/plasma_rows.S (16-bit assembly, for DOS), which the build chooses as
// it chooses the platform layers.
// Near pointers are into the program's data; FramePixels and FrameWords into
// the FrameBuffer.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "far_memory.h"
#include "field_count.h"
#include "platform_twins.h"
#include "plasma_rows_layout.h"

// A row of layer 2 as the row routines take it: where it starts in the
// FrameBuffer, and where it comes from: for a drawn row its first entry in
// the value table (0..2047) plus its carry (0 or 1) times 8000h, for a
// copied row the start of the row it copies.
struct Layer2Row {
    uint16_t start;
    uint16_t from;
};

// The DOS twin reads Layer2Row by plasma_rows_layout.h.
static_assert(field_count<Layer2Row>() == 2 && sizeof(Layer2Row) == LAYER2_ROW_SIZE &&
                  offsetof(Layer2Row, start) == LAYER2_ROW_START && offsetof(Layer2Row, from) == LAYER2_ROW_FROM,
              "dos/plasma_rows.S reads Layer2Row as plasma_rows_layout.h lays it out: change the two together");

extern "C" {

// For each of the `count` drawn rows: row[x] = values[(from + phase) mod
// 2048 + layer2 column term of x + (x mod 4 >= 2 ? carry : 0)] for the 320
// columns; `values` holds two turns of entries.
INTRO_TWIN_CALL void plasma_fill_layer2_rows(const uint8_t* values, const Layer2Row* rows, uint16_t count,
                                             uint16_t phase);
// To each of `count` (at least 1) rows of the FrameBuffer, at the row starts
// rows[0 .. count - 1] in increasing order, the layer-1 row
// values[layer1 column term of x] for the 320 columns, as 80 32-bit words
// (modulo 2^32 each word).
INTRO_TWIN_CALL void plasma_add_layer1_rows(const uint8_t* values, const uint16_t* rows, uint16_t count);

// For each of the `count` copied rows, the 80 words of the row at `from` to
// the row at `start`.
INTRO_TWIN_CALL void plasma_copy_rows(const Layer2Row* rows, uint16_t count);
}
