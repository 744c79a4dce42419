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
// a term are copied or added as 32-bit words. The two layer values of a
// pixel sum to at most 256, so a word's add carries from one pixel into the
// next only where both are 128 (the sine's crest), and those few carries
// are known for each phase: they are taken back after the adds.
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
uint8_t layer_values[2 * sine_table_size];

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

// The pixels where both layers are 128, for each phase p (both layers'
// phases are the same): the frame offsets crest_carries[crest_carry_start[p]
// .. crest_carry_start[p + 1] - 1], those whose carry reaches the next
// pixel of their word (the last pixel's leaves the word). A correct table
// makes a few in some phases.
constexpr uint16_t crest_carry_capacity = 400;
uint16_t crest_carry_start[layer1_phase_count + 1];
uint16_t crest_carries[crest_carry_capacity];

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
        layer_values[i] = value;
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
// layer 1's phases, to `visit(phase, group, x)`: the group's index at phase
// p is its term + p * 128, and term + column term + p * 128 = first + k (mod
// 2048) for the run's k-th index.
template <class Visit>
void for_each_layer1_crest(Visit visit) {
    for (uint8_t g = 0; g < layer1_group_count; ++g) {
        for (uint16_t x = 0; x < width; ++x) {
            // pair_term(x) rather than column_terms: the DOS build keeps no copy of the column terms.
            const uint16_t term = (layer1_group_term[g] + plasma_columns::pair_term(x)) & entry_mask;
            for (uint8_t r = 0; r < crest_run_count; ++r) {
                const uint16_t distance = (crest_runs[r].first - term) & entry_mask;
                for (uint16_t k = (phase_step_entries - distance) & (phase_step_entries - 1); k < crest_runs[r].length;
                     k += phase_step_entries) {
                    visit(static_cast<uint8_t>(((distance + k) & entry_mask) / phase_step_entries), g, x);
                }
            }
        }
    }
}

// Layer 2's value at column x of row y at phase p, as the row loop looks it
// up.
uint8_t layer2_value(uint8_t y, uint16_t x, uint8_t phase) {
    const uint16_t from = layer2_from(y);
    const uint16_t column_term =
        static_cast<uint16_t>(layer2_row_entries * 2 * x + plasma_columns::pair_term(x) / 2) & entry_mask;
    const uint16_t carry = (x & 2) != 0 ? from >> 15 : 0;
    return layer_values[((from + phase * phase_step_entries) & entry_mask) + column_term + carry];
}

// Each pixel where both layers are 128 and whose carry stays in its word,
// to `visit(phase, offset)`.
template <class Visit>
void for_each_crest_carry(Visit visit) {
    for_each_layer1_crest([&](uint8_t phase, uint8_t g, uint16_t x) {
        if (x % 4 == 3) return;
        for (uint8_t i = layer1_group_start[g]; i != layer1_group_start[g + 1]; ++i) {
            const uint16_t start = layer1_row_starts[i];
            if ((layer2_value(static_cast<uint8_t>(start / width), x, phase) & 0x80) != 0) {
                visit(phase, static_cast<uint16_t>(start + x));
            }
        }
    });
}

// A counting sort of the carries by phase: each phase's count, the phases'
// starts (none beyond the capacity), the carries placed.
void build_crest_carries() {
    for (uint16_t& start : crest_carry_start) start = 0;
    for_each_crest_carry([](uint8_t phase, uint16_t) { ++crest_carry_start[phase + 1]; });
    uint16_t next[layer1_phase_count];
    for (uint8_t p = 0; p < layer1_phase_count; ++p) {
        const uint16_t end = crest_carry_start[p] + crest_carry_start[p + 1];
        crest_carry_start[p + 1] = end < crest_carry_capacity ? end : crest_carry_capacity;
        next[p] = crest_carry_start[p];
    }
    for_each_crest_carry([&next](uint8_t phase, uint16_t offset) {
        if (next[phase] != crest_carry_start[phase + 1]) crest_carries[next[phase]++] = offset;
    });
}

}  // namespace

void plasma_reset() {
    layer1_phase = 0;
    layer2_phase = 0;
    build_value_tables();
    build_row_groups();
    build_crest_carries();
}

void plasma_advance() {
    layer1_phase += phase_step_per_frame;
    layer2_phase += phase_step_per_frame;
}

void plasma_draw() {
    const FramePixels frame = FrameBuffer::pixels();
    const uint16_t phase1 = static_cast<uint16_t>(layer1_phase >> entry_shift);
    const uint16_t phase2 = static_cast<uint16_t>(layer2_phase >> entry_shift);

    plasma_fill_layer2_rows(layer_values, layer2_rows, layer2_drawn_count, phase2);
    plasma_copy_rows(layer2_rows + layer2_drawn_count, height - layer2_drawn_count);

    for (uint8_t g = 0; g < layer1_group_count; ++g) {
        const uint16_t index = (layer1_group_term[g] + phase1) & entry_mask;
        const uint8_t first = layer1_group_start[g];
        plasma_add_layer1_rows(layer_values + index, layer1_row_starts + first, layer1_group_start[g + 1] - first);
    }
    // The carries out of pixels where both layers are 128 taken back from
    // their words.
    const uint8_t phase = static_cast<uint8_t>(phase1 / phase_step_entries);
    for (uint16_t k = crest_carry_start[phase]; k != crest_carry_start[phase + 1]; ++k) {
        const uint16_t offset = crest_carries[k];
        const FrameWords word = reinterpret_cast<FrameWords>(frame + static_cast<uint16_t>(offset & ~3u));
        *word -= uint32_t{1} << (8 * ((offset & 3) + 1));
    }
}
