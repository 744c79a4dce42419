// The row loops in C++, for the host and the web: what dos/plasma_rows.S does
// on DOS. Each loop is unrolled whole, so that the column terms are constants.
#include "plasma_rows.h"

#include "plasma_columns.h"

using plasma_columns::column_terms;
using plasma_columns::width;
using plasma_columns::words_per_row;

void plasma_fill_layer2_row(FramePixels row, const uint8_t* values, uint16_t carry) {
    const uint8_t* carried = values + carry;
#pragma clang loop unroll(full)
    for (uint16_t x = 0; x < width; ++x) row[x] = ((x & 2) != 0 ? carried : values)[column_terms.layer2[x]];
}

void plasma_fill_layer1_row(const uint8_t* values, uint8_t* row) {
#pragma clang loop unroll(full)
    for (uint16_t x = 0; x < width; ++x) row[x] = values[column_terms.layer1[x]];
}

void plasma_add_layer1_row(FrameWords row, const uint8_t* values) {
    const uint32_t* words = reinterpret_cast<const uint32_t*>(values);
#pragma clang loop unroll(full)
    for (uint16_t w = 0; w < words_per_row; ++w) row[w] += words[w];
}

void plasma_copy_row(FrameWords destination, FrameWords source) {
#pragma clang loop unroll(full)
    for (uint16_t w = 0; w < words_per_row; ++w) destination[w] = source[w];
}
