// The machine's numbers, each written here once: the mode 13h screen that the
// frame buffer mirrors, the asset block (a picture, then a palette), and the
// two regions of the picture that the runtime reads, the glyph atlas and the
// logo banner. The runtime, both platform layers, the tools and the tests all
// take them from here. Freestanding: the DOS build includes it too, and its
// assembly and linker script see only the macros.
#pragma once

// The numbers that the DOS build's assembly and linker script read too, as
// macros: the frame's width, height and bytes, the bytes of the asset block
// (FD00h: one DOS read or write), the glyphs and the banner's rows.
#define INTRO_FRAME_WIDTH 320
#define INTRO_FRAME_HEIGHT 200
#define INTRO_FRAME_SIZE (INTRO_FRAME_WIDTH * INTRO_FRAME_HEIGHT)
#define INTRO_ASSET_BLOCK_SIZE 64768
#define INTRO_GLYPH_COUNT 40
#define INTRO_BANNER_HEIGHT 50

#if !defined(__ASSEMBLER__)
#include <stdint.h>

// The screen: 320x200 palette indices, row-major, pixel (x, y) at y * 320 + x.
constexpr uint16_t frame_width = INTRO_FRAME_WIDTH;
constexpr uint16_t frame_height = INTRO_FRAME_HEIGHT;
constexpr uint16_t frame_size = INTRO_FRAME_SIZE;

// The asset block: a picture in frame layout, then 256 palette entries of
// red, green and blue, each a 6-bit DAC value.
constexpr uint16_t picture_width = frame_width;
constexpr uint16_t picture_height = frame_height;
constexpr uint16_t picture_size = frame_size;
constexpr uint16_t palette_offset = picture_size;
constexpr uint16_t palette_entries = 256;
constexpr uint16_t palette_size = 3 * palette_entries;
constexpr uint8_t dac_value_mask = 0x3F;
constexpr uint16_t asset_block_size = INTRO_ASSET_BLOCK_SIZE;
static_assert(picture_size + palette_size == asset_block_size);

// The glyph atlas: cells of 14 x 17 pixels, 8 to a row of cells from the
// picture's top-left corner; a character's glyph is the cell at its position
// in the character set. Atlas pixels of glyph_colour are the glyph.
constexpr uint16_t glyph_cell_width = 14;
constexpr uint16_t glyph_cell_height = 17;
constexpr uint16_t glyph_cells_per_row = 8;
constexpr uint16_t glyph_count = INTRO_GLYPH_COUNT;
inline constexpr char character_set[] = "abcdefghijklmnopqrstuvwxyz 0123456789+.-";
static_assert(sizeof(character_set) - 1 == glyph_count);
constexpr uint8_t glyph_colour = 255;

constexpr uint16_t glyph_cell_left(uint16_t index) {
    return static_cast<uint16_t>(glyph_cell_width * (index % glyph_cells_per_row));
}
constexpr uint16_t glyph_cell_top(uint16_t index) {
    return static_cast<uint16_t>(glyph_cell_height * (index / glyph_cells_per_row));
}

// The logo banner: picture columns banner_left.. and rows banner_top.. .
constexpr uint16_t banner_left = 11;
constexpr uint16_t banner_top = 137;
constexpr uint16_t banner_width = 295;
constexpr uint16_t banner_height = INTRO_BANNER_HEIGHT;

// The mode, ports and vector of the program frame and the keyboard service:
// what the runtime drives and every platform layer answers.
constexpr uint8_t graphics_mode_13h = 0x13;
constexpr uint8_t text_mode_03h = 0x03;          // what DOS runs a program in
constexpr uint8_t keep_video_memory_bit = 0x80;  // of a mode number: the mode set leaves video memory as it is
constexpr uint16_t input_status_port = 0x3DA;
constexpr uint8_t vertical_retrace_bit = 0x08;
constexpr uint8_t keyboard_vector = 9;
constexpr uint16_t keyboard_data_port = 0x60;
constexpr uint16_t keyboard_control_port = 0x61;
constexpr uint8_t keyboard_acknowledge_bit = 0x80;
constexpr uint16_t interrupt_controller_port = 0x20;
constexpr uint8_t end_of_interrupt = 0x20;

// The DOS and video BIOS services that the DOS layer calls and the emulated
// PC answers: the interrupt, and the function number in AH (a sub-function
// in AL).
constexpr uint8_t dos_interrupt = 0x21;
namespace dos_function {
constexpr uint8_t set_vector = 0x25;
constexpr uint8_t get_vector = 0x35;
constexpr uint8_t open = 0x3D;
constexpr uint8_t close = 0x3E;
constexpr uint8_t read = 0x3F;
constexpr uint8_t write = 0x40;
constexpr uint8_t seek = 0x42;
constexpr uint8_t terminate = 0x4C;
}  // namespace dos_function
constexpr uint8_t video_bios_interrupt = 0x10;
namespace video_function {
constexpr uint8_t set_mode = 0x00;
constexpr uint8_t teletype = 0x0E;
constexpr uint8_t get_mode = 0x0F;
constexpr uint8_t palette = 0x10;
constexpr uint8_t set_dac_block = 0x12;  // of palette, in AL
}  // namespace video_function
#endif
