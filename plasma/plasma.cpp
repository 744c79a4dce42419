#include "plasma.h"

#include <stdint.h>

#include "frame_buffer.h"
#include "plasma_columns.h"
#include "plasma_rows.h"
#include "sine_table.h"

// A pixel is L1(y, x) + L2(y, x) modulo 256, where each layer's value is the
// entry's high byte plus 40h (0..128) at an entry index that is a row term
// plus a column term. The column terms are the same in every row and frame,
// so they are constants here; a row term is a few bits of the row's entry,
// and the 200 rows have only 63 distinct layer-1 terms and 126 layer-2 ones.
// Each distinct row is therefore looked up once a frame, and rows that share
// a term are copied or added as 32-bit words.
//
// Layer 1: the row's entry (16 entries a row) gives the index offset
// (entry mod 2^16) >> 3, the column x adds x (x - 1) / 2.
// Layer 2: the row's entry (8 entries a row) gives u = entry mod 2^13 in
// quarter entries; the column x adds 16 x + x (x - 1) / 4 entries, and the
// quarters carry into the index only where x (x - 1) / 2 is odd (x mod 4 of
// 2 or 3) and bit 1 of u is set. Layer 2 reads a quarter turn ahead.

namespace {

using plasma_columns::column_terms;
using plasma_columns::entry_mask;
using plasma_columns::layer2_row_entries;
using plasma_columns::width;
using plasma_columns::words_per_row;

constexpr Phase phase_step_per_frame = 0x10000000;  // 1/16 turn
constexpr uint8_t entry_shift = 21;                 // a Phase's top 11 bits index the SineTable
constexpr uint16_t quarter_turn_entries = sine_table_size / 4;
constexpr uint16_t layer1_row_entries = 16;
constexpr uint16_t height = FrameBuffer::height;

Phase layer1_phase;
Phase layer2_phase;

// The layer value of every index, twice over, so that a row term plus a
// column term (each below 2048, plus a carried quarter) needs no wrap.
// Layer 1's copy keeps only bits 0..6: 128 becomes 0, and the sum of the
// two layers then never carries out of a byte, so four pixels add as one
// 32-bit word. The pixels where layer 1 is 128 get bit 7 back afterwards.
uint8_t layer1_values[2 * sine_table_size];
uint8_t layer2_values[2 * sine_table_size];

// Indexes whose layer value is 128 (the sine's crest); a correct table has
// five, 510..514.
// They are kept as runs of consecutive indexes, the correct table's one run
// 510..514, so that a row index meets each run in one range of columns.
struct CrestRun {
    uint16_t first;
    uint16_t length;
};
constexpr uint8_t crest_capacity = 16;
CrestRun crest_runs[crest_capacity];
uint8_t crest_run_count;

// The columns in the order of their layer-1 column term: the columns of
// term t are columns_by_term[first_column_of_term[t] ..
// first_column_of_term[t + 1] - 1], so that the columns where a row index
// meets a crest are found without a search.
uint16_t columns_by_term[width];
uint16_t first_column_of_term[sine_table_size + 1];

// Layer-1 rows grouped by their term: group g holds the rows
// layer1_rows[layer1_group_start[g] .. layer1_group_start[g + 1] - 1].
uint8_t layer1_group_count;
uint16_t layer1_group_term[height];
uint8_t layer1_group_start[height + 1];
uint8_t layer1_rows[height];

// Layer 2: each row's term, and the first row that has the same term (that
// row is drawn, the others copy it).
uint16_t layer2_row_term[height];
uint8_t layer2_first_row[height];

// One layer-1 row of the current group, 32-bit aligned for the word adds.
alignas(4) uint8_t layer1_row[width];
uint16_t crest_columns[width];

uint8_t layer_value(uint16_t index) { return static_cast<uint8_t>((sine_table[index & entry_mask] >> 8) + 64); }

uint16_t layer1_term(uint8_t y) {
    return static_cast<uint16_t>(static_cast<uint16_t>(sine_table[(y * layer1_row_entries) & entry_mask]) >> 3) &
           entry_mask;
}

// u with bit 0 cleared: bit 0 never reaches the index.
uint16_t layer2_term(uint8_t y) {
    return static_cast<uint16_t>(sine_table[(y * layer2_row_entries) & entry_mask]) & 0x1FFE;
}

void build_value_tables() {
    crest_run_count = 0;
    for (uint16_t i = 0; i < 2 * sine_table_size; ++i) {
        const uint8_t value = layer_value(i);
        layer2_values[i] = value;
        layer1_values[i] = value & 0x7F;
        if ((value & 0x80) == 0 || i >= sine_table_size) continue;
        CrestRun* last = crest_run_count == 0 ? nullptr : &crest_runs[crest_run_count - 1];
        if (last != nullptr && last->first + last->length == i) {
            ++last->length;
        } else if (crest_run_count < crest_capacity) {
            crest_runs[crest_run_count++] = {i, 1};
        }
    }
    // A counting sort: each term's count, the runs' starts, the columns
    // placed (each start moves on to its run's end), the starts back.
    for (uint16_t& first : first_column_of_term) first = 0;
    for (uint16_t x = 0; x < width; ++x) ++first_column_of_term[column_terms.layer1[x] + 1];
    for (uint16_t t = 0; t < sine_table_size; ++t) first_column_of_term[t + 1] += first_column_of_term[t];
    for (uint16_t x = 0; x < width; ++x) columns_by_term[first_column_of_term[column_terms.layer1[x]]++] = x;
    for (uint16_t t = sine_table_size; t != 0; --t) first_column_of_term[t] = first_column_of_term[t - 1];
    first_column_of_term[0] = 0;
}

void build_row_groups() {
    layer1_group_count = 0;
    uint8_t filled = 0;
    for (uint8_t y = 0; y < height; ++y) {
        const uint16_t term = layer1_term(y);
        bool seen = false;
        for (uint8_t g = 0; g < layer1_group_count; ++g) seen = seen || layer1_group_term[g] == term;
        if (seen) continue;
        layer1_group_term[layer1_group_count] = term;
        layer1_group_start[layer1_group_count] = filled;
        ++layer1_group_count;
        for (uint8_t row = y; row < height; ++row) {
            if (layer1_term(row) == term) layer1_rows[filled++] = row;
        }
    }
    layer1_group_start[layer1_group_count] = filled;

    for (uint8_t y = 0; y < height; ++y) {
        layer2_row_term[y] = layer2_term(y);
        uint8_t first = 0;
        while (layer2_row_term[first] != layer2_row_term[y]) ++first;
        layer2_first_row[y] = first;
    }
}

void draw_layer2_row(FramePixels row, uint16_t term, uint16_t phase_entries) {
    const uint8_t* values = layer2_values + (((term >> 2) + phase_entries + quarter_turn_entries) & entry_mask);
    plasma_fill_layer2_row(row, values, (term >> 1) & 1);
}

uint16_t copy_columns(uint16_t count, uint16_t first_term, uint16_t end_term) {
    for (uint16_t k = first_column_of_term[first_term]; k != first_column_of_term[end_term]; ++k) {
        crest_columns[count++] = columns_by_term[k];
    }
    return count;
}

// The columns where layer 1 is 128 for a row index, into crest_columns: a
// run's terms are one range, or two where they wrap past the last entry.
uint16_t find_crest_columns(uint16_t index) {
    uint16_t count = 0;
    for (uint8_t r = 0; r < crest_run_count; ++r) {
        const uint16_t first_term = (crest_runs[r].first - index) & entry_mask;
        const uint16_t end_term = first_term + crest_runs[r].length;
        if (end_term <= sine_table_size) {
            count = copy_columns(count, first_term, end_term);
        } else {
            count = copy_columns(count, first_term, sine_table_size);
            count = copy_columns(count, 0, end_term - sine_table_size);
        }
    }
    return count;
}

}  // namespace

void plasma_reset() {
    layer1_phase = 0;
    layer2_phase = 0;
    build_value_tables();
    build_row_groups();
}

void plasma_advance() {
    layer1_phase += phase_step_per_frame;
    layer2_phase += phase_step_per_frame;
}

void plasma_draw() {
    const FramePixels frame = FrameBuffer::pixels();
    const uint16_t phase1 = static_cast<uint16_t>(layer1_phase >> entry_shift);
    const uint16_t phase2 = static_cast<uint16_t>(layer2_phase >> entry_shift);

    for (uint8_t y = 0; y < height; ++y) {
        if (layer2_first_row[y] == y) draw_layer2_row(frame + y * width, layer2_row_term[y], phase2);
    }
    const FrameWords words = reinterpret_cast<FrameWords>(frame);
    for (uint8_t y = 0; y < height; ++y) {
        const uint8_t first = layer2_first_row[y];
        if (first != y) plasma_copy_row(words + y * words_per_row, words + first * words_per_row);
    }

    for (uint8_t g = 0; g < layer1_group_count; ++g) {
        const uint16_t index = (layer1_group_term[g] + phase1) & entry_mask;
        plasma_fill_layer1_row(layer1_values + index, layer1_row);
        const uint16_t crests = find_crest_columns(index);
        for (uint8_t i = layer1_group_start[g]; i < layer1_group_start[g + 1]; ++i) {
            const uint16_t row_start = layer1_rows[i] * width;
            plasma_add_layer1_row(words + row_start / 4, layer1_row);
            for (uint16_t c = 0; c < crests; ++c) frame[static_cast<uint16_t>(row_start + crest_columns[c])] ^= 0x80;
        }
    }
}
