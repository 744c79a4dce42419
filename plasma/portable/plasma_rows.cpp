// The row loops in C++, for the host and the web: what dos/plasma_rows.S does
// on DOS. Each loop is unrolled whole, so that the column terms are constants.
#include "plasma_rows.h"

#include "plasma_columns.h"

using plasma_columns::column_terms;
using plasma_columns::entry_mask;
using plasma_columns::width;
using plasma_columns::words_per_row;

namespace {

void fill_layer2_row(FramePixels row, const uint8_t* values, uint16_t carry) {
    const uint8_t* carried = values + carry;
#pragma clang loop unroll(full)
    for (uint16_t x = 0; x < width; ++x) row[x] = ((x & 2) != 0 ? carried : values)[column_terms.layer2[x]];
}

}  // namespace

void plasma_fill_layer2_rows(const uint8_t* values, const Layer2Row* rows, uint16_t count, uint16_t phase) {
    for (uint16_t r = 0; r < count; ++r) {
        const uint16_t index = (rows[r].from + phase) & entry_mask;
        fill_layer2_row(FrameBuffer::pixels() + rows[r].start, values + index, rows[r].from >> 15);
    }
}

void plasma_add_layer1_rows(const uint8_t* values, const uint16_t* rows, uint16_t count) {
    alignas(4) static uint8_t layer1_row[width];
#pragma clang loop unroll(full)
    for (uint16_t x = 0; x < width; ++x) layer1_row[x] = values[column_terms.layer1[x]];
    const uint32_t* words = reinterpret_cast<const uint32_t*>(layer1_row);
    for (uint16_t r = 0; r < count; ++r) {
        const FrameWords row = reinterpret_cast<FrameWords>(FrameBuffer::pixels() + rows[r]);
#pragma clang loop unroll(full)
        for (uint16_t w = 0; w < words_per_row; ++w) row[w] += words[w];
    }
}

void plasma_copy_rows(const Layer2Row* rows, uint16_t count) {
    for (uint16_t r = 0; r < count; ++r) {
        const FrameWords destination = reinterpret_cast<FrameWords>(FrameBuffer::pixels() + rows[r].start);
        const FrameWords source = reinterpret_cast<FrameWords>(FrameBuffer::pixels() + rows[r].from);
#pragma clang loop unroll(full)
        for (uint16_t w = 0; w < words_per_row; ++w) destination[w] = source[w];
    }
}
