// The text pages: a page of 22 x 11 glyphs from the glyph atlas, each glyph
// pixel with a drop shadow, laid over whatever the FrameBuffer holds; the
// pager turns to the next page of its set after a fixed number of frames.
#pragma once

#include <stdint.h>

#include "machine_numbers.h"

// One page: 11 rows of 22 characters, row 0 first, no separators.
constexpr uint16_t page_columns = 22;
constexpr uint16_t page_rows = 11;
constexpr uint16_t page_size = page_columns * page_rows;  // 242

// A glyph cell of the atlas, and its place on the screen.
constexpr uint16_t glyph_width = glyph_cell_width;
constexpr uint16_t glyph_height = glyph_cell_height;

// Glyph pixels are drawn in glyph_colour, shadows in colour 0.
constexpr uint8_t shadow_colour = 0;

struct TextPager {
    const char* page_set;      // first byte of the set
    const char* current_page;  // first byte of the page being shown
    uint16_t frame_count;      // draws of the current page so far
};

// A page set: pages one after another, ended by a zero byte where the next
// page would begin. It holds at least one page. Reads the glyphs from the
// asset picture, so the asset block must hold its artwork by then.
void text_pager_init(const char* page_set);
// Draws the current page.
void text_pager_draw();
// Draws the current page's rows first_row (0..10) to 10, in page order.
// Over a frame that holds the page as text_pager_draw left it and has
// changed since only below frame row 17 first_row, it gives the frame that
// text_pager_draw would: the rows above reach no lower than that row, and
// a pixel they share with the rows drawn again was drawn last by those.
void text_pager_draw_from_row(uint16_t first_row);
// Counts a drawn frame and turns the page once the current page has been
// counted `page_time` (1 or more) times.
void text_pager_count_frame(uint16_t page_time);
// The next page of the set, or the first after the last; count 0.
void text_pager_turn_page();

// The page rows (bit r for row r, 0..10) of the current page where a glyph
// draws anything; such a row's pixels lie in frame rows 17 r .. 17 r + 17,
// its shadow reaching the last.
uint16_t text_pager_drawn_rows();
constexpr uint16_t page_row_reach = glyph_height + 1;

// The lines of a page row (0 .. page_row_reach - 1) where any glyph of the
// font draws, first and last: a drawn row r's pixels lie in frame rows
// 17 r + first .. 17 r + last. First above last when no glyph draws.
struct DrawnLines {
    uint16_t first;
    uint16_t last;
};
DrawnLines text_pager_drawn_lines();

// The pager's record, for inspection.
const TextPager& text_pager();
