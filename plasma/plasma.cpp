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

using plasma_columns::entry_mask;
using plasma_columns::layer2_row_entries;
using plasma_columns::width;

constexpr Phase phase_step_per_frame = 0x10000000;  // 1/16 turn
constexpr uint8_t entry_shift = 21;                 // a Phase's top 11 bits index the SineTable
constexpr uint16_t quarter_turn_entries = sine_table_size / 4;
constexpr uint16_t layer1_row_entries = 16;
// Each frame moves both layers on by whole entries, so layer 1 takes 16
// phases, each an index offset that is a multiple of 128 entries.
constexpr uint16_t phase_step_entries = phase_step_per_frame >> entry_shift;
static_assert(phase_step_per_frame % (Phase{1} << entry_shift) == 0 && sine_table_size % phase_step_entries == 0);
constexpr uint8_t layer1_phase_count = sine_table_size / phase_step_entries;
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

// Layer-1 rows grouped by their term: group g holds the rows
// layer1_row_starts[layer1_group_start[g] .. layer1_group_start[g + 1] - 1]
// (each row's offset in the FrameBuffer, in increasing order).
uint8_t layer1_group_count;
uint16_t layer1_group_term[height];
uint8_t layer1_group_start[height + 1];
uint16_t layer1_row_starts[height];

// The pixels where layer 1 is 128, for each of its phases p: the hits
// crest_hits[crest_hit_start[p] .. crest_hit_start[p + 1] - 1], each a
// column (bits 0..8) of every row of a group (bits 9..15). Row entries
// repeat every 128 rows, so there are at most 128 groups. A correct table
// makes 765 hits over the 16 phases, at most 58 in one.
constexpr uint8_t crest_hit_group_shift = 9;
static_assert(width <= 1u << crest_hit_group_shift);
static_assert(sine_table_size / layer1_row_entries <= 1u << (16 - crest_hit_group_shift));
constexpr uint16_t crest_hit_capacity = 800;
uint16_t crest_hit_start[layer1_phase_count + 1];
uint16_t crest_hits[crest_hit_capacity];

// Layer 2's rows in drawing order: the first layer2_drawn_count are drawn
// (from: their first entry, a quarter turn ahead, and their carry); each of
// the others has the term of a row above it and is copied from the first
// such row.
uint8_t layer2_drawn_count;
Layer2Row layer2_rows[height];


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

// Each crest index of each run that a group's column term meets at one of
// layer 1's phases, to `visit(phase, hit)`: the group's index at phase p is
// its term + p * 128, and term + column term + p * 128 = first + k (mod
// 2048) for the run's k-th index.
template <class Visit>
void for_each_crest_hit(Visit visit) {
    for (uint8_t g = 0; g < layer1_group_count; ++g) {
        for (uint16_t x = 0; x < width; ++x) {
            // pair_term(x) rather than column_terms: the DOS build keeps no copy of the column terms.
            const uint16_t term = (layer1_group_term[g] + plasma_columns::pair_term(x)) & entry_mask;
            const uint16_t hit = static_cast<uint16_t>(g << crest_hit_group_shift | x);
            for (uint8_t r = 0; r < crest_run_count; ++r) {
                const uint16_t distance = (crest_runs[r].first - term) & entry_mask;
                for (uint16_t k = (phase_step_entries - distance) & (phase_step_entries - 1);
                     k < crest_runs[r].length; k += phase_step_entries) {
                    visit(static_cast<uint8_t>(((distance + k) & entry_mask) / phase_step_entries), hit);
                }
            }
        }
    }
}

// A counting sort of the hits by phase: each phase's count, the phases'
// starts (none beyond the capacity), the hits placed.
void build_crest_hits() {
    for (uint16_t& start : crest_hit_start) start = 0;
    for_each_crest_hit([](uint8_t phase, uint16_t) { ++crest_hit_start[phase + 1]; });
    uint16_t next[layer1_phase_count];
    for (uint8_t p = 0; p < layer1_phase_count; ++p) {
        const uint16_t end = crest_hit_start[p] + crest_hit_start[p + 1];
        crest_hit_start[p + 1] = end < crest_hit_capacity ? end : crest_hit_capacity;
        next[p] = crest_hit_start[p];
    }
    for_each_crest_hit([&next](uint8_t phase, uint16_t hit) {
        if (next[phase] != crest_hit_start[phase + 1]) crest_hits[next[phase]++] = hit;
    });
}

}  // namespace

void plasma_reset() {
    layer1_phase = 0;
    layer2_phase = 0;
    build_value_tables();
    build_row_groups();
    build_crest_hits();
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
        const uint8_t first = layer1_group_start[g];
        plasma_add_layer1_rows(layer1_values + index, layer1_row_starts + first, layer1_group_start[g + 1] - first);
    }
    // Bit 7 back where layer 1 is 128, once every row has its layer-1 add.
    const uint8_t phase = static_cast<uint8_t>(phase1 / phase_step_entries);
    for (uint16_t k = crest_hit_start[phase]; k != crest_hit_start[phase + 1]; ++k) {
        const uint16_t column = crest_hits[k] & ((1u << crest_hit_group_shift) - 1);
        const uint8_t g = static_cast<uint8_t>(crest_hits[k] >> crest_hit_group_shift);
        for (uint8_t i = layer1_group_start[g]; i != layer1_group_start[g + 1]; ++i) {
            frame[static_cast<uint16_t>(layer1_row_starts[i] + column)] ^= 0x80;
        }
    }
}
