#include "text_pager.h"

#include "asset_image.h"
#include "frame_buffer.h"
#include "text_stamps.h"

// What a page does to the frame is fixed for the whole page: a pixel under a
// glyph pixel becomes 255, else one under a shadow becomes 0, and the others
// keep what the frame held. Each glyph's share of that is worked out once, at
// start-up, as a stamp: the pixels of its cell and of its shadow's reach, in
// 32-bit pieces of four neighbouring pixels and single bytes. A page is drawn
// by laying the stamps of its cells in page order, so a later glyph covers an
// earlier shadow; no stamp writes a pixel its own glyph leaves alone.

namespace {

TextPager pager;

// The shadow falls one row down and one and two columns right.
constexpr uint16_t stamp_width = glyph_width + 2;
constexpr uint16_t stamp_height = glyph_height + 1;

// A glyph whose stamp does not fit in the stamps' room (text_stamps.h) is
// drawn pixel by pixel from the atlas instead, with the same result.
bool drawn_by_pixels[glyph_count];
bool has_pieces[glyph_count];  // its stamp draws anything
uint16_t pieces_added;         // to the stamp being made
DrawnLines font_lines;         // where the font's stamps draw

// Glyph index of every character; anything outside the set draws as "a".
// Characters whose glyph draws nothing map to blank_glyph.
constexpr uint8_t blank_glyph = 0xFF;
uint8_t glyph_of_character[256];

// The cells that draw anything of every page of the set, found at start-up
// so that a page turn costs a frame nothing; each page's in page order, the
// pages one after another. A set with more pages or cells than there is
// room for has its current page's found at each turn instead, into the
// first page's place.
constexpr uint16_t cell_capacity = 2 * page_size;
constexpr uint8_t page_capacity = 8;
PageCell page_cells[cell_capacity];

struct FoundPage {
    uint16_t row_first_cell[page_rows + 1];  // where each page row's cells begin, and where the page's end
    bool has_pixel_cells;                    // a cell whose glyph is drawn by pixels
    uint16_t drawn_rows;                     // bit r: page row r has a cell that draws
};
FoundPage found_pages[page_capacity];
uint8_t found_page_count;  // of the whole set; 0 when it has no room
uint8_t current_found;     // the current page's, of found_pages

uint16_t atlas_cell(uint8_t glyph) { return FrameBuffer::width * glyph_cell_top(glyph) + glyph_cell_left(glyph); }

bool is_glyph_pixel(uint16_t cell, int16_t row, int16_t column) {
    if (row < 0 || row >= glyph_height || column < 0 || column >= glyph_width) return false;
    return AssetImage::bytes()[cell + FrameBuffer::width * row + column] == glyph_colour;
}

// What the glyph does to pixel (column, row) of its stamp: 255, 0, or -1
// for nothing.
int16_t stamp_pixel(uint16_t cell, int16_t row, int16_t column) {
    if (is_glyph_pixel(cell, row, column)) return glyph_colour;
    if (is_glyph_pixel(cell, row - 1, column - 1) || is_glyph_pixel(cell, row - 1, column - 2)) return shadow_colour;
    return -1;
}

bool add_word_piece(uint16_t offset, const int16_t* pixels) {
    uint32_t value = 0;
    for (uint8_t i = 4; i != 0; --i) value = (value << 8) | static_cast<uint8_t>(pixels[i - 1]);
    ++pieces_added;
    return text_stamp_add_word(offset, value);
}

bool add_byte_piece(uint16_t offset, int16_t pixel) {
    ++pieces_added;
    return text_stamp_add_byte(offset, static_cast<uint8_t>(pixel));
}

// One stamp row: each run of touched pixels of four or more as 32-bit
// pieces (the last one overlapping the one before), shorter runs as bytes.
bool add_stamp_row(uint16_t row_offset, const int16_t* pixels) {
    uint16_t column = 0;
    while (column < stamp_width) {
        if (pixels[column] < 0) {
            ++column;
            continue;
        }
        uint16_t end = column;
        while (end < stamp_width && pixels[end] >= 0) ++end;
        if (end - column >= 4) {
            for (uint16_t piece = column; piece < end; piece += 4) {
                const uint16_t start = end - piece < 4 ? end - 4 : piece;
                if (!add_word_piece(row_offset + start, pixels + start)) return false;
            }
        } else {
            for (uint16_t k = column; k < end; ++k) {
                if (!add_byte_piece(row_offset + k, pixels[k])) return false;
            }
        }
        column = end;
    }
    return true;
}

void make_stamp(uint8_t glyph) {
    pieces_added = 0;
    const uint16_t cell = atlas_cell(glyph);
    bool fits = true;
    for (int16_t row = 0; row < stamp_height; ++row) {
        int16_t pixels[stamp_width];
        bool touched = false;
        for (int16_t column = 0; column < stamp_width; ++column) {
            pixels[column] = stamp_pixel(cell, row, column);
            touched = touched || pixels[column] >= 0;
        }
        if (touched) {
            const uint16_t line = static_cast<uint16_t>(row);
            if (line < font_lines.first) font_lines.first = line;
            if (line > font_lines.last) font_lines.last = line;
        }
        fits = fits && add_stamp_row(static_cast<uint16_t>(FrameBuffer::width * row), pixels);
    }
    fits = text_stamp_finish(glyph) && fits;
    drawn_by_pixels[glyph] = !fits;
    has_pieces[glyph] = fits && pieces_added != 0;
}

bool draws_anything(uint8_t glyph) { return drawn_by_pixels[glyph] || has_pieces[glyph]; }

void make_stamps() {
    for (uint16_t c = 0; c < 256; ++c) glyph_of_character[c] = 0;
    for (uint8_t g = 0; g < glyph_count; ++g) glyph_of_character[static_cast<uint8_t>(character_set[g])] = g;
    text_stamps_clear();
    font_lines = {stamp_height, 0};
    for (uint8_t g = 0; g < glyph_count; ++g) make_stamp(g);
    for (uint16_t c = 0; c < 256; ++c) {
        if (!draws_anything(glyph_of_character[c])) glyph_of_character[c] = blank_glyph;
    }
}

// The cells of `page` into page_cells from `first`; false when they do not
// fit.
bool find_page_cells(const char* page, uint16_t first, FoundPage& found) {
    uint16_t count = first;
    found.has_pixel_cells = false;
    found.drawn_rows = 0;
    const uint8_t* character = reinterpret_cast<const uint8_t*>(page);
    uint16_t origin = 0;
    for (uint16_t row = 0; row < page_rows; ++row) {
        found.row_first_cell[row] = count;
        for (uint16_t column = 0; column < page_columns; ++column) {
            const uint8_t glyph = glyph_of_character[*character++];
            if (glyph != blank_glyph) {
                if (count == cell_capacity) return false;
                page_cells[count++] = {origin, glyph};
                found.has_pixel_cells = found.has_pixel_cells || drawn_by_pixels[glyph];
                found.drawn_rows |= static_cast<uint16_t>(1u << row);
            }
            origin += glyph_width;
        }
        origin += FrameBuffer::width * glyph_height - page_columns * glyph_width;
    }
    found.row_first_cell[page_rows] = count;
    return true;
}

// Every page's cells, or the first page's alone when the set has no room.
void find_all_page_cells() {
    found_page_count = 0;
    current_found = 0;
    uint16_t first = 0;
    for (const char* page = pager.page_set; *page != 0; page += page_size) {
        if (found_page_count == page_capacity || !find_page_cells(page, first, found_pages[found_page_count])) {
            found_page_count = 0;
            find_page_cells(pager.page_set, 0, found_pages[0]);
            return;
        }
        first = found_pages[found_page_count].row_first_cell[page_rows];
        ++found_page_count;
    }
}

const FoundPage& current_cells() { return found_pages[current_found]; }

// The glyph straight from the atlas: per glyph pixel its two shadow pixels,
// then the pixel itself.
void draw_glyph_by_pixels(FramePixels at, uint8_t glyph) {
    const AssetBytes atlas = AssetImage::bytes() + atlas_cell(glyph);
    for (uint16_t j = 0; j < glyph_height; ++j) {
        const uint16_t row = FrameBuffer::width * j;
        for (uint16_t k = 0; k < glyph_width; ++k) {
            if (atlas[row + k] != glyph_colour) continue;
            at[row + FrameBuffer::width + k + 1] = shadow_colour;
            at[row + FrameBuffer::width + k + 2] = shadow_colour;
            at[row + k] = glyph_colour;
        }
    }
}

void draw_stamps(uint16_t first, uint16_t end) {
    if (first != end) text_draw_stamp_cells(page_cells + first, end - first);
}

}  // namespace

void text_pager_init(const char* page_set) {
    make_stamps();
    pager.page_set = page_set;
    pager.current_page = page_set;
    pager.frame_count = 0;
    find_all_page_cells();
}

void text_pager_draw() { text_pager_draw_from_row(0); }

// A page with a glyph drawn by pixels goes cell by cell; others in one call.
void text_pager_draw_from_row(uint16_t first_row) {
    const FoundPage& page = current_cells();
    const uint16_t first = page.row_first_cell[first_row];
    const uint16_t end = page.row_first_cell[page_rows];
    if (!page.has_pixel_cells) {
        draw_stamps(first, end);
        return;
    }
    for (uint16_t c = first; c < end; ++c) {
        const PageCell& cell = page_cells[c];
        if (drawn_by_pixels[cell.glyph]) {
            draw_glyph_by_pixels(FrameBuffer::pixels() + cell.origin, cell.glyph);
        } else {
            draw_stamps(c, c + 1);
        }
    }
}

void text_pager_count_frame(uint16_t page_time) {
    ++pager.frame_count;
    if (pager.frame_count == page_time) text_pager_turn_page();
}

void text_pager_turn_page() {
    pager.frame_count = 0;
    pager.current_page += page_size;
    const bool wrapped = *pager.current_page == 0;
    if (wrapped) pager.current_page = pager.page_set;
    if (found_page_count == 0) {
        find_page_cells(pager.current_page, 0, found_pages[0]);
    } else {
        current_found = wrapped ? 0 : current_found + 1;
    }
}

const TextPager& text_pager() { return pager; }

uint16_t text_pager_drawn_rows() { return current_cells().drawn_rows; }

DrawnLines text_pager_drawn_lines() { return font_lines; }
