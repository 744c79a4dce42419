// The plasma's column terms: what column x adds to a row's entry index in
// each layer. They are the same in every row and frame, so they are known at
// compile time, and the unrolled row loops carry them as displacements.
#pragma once

#include <stdint.h>

#include "frame_buffer.h"
#include "plasma_rows_layout.h"
#include "sine_table.h"

namespace plasma_columns {

constexpr uint16_t width = FrameBuffer::width;
constexpr uint16_t words_per_row = width / 4;
static_assert(width % 4 == 0);
constexpr uint16_t entry_mask = PLASMA_ENTRY_MASK;
static_assert(entry_mask == sine_table_size - 1,
              "dos/plasma_rows.S masks an entry index by PLASMA_ENTRY_MASK (plasma_rows_layout.h): a turn of the "
              "value tables is the sine table's size");
constexpr uint16_t layer2_row_entries = PLASMA_LAYER2_ROW_ENTRIES;

constexpr uint16_t pair_term(uint16_t x) { return static_cast<uint16_t>(x * (x - 1u) / 2u); }

struct ColumnTerms {
    uint16_t layer1[width];  // x (x - 1) / 2
    uint16_t layer2[width];  // 16 x + x (x - 1) / 4
};

constexpr ColumnTerms make_column_terms() {
    ColumnTerms terms{};
    for (uint16_t x = 0; x < width; ++x) {
        terms.layer1[x] = pair_term(x) & entry_mask;
        terms.layer2[x] = static_cast<uint16_t>(layer2_row_entries * 2 * x + pair_term(x) / 2) & entry_mask;
    }
    return terms;
}
constexpr ColumnTerms column_terms = make_column_terms();

}  // namespace plasma_columns
