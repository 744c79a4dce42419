#include "logo.h"

#include "asset_image.h"
#include "frame_buffer.h"
#include "frame_clear.h"
#include "logo_blocks.h"

namespace {

Phase phase;

// Turns a SineTable entry into a displacement of -8..+8 rows.
constexpr uint8_t wave_shift = 11;

// SineTable entries from one block column to the next one right: the
// column step, taken backwards.
constexpr uint16_t entries_per_column = logo_column_step >> 21;
constexpr uint16_t entry_mask = sine_table_size - 1;

int8_t displacement_at(uint16_t entry) { return static_cast<int8_t>(sine_table[entry & entry_mask] >> wave_shift); }

// For each entry, how many columns in a row, from a column at that entry
// rightwards, have its displacement (at most 255): where the runs of the
// wave end, for any phase. Filled once by logo_reset.
uint8_t run_length_from[sine_table_size];

void find_run_lengths() {
    for (uint16_t entry = 0; entry < sine_table_size; ++entry) {
        const int8_t displacement = displacement_at(entry);
        uint8_t length = 1;
        while (length < 255 && displacement_at(entry - length * entries_per_column) == displacement) ++length;
        run_length_from[entry] = length;
    }
}

// The wave has 16 phases (one a frame) and each draws the same blocks every
// time, so each phase's list of blocks is made once, by logo_reset.
constexpr uint8_t phase_count = 16;
constexpr uint8_t phase_shift = 28;
// The most blocks any phase of the wave needs (132), with room to spare.
constexpr uint16_t phase_block_capacity = 136;
LogoBlock phase_blocks[phase_count][phase_block_capacity];
uint16_t phase_block_counts[phase_count];

struct BlockList {
    LogoBlock* blocks;
    uint16_t count;

    void add(uint16_t source, uint16_t destination, uint16_t width) {
        if (count < phase_block_capacity) blocks[count++] = {source, destination, width};
    }
};

// `count` neighbouring columns of one displacement: 4-column blocks, the
// last one overlapping the one before where count is no multiple of 4;
// 2-column blocks for 2 or 3 columns, and a 1-column block for one.
void add_run(BlockList& list, uint16_t count, uint16_t source, uint16_t destination) {
    if (count >= 4) {
        for (uint16_t c = 0; c + 4 <= count; c += 4) list.add(source + c, destination + c, 4);
        if (count % 4 != 0) list.add(source + count - 4, destination + count - 4, 4);
    } else if (count >= 2) {
        list.add(source, destination, 2);
        if (count == 3) list.add(source + 1, destination + 1, 2);
    } else {
        list.add(source, destination, 1);
    }
}

// The blocks of one phase, their destinations relative to the top row.
void make_phase_blocks(uint8_t phase_index) {
    // The rightmost column has the frame's phase, each column to its left
    // one column step more. The wave moves whole columns, so neighbouring
    // columns of one displacement copy as blocks. Where the wave makes
    // writes overlap, the smaller block row must win: that write is always
    // in a column further right with a larger displacement, so copying the
    // runs left to right keeps it last.
    BlockList list{phase_blocks[phase_index], 0};
    const Phase phase_at_right = static_cast<Phase>(phase_index) << phase_shift;
    uint16_t entry = static_cast<uint16_t>((phase_at_right >> 21) + (logo_block_columns - 1) * entries_per_column);
    uint16_t k = 1;
    while (k <= logo_block_columns) {
        entry &= entry_mask;
        const uint16_t columns_left = logo_block_columns + 1 - k;
        const uint16_t length = run_length_from[entry] < columns_left ? run_length_from[entry] : columns_left;
        const uint16_t source = (logo_source_row_base + 1) * FrameBuffer::width + logo_source_column_base + k;
        const uint16_t destination = static_cast<uint16_t>((1 + displacement_at(entry)) * FrameBuffer::width + k);
        add_run(list, length, source, destination);
        k += length;
        entry -= length * entries_per_column;
    }
    phase_block_counts[phase_index] = list.count;
}

// The logo over a frame whose band is clear.
void draw_logo(uint16_t top_row) {
    const uint8_t phase_index = static_cast<uint8_t>(phase >> phase_shift);
    logo_copy_blocks(phase_blocks[phase_index], phase_block_counts[phase_index],
                     static_cast<uint16_t>(top_row * FrameBuffer::width));
}

}  // namespace

void logo_reset() {
    phase = 0;
    find_run_lengths();
    for (uint8_t p = 0; p < phase_count; ++p) make_phase_blocks(p);
}

void logo_advance() { phase += logo_frame_step; }

void logo_draw(uint16_t top_row) {
    clear_frame();
    draw_logo(top_row);
}

void logo_draw_over_band(uint16_t top_row) {
    clear_frame_rows(logo_band_top_row(top_row), logo_band_rows);
    draw_logo(top_row);
}

Phase logo_phase() { return phase; }
