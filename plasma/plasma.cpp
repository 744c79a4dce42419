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

// The columns by their layer-1 column term in buckets of eight terms: the
// columns whose term t has t / 8 == b are columns_by_term[first_column_of_bucket[b] ..
// first_column_of_bucket[b + 1] - 1], so that the columns where a row index
// meets a crest are found without a search.
constexpr uint8_t terms_per_bucket_shift = 3;
constexpr uint16_t term_buckets = sine_table_size >> terms_per_bucket_shift;
uint16_t columns_by_term[width];
uint16_t first_column_of_bucket[term_buckets + 1];

// Layer-1 rows grouped by their term: group g holds the rows
// layer1_row_starts[layer1_group_start[g] .. layer1_group_start[g + 1] - 1]
// (each row's offset in the FrameBuffer, in increasing order).
uint8_t layer1_group_count;
uint16_t layer1_group_term[height];
uint8_t layer1_group_start[height + 1];
uint16_t layer1_row_starts[height];

// Layer 2's rows in drawing order: the first layer2_drawn_count are drawn
// (from: their first entry, a quarter turn ahead, and their carry); each of
// the others has the term of a row above it and is copied from the first
// such row.
uint8_t layer2_drawn_count;
Layer2Row layer2_rows[height];

uint16_t crest_columns[width];

uint16_t bucket_of(uint16_t term) { return term >> terms_per_bucket_shift; }

uint8_t layer_value(uint16_t index) { return static_cast<uint8_t>((sine_table[index & entry_mask] >> 8) + 64); }

uint16_t layer1_term(uint8_t y) {
    return static_cast<uint16_t>(static_cast<uint16_t>(sine_table[(y * layer1_row_entries) & entry_mask]) >> 3) &
           entry_mask;
}

// u with bit 0 cleared: bit 0 never reaches the index.
uint16_t layer2_term(uint8_t y) {
    return static_cast<uint16_t>(sine_table[(y * layer2_row_entries) & entry_mask]) & 0x1FFE;
}

// Where a drawn layer-2 row comes from: its first entry, a quarter turn
// ahead, and its carry (bit 1 of its term) in bit 15.
uint16_t layer2_from(uint8_t y) {
    const uint16_t term = layer2_term(y);
    return static_cast<uint16_t>((((term >> 2) + quarter_turn_entries) & entry_mask) | ((term & 2) << 14));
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
    // A counting sort: each bucket's count, the buckets' starts, the columns
    // placed (each start moves on to its bucket's end), the starts back.
    for (uint16_t& first : first_column_of_bucket) first = 0;
    for (uint16_t x = 0; x < width; ++x) ++first_column_of_bucket[bucket_of(column_terms.layer1[x]) + 1];
    for (uint16_t b = 0; b < term_buckets; ++b) first_column_of_bucket[b + 1] += first_column_of_bucket[b];
    for (uint16_t x = 0; x < width; ++x) columns_by_term[first_column_of_bucket[bucket_of(column_terms.layer1[x])]++] = x;
    for (uint16_t b = term_buckets; b != 0; --b) first_column_of_bucket[b] = first_column_of_bucket[b - 1];
    first_column_of_bucket[0] = 0;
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
            if (layer1_term(row) == term) layer1_row_starts[filled++] = row * width;
        }
    }
    layer1_group_start[layer1_group_count] = filled;

    layer2_drawn_count = 0;
    for (uint8_t y = 0; y < height; ++y) {
        uint8_t first = 0;
        while (layer2_term(first) != layer2_term(y)) ++first;
        if (first == y) layer2_rows[layer2_drawn_count++] = {static_cast<uint16_t>(y * width), layer2_from(y)};
    }
    uint8_t copied = layer2_drawn_count;
    for (uint8_t y = 0; y < height; ++y) {
        uint8_t first = 0;
        while (layer2_term(first) != layer2_term(y)) ++first;
        if (first != y) {
            layer2_rows[copied++] = {static_cast<uint16_t>(y * width), static_cast<uint16_t>(first * width)};
        }
    }
}

// The columns whose layer-1 term is in first_term .. end_term - 1, after the
// `count` already in crest_columns.
uint16_t copy_columns(uint16_t count, uint16_t first_term, uint16_t end_term) {
    const uint16_t end = first_column_of_bucket[bucket_of(end_term - 1) + 1];
    for (uint16_t k = first_column_of_bucket[bucket_of(first_term)]; k != end; ++k) {
        const uint16_t column = columns_by_term[k];
        const uint16_t term = column_terms.layer1[column];
        if (term >= first_term && term < end_term) crest_columns[count++] = column;
    }
    return count;
}

// The columns where layer 1 is 128 for a row index, into crest_columns: a
// run's terms are one range, or two where they wrap past the last entry.
uint16_t find_crest_columns(uint16_t index) {
    uint16_t count = 0;
    for (uint8_t r = 0; r < crest_run_count; ++r) {
        uint16_t first_term = (crest_runs[r].first - index) & entry_mask;
        uint16_t length = crest_runs[r].length;
        while (length != 0) {
            const uint16_t to_end = sine_table_size - first_term;
            const uint16_t part = length < to_end ? length : to_end;
            count = copy_columns(count, first_term, first_term + part);
            first_term = 0;
            length -= part;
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

    plasma_fill_layer2_rows(layer2_values, layer2_rows, layer2_drawn_count, phase2);
    plasma_copy_rows(layer2_rows + layer2_drawn_count, height - layer2_drawn_count);

    for (uint8_t g = 0; g < layer1_group_count; ++g) {
        const uint16_t index = (layer1_group_term[g] + phase1) & entry_mask;
        const uint16_t crests = find_crest_columns(index);
        const uint8_t first = layer1_group_start[g];
        plasma_add_layer1_rows(layer1_values + index, layer1_row_starts + first, layer1_group_start[g + 1] - first);
        if (crests == 0) continue;
        for (uint8_t i = first; i < layer1_group_start[g + 1]; ++i) {
            const uint16_t row_start = layer1_row_starts[i];
            for (uint16_t c = 0; c < crests; ++c) frame[static_cast<uint16_t>(row_start + crest_columns[c])] ^= 0x80;
        }
    }
}
