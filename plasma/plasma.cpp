#include "plasma.h"

#include <stdint.h>

#include "frame_buffer.h"
#include "sine_table.h"

namespace {

constexpr Phase phase_step_per_frame = 0x10000000;  // 1/16 turn
// Layer 2 reads its entries a quarter turn ahead, as a cosine.
constexpr Phase quarter_turn = 0x40000000;

// Layer 1: the row phase steps 16 entries a row, the row's entry becomes a
// phase offset by << 18, and the column step grows by one entry a pixel.
constexpr Phase layer1_row_step = 0x2000000;
constexpr uint8_t layer1_row_shift = 18;
constexpr Phase layer1_first_column_step = 0;
constexpr Phase layer1_column_step_growth = 0x200000;

// Layer 2: 8 entries a row, << 19, and a column step that starts at 16
// entries and grows by half an entry a pixel.
constexpr Phase layer2_row_step = 0x1000000;
constexpr uint8_t layer2_row_shift = 19;
constexpr Phase layer2_first_column_step = 0x2000000;
constexpr Phase layer2_column_step_growth = 0x100000;

Phase layer1_phase;
Phase layer2_phase;

// floor(entry / 256) + 64: the entry's high byte plus 40h, 0..128.
inline uint8_t layer_value(int16_t entry) { return static_cast<uint8_t>((entry >> 8) + 64); }

// The row's entry scaled into a phase; the sign bits above bit 31 fall away.
inline Phase row_offset(Phase row_phase, uint8_t shift) {
    return static_cast<Phase>(static_cast<uint16_t>(sine_of(row_phase))) << shift;
}

// The square-law phase along a row comes from a column step that grows by a
// constant, so the pixel loops only add and look up. Four pixels a pass: on
// a 386 the loop's taken jump costs as much as a pixel's additions.
static_assert(FrameBuffer::width % 4 == 0);

void draw_layer1() {
    const FramePixels frame = FrameBuffer::pixels();
    uint16_t cursor = 0;
    Phase row_phase = 0;
    for (uint8_t row = 0; row < FrameBuffer::height; ++row) {
        Phase column_phase = row_offset(row_phase, layer1_row_shift) + layer1_phase;
        row_phase += layer1_row_step;
        Phase column_step = layer1_first_column_step;
#pragma clang loop unroll_count(4)
        for (uint16_t column = 0; column < FrameBuffer::width; ++column) {
            frame[cursor] = layer_value(sine_of(column_phase));
            ++cursor;
            column_phase += column_step;
            column_step += layer1_column_step_growth;
        }
    }
}

void draw_layer2() {
    const FramePixels frame = FrameBuffer::pixels();
    uint16_t cursor = 0;
    Phase row_phase = 0;
    for (uint8_t row = 0; row < FrameBuffer::height; ++row) {
        // Adding the quarter turn to the phase moves its top 11 bits on by
        // 512 entries modulo 2048, for the whole row at once.
        Phase column_phase = row_offset(row_phase, layer2_row_shift) + layer2_phase + quarter_turn;
        row_phase += layer2_row_step;
        Phase column_step = layer2_first_column_step;
#pragma clang loop unroll_count(4)
        for (uint16_t column = 0; column < FrameBuffer::width; ++column) {
            frame[cursor] = static_cast<uint8_t>(frame[cursor] + layer_value(sine_of(column_phase)));
            ++cursor;
            column_phase += column_step;
            column_step += layer2_column_step_growth;
        }
    }
}

}  // namespace

void plasma_reset() {
    layer1_phase = 0;
    layer2_phase = 0;
}

void plasma_advance() {
    layer1_phase += phase_step_per_frame;
    layer2_phase += phase_step_per_frame;
}

void plasma_draw() {
    draw_layer1();
    draw_layer2();
}
