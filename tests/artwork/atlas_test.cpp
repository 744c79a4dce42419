// The glyph atlas of the plasma and wavylogo compositions: glyph pixels (value 255) only in
// the glyph cells, with room left for the drop shadow, every character drawn
// in bold strokes and the space cell empty.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "artwork_file.h"

namespace {

// The shadow falls one row down and two columns right of a glyph pixel, so
// glyph pixels keep off each cell's last row and last two columns.
constexpr int glyph_columns = glyph_cell_width - 2, glyph_rows = glyph_cell_height - 1;

int cell_of(int x, int y) { return (y / glyph_cell_height) * glyph_cells_per_row + x / glyph_cell_width; }

class GlyphAtlas : public ProgramArtworkTest {
protected:
    bool glyph(int x, int y) const { return art.pixel(x, y) == glyph_colour; }

    // The cell's glyph pixels, row by row, so that two cells can be compared.
    std::vector<bool> cell_pixels(int cell) const {
        std::vector<bool> pixels;
        for (int y = 0; y < glyph_cell_height; ++y)
            for (int x = 0; x < glyph_cell_width; ++x)
                pixels.push_back(glyph(glyph_cell_left(static_cast<uint16_t>(cell)) + x,
                                       glyph_cell_top(static_cast<uint16_t>(cell)) + y));
        return pixels;
    }
};

TEST_P(GlyphAtlas, TextColourOnlyInsideCellsClearOfTheShadowRoom) {
    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            if (!glyph(x, y)) continue;
            ASSERT_TRUE(x < atlas_width && y < atlas_height) << "255 outside the atlas at " << x << ", " << y;
            ASSERT_TRUE(x % glyph_cell_width < glyph_columns && y % glyph_cell_height < glyph_rows)
                << "cell " << cell_of(x, y) << " has a glyph pixel where its shadow room is, at " << x << ", " << y;
        }
    }
}

TEST_P(GlyphAtlas, SpaceIsEmptyAndEveryOtherCharacterDrawn) {
    std::vector<int> count(glyph_count, 0);
    for (int y = 0; y < atlas_height; ++y)
        for (int x = 0; x < atlas_width; ++x) count[cell_of(x, y)] += glyph(x, y);
    for (int cell = 0; cell < glyph_count; ++cell) {
        if (cell == space_cell) EXPECT_EQ(count[cell], 0) << "the space cell holds glyph pixels";
        else EXPECT_GE(count[cell], 4) << "cell " << cell << " holds almost nothing";
    }
}

TEST_P(GlyphAtlas, EveryCharacterLooksDifferent) {
    std::set<std::vector<bool>> shapes;
    for (int cell = 0; cell < glyph_count; ++cell)
        EXPECT_TRUE(shapes.insert(cell_pixels(cell)).second) << "cell " << cell << " repeats an earlier cell";
}

// Bold strokes: every glyph pixel belongs to some 2 x 2 square of glyph
// pixels, so no stroke is a single pixel thin.
TEST_P(GlyphAtlas, StrokesAreTwoPixelsThick) {
    auto in_square = [&](int x, int y) {
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx) {
                int left = x + dx, top = y + dy;
                if (left < 0 || top < 0) continue;
                if (glyph(left, top) && glyph(left + 1, top) && glyph(left, top + 1) && glyph(left + 1, top + 1))
                    return true;
            }
        return false;
    };
    for (int y = 0; y < atlas_height; ++y)
        for (int x = 0; x < atlas_width; ++x) {
            if (!glyph(x, y)) continue;
            EXPECT_TRUE(in_square(x, y)) << "thin stroke in cell " << cell_of(x, y) << " at " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Artwork, GlyphAtlas, testing::ValuesIn(programs_composed_as({"plasma", "wavylogo"})),
                         program_test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GlyphAtlas);

}  // namespace
