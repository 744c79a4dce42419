#include "wavylogo_steps.h"

#include "frame_clear.h"
#include "logo.h"
#include "text_pager.h"
#include "wavylogo_pages.h"

namespace {

// Page rows of the page shown before this one, whose pixels outside the
// logo's band must go.
uint16_t stale_page_rows;

constexpr uint16_t band_top = logo_band_top_row(wavylogo_logo_top_row);
constexpr uint16_t band_end = band_top + logo_band_rows;

// The first page row whose pixels reach into the band: the rows above keep
// their text from the page's first frame on.
constexpr uint16_t first_row_over_band = band_top < page_row_reach ? 0 : (band_top - page_row_reach) / glyph_height + 1;
static_assert(glyph_height * first_row_over_band < band_top, "the rows above the band's text are all kept");

// Frame rows first .. end - 1, except those of the logo's band (which the
// logo clears itself).
void clear_rows_outside_band(uint16_t first, uint16_t end) {
    if (first < band_top) clear_frame_rows(first, (end < band_top ? end : band_top) - first);
    if (end > band_end) {
        const uint16_t from = first > band_end ? first : band_end;
        clear_frame_rows(from, end - from);
    }
}

// Each stale page row, in the lines where the font draws.
void clear_stale_page_rows() {
    const DrawnLines lines = text_pager_drawn_lines();
    uint16_t first = lines.first, end = lines.last + 1;
    for (uint16_t rows = first < end ? stale_page_rows : 0; rows != 0; rows >>= 1) {
        if ((rows & 1) != 0) clear_rows_outside_band(first, end);
        first += glyph_height;
        end += glyph_height;
    }
    stale_page_rows = 0;
}

}  // namespace

void wavylogo_init_steps() {
    logo_reset();
    text_pager_init(wavylogo_page_set);
    clear_frame();
    stale_page_rows = 0;
}

// Outside the logo's band a frame holds only the text, which stays the same
// for a whole page, so the frame needs clearing only in the band and, on a
// page's first frame, where the last page drew; and the text needs drawing
// again only from the first row over the band, but on a page's first frame
// whole. The logo draws first; the text lies over it.
void wavylogo_frame_steps() {
    logo_advance();
    const bool first_frame_of_page = text_pager().frame_count == 0;
    clear_stale_page_rows();
    logo_draw_over_band(wavylogo_logo_top_row);
    text_pager_draw_from_row(first_frame_of_page ? 0 : first_row_over_band);
    const uint16_t drawn_rows = text_pager_drawn_rows();
    text_pager_count_frame(wavylogo_page_time);
    if (text_pager().frame_count == 0) stale_page_rows = drawn_rows;
}
