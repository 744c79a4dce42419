// The pager against a model of what each page must look like, on an atlas
// full of glyph pixels, non-glyph 254s and other values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "machine_numbers.h"
#include "pager_model.h"
#include "platform_segments.h"
#include "text_pager.h"

namespace {

// Picture: about a third of the pixels 255, a sixth 254, the rest small
// values. The space cell holds no 255; outside the atlas everything is 255,
// so a read outside the cells shows up as glyph pixels.
void load_test_atlas() {
    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            const unsigned hash = static_cast<unsigned>(x * 73 + y * 151 + (x * y) % 17) % 6;
            uint8_t value = hash < 2 ? 255 : hash == 2 ? 254 : static_cast<uint8_t>(x + y);
            if (value == 255 && x >= 14 * 2 && x < 14 * 3 && y >= 17 * 3 && y < 17 * 4) value = 254;  // cell 26
            if (x >= 112 || y >= 85) value = 255;
            asset_block[y * picture_width + x] = value;
        }
    }
}

// One atlas cell cleared to 1s, then given the listed glyph pixels.
void set_cell(char character, std::initializer_list<std::pair<int, int>> glyph_pixels, uint8_t fill = 1) {
    const size_t cell = model_glyph(character);
    const int x0 = glyph_cell_left(static_cast<uint16_t>(cell)), y0 = glyph_cell_top(static_cast<uint16_t>(cell));
    for (int j = 0; j < glyph_cell_height; ++j)
        for (int k = 0; k < glyph_cell_width; ++k) asset_block[(y0 + j) * picture_width + x0 + k] = fill;
    for (auto [k, j] : glyph_pixels) asset_block[(y0 + j) * picture_width + x0 + k] = glyph_colour;
}

// An effect beneath the text: values 1..250, never a glyph or shadow colour.
Pixels effect_background() {
    Pixels pixels;
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 5 + i / frame_width * 3) % 250 + 1);
    return pixels;
}

void show(const Pixels& pixels) { std::memcpy(host_frame_buffer, pixels.data(), pixels.size()); }

Pixels frame() {
    Pixels pixels;
    std::memcpy(pixels.data(), host_frame_buffer, pixels.size());
    return pixels;
}

// A page whose every position differs from the same position of page n + 1;
// a sparse one has a character at every eighth position only.
std::string numbered_page(int n, bool sparse = false) {
    std::string page(242, ' ');
    for (size_t i = 0; i < page.size(); ++i) {
        if (!sparse || (i + static_cast<size_t>(n)) % 8 == 0) {
            page[i] = model_character_set[(i * 7 + static_cast<size_t>(n) * 3) % 40];
        }
    }
    return page;
}

std::string page_set_of(int pages, bool sparse = false) {
    std::string set;
    for (int n = 0; n < pages; ++n) set += numbered_page(n, sparse);
    return set;  // its c_str() ends the set with a zero
}

size_t differing_pixels(const Pixels& a, const Pixels& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

class TextPagerTest : public testing::Test {
protected:
    void SetUp() override { load_test_atlas(); }

    // Draws `page` as a single-page set over the background.
    Pixels draw_single_page(const std::string& page) {
        text_pager_init(page.c_str());
        show(effect_background());
        text_pager_draw();
        text_pager_count_frame(1);
        return frame();
    }
};

struct TurnCase {
    int pages;
    uint16_t page_time;
    bool sparse = false;
};

class TextPagerTurnTest : public TextPagerTest, public testing::WithParamInterface<TurnCase> {};

// Call c draws page ((c - 1) div T) mod n, so page k is drawn in calls
// T k + 1 .. T k + T and the set starts again after its last page: a set
// whose cells the pager finds at start-up (two full pages, or eight sparse
// ones) and sets it finds a page at a time (three full pages, nine sparse
// ones).
TEST_P(TextPagerTurnTest, EachPageIsDrawnForItsPageTimeThenTheNext) {
    const auto [pages, page_time, sparse] = GetParam();
    const std::string set = page_set_of(pages, sparse);
    text_pager_init(set.c_str());
    const int calls = 2 * pages * page_time + 1;
    for (int call = 1; call <= calls; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        const int page = (call - 1) / page_time % pages;
        const Pixels before = effect_background();
        show(before);
        text_pager_draw();
        text_pager_count_frame(page_time);
        ASSERT_EQ(frame(), model_page(before, asset_block,
                                      std::string_view(set).substr(242u * static_cast<unsigned>(page), 242)));
        EXPECT_EQ(text_pager().frame_count, call % page_time);
        const int next_page = call / page_time % pages;
        EXPECT_EQ(text_pager().current_page, set.c_str() + 242 * next_page);
        EXPECT_EQ(text_pager().page_set, set.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(PageSetsAndPageTimes, TextPagerTurnTest,
                         testing::Values(TurnCase{3, 4}, TurnCase{3, 1}, TurnCase{1, 4}, TurnCase{1, 1}, TurnCase{6, 2},
                                         TurnCase{2, 3}, TurnCase{8, 2, true}, TurnCase{9, 2, true}));

TEST_F(TextPagerTest, InitStartsAgainAtTheFirstPageWithCountZero) {
    const std::string set = page_set_of(2);
    text_pager_init(set.c_str());
    text_pager_draw();
    text_pager_count_frame(1);
    text_pager_draw();
    text_pager_count_frame(5);
    text_pager_init(set.c_str());
    EXPECT_EQ(text_pager().current_page, set.c_str());
    EXPECT_EQ(text_pager().frame_count, 0);
}

TEST_F(TextPagerTest, CharactersOutsideTheSetAreDrawnAsA) {
    std::string outside = numbered_page(1);
    std::string as_a = outside;
    const std::string strangers = std::string("AZ,~!\xff\x80") + '\0';
    for (size_t n = 0; n < strangers.size(); ++n) {
        outside[10 + 31 * n] = strangers[n];
        as_a[10 + 31 * n] = 'a';
    }
    const Pixels drawn = draw_single_page(outside);
    EXPECT_EQ(drawn, draw_single_page(as_a));
    EXPECT_EQ(drawn, model_page(effect_background(), asset_block, as_a));
}

// The rows of a page where something is drawn, for a program that clears
// them when the page has gone; a glyph that draws nothing does not count.
TEST_F(TextPagerTest, DrawnRowsAreThoseWithAGlyphThatDraws) {
    set_cell('b', {}, 254);
    std::string first(242, ' '), second(242, ' ');
    first[0] = 'a';            // row 0
    first[3 * 22 + 21] = 'c';  // row 3
    first[5 * 22 + 7] = 'b';   // row 5: no glyph pixel
    first[10 * 22 + 4] = 'z';  // row 10
    second[7 * 22 + 1] = 'q';  // row 7
    const std::string set = first + second;
    text_pager_init(set.c_str());
    EXPECT_EQ(text_pager_drawn_rows(), (1u << 0) | (1u << 3) | (1u << 10));
    text_pager_turn_page();
    EXPECT_EQ(text_pager_drawn_rows(), 1u << 7);
    text_pager_turn_page();
    EXPECT_EQ(text_pager_drawn_rows(), (1u << 0) | (1u << 3) | (1u << 10));
    const std::string blank(242, ' ');
    text_pager_init(blank.c_str());
    EXPECT_EQ(text_pager_drawn_rows(), 0u);
}

// The lines of a page row where the font draws: from its highest glyph
// pixel to one below its lowest, where the shadow falls; a font that draws
// nothing has none.
TEST_F(TextPagerTest, DrawnLinesAreThoseWhereTheFontDraws) {
    for (const char character : std::string(model_character_set)) set_cell(character, {}, 254);
    const std::string page(242, 'q');
    struct Case {
        char character;
        std::initializer_list<std::pair<int, int>> glyph_pixels;
        uint16_t first, last;
    };
    const Case cases[] = {
        {'q', {{5, 3}, {2, 9}}, 3, 10},   // one glyph: its rows and the shadow's
        {'z', {{13, 16}}, 3, 17},         // the lowest row, shadowed below the cell
        {'a', {{0, 0}, {7, 12}}, 0, 17},  // the highest row
    };
    for (const Case& c : cases) {
        set_cell(c.character, c.glyph_pixels, 254);
        text_pager_init(page.c_str());
        EXPECT_EQ(text_pager_drawn_lines().first, c.first) << c.character;
        EXPECT_EQ(text_pager_drawn_lines().last, c.last) << c.character;
    }
    for (const char character : std::string(model_character_set)) set_cell(character, {}, 254);
    text_pager_init(page.c_str());
    EXPECT_GT(text_pager_drawn_lines().first, text_pager_drawn_lines().last);
}

TEST_F(TextPagerTest, PageOfSpacesLeavesTheEffectAsItWas) {
    EXPECT_EQ(draw_single_page(std::string(242, ' ')), effect_background());
}

TEST_F(TextPagerTest, ValueBelowGlyphColourIsNeitherDrawnNorShadowed) {
    set_cell('b', {}, 254);
    EXPECT_EQ(draw_single_page(std::string(242, 'b')), effect_background());
}

TEST_F(TextPagerTest, LastGlyphPixelOfThePageCastsItsShadowOnRow187) {
    set_cell('z', {{13, 16}});
    std::string page(242, ' ');
    page.back() = 'z';  // row 10, column 21
    const Pixels drawn = draw_single_page(page);
    EXPECT_EQ(drawn[186 * 320 + 307], 255);
    EXPECT_EQ(drawn[187 * 320 + 308], 0);
    EXPECT_EQ(drawn[187 * 320 + 309], 0);
    EXPECT_EQ(differing_pixels(drawn, effect_background()), 3u);
}

// A shadow falling into the next text row is drawn before that row's glyphs,
// which then cover it.
TEST_F(TextPagerTest, GlyphOfALaterCellCoversAnEarlierShadow) {
    set_cell('c', {{13, 16}});
    set_cell('d', {{0, 0}});
    std::string page(242, ' ');
    page[0] = 'c';       // row 0, column 0: glyph pixel (13, 16), shadow (14, 17) and (15, 17)
    page[22 + 1] = 'd';  // row 1, column 1: glyph pixel (14, 17)
    const Pixels drawn = draw_single_page(page);
    EXPECT_EQ(drawn[16 * 320 + 13], 255);
    EXPECT_EQ(drawn[17 * 320 + 14], 255);
    EXPECT_EQ(drawn[17 * 320 + 15], 0);
    EXPECT_EQ(drawn[18 * 320 + 15], 0);  // the shadow of (14, 17)
    EXPECT_EQ(drawn[18 * 320 + 16], 0);
    EXPECT_EQ(differing_pixels(drawn, effect_background()), 5u);
}

// As the waving logo's frames draw it: the page drawn whole, then the frame
// changed below some row (back to the effect, here) and the page drawn
// again from the first row that reaches there, for every row.
TEST_F(TextPagerTest, DrawingFromARowOverTheDrawnPageGivesTheWholeDraw) {
    const std::string page = numbered_page(0);
    const Pixels whole = draw_single_page(page);
    const Pixels effect = effect_background();
    for (uint16_t row = 0; row < page_rows; ++row) {
        Pixels changed = whole;
        const size_t from = (glyph_height * row + 1) * frame_width;
        std::copy(effect.begin() + static_cast<std::ptrdiff_t>(from), effect.end(),
                  changed.begin() + static_cast<std::ptrdiff_t>(from));
        show(changed);
        text_pager_draw_from_row(row);
        EXPECT_EQ(differing_pixels(frame(), whole), 0u) << "drawn from page row " << row;
    }
}

}  // namespace
