// The shape of each committed artwork file, and the picture outside the
// regions the runtime reads.
#include <gtest/gtest.h>

#include "artwork_file.h"
#include "machine_numbers.h"

namespace {

using EveryProgram = ProgramArtworkTest;

// A missing file reads as zero bytes, so it fails here as a plain size mismatch, while the pixel
// checks below would end in an exception from at().
TEST_P(EveryProgram, ArtworkIsExactlyOneAssetImage) { EXPECT_EQ(art.bytes.size(), asset_block_size); }

INSTANTIATE_TEST_SUITE_P(Artwork, EveryProgram, testing::ValuesIn(listed_program_names()), program_test_name);

using PlasmaPicture = ProgramArtworkTest;

TEST_P(PlasmaPicture, CheckerboardUnderTheGlyphsAndZeroElsewhere) {
    const uint8_t even = art.pixel(0, 0);  // the cell corners hold no glyph pixel
    ASSERT_TRUE(even == 248 || even == 251) << int(even);
    // The board may start with either value; the first pixel decides which one the even squares
    // take.
    const uint8_t odd = even == 248 ? 251 : 248;

    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            uint8_t p = art.pixel(x, y);
            bool board = x < 112 && y < 136;
            // Glyph pixels are excused only where board and atlas overlap; anywhere else
            // glyph_colour matches no expected value and fails.
            if (board && p == glyph_colour && x < atlas_width && y < atlas_height) continue;
            // Column 3, row 2 sums to 5, so it must hold the odd value.
            uint8_t expected = board ? ((x + y) % 2 == 0 ? even : odd) : 0;
            ASSERT_EQ(p, expected) << "at column " << x << ", row " << y;
        }
    }
}

using FireworksPicture = ProgramArtworkTest;

// Any value but glyph_colour passes, as this picture has no fixed pattern to compare with here.
TEST_P(FireworksPicture, AtlasRegionHoldsNoTextColour) {
    for (int y = 0; y < atlas_height; ++y)
        for (int x = 0; x < atlas_width; ++x) ASSERT_NE(art.pixel(x, y), glyph_colour) << "at " << x << ", " << y;
}

using WavylogoPicture = ProgramArtworkTest;

TEST_P(WavylogoPicture, AtlasHoldsOnlyGlyphsOnBlack) {
    for (int y = 0; y < atlas_height; ++y)
        for (int x = 0; x < atlas_width; ++x) {
            uint8_t p = art.pixel(x, y);
            // Where the glyphs may lie within their cells is left to the GlyphAtlas suite. The int
            // cast prints a number, not a character.
            ASSERT_TRUE(p == 0 || p == glyph_colour) << int(p) << " at " << x << ", " << y;
        }
}

// Each picture check, for the programs drawn by its composition.
INSTANTIATE_TEST_SUITE_P(Artwork, PlasmaPicture, testing::ValuesIn(programs_composed_as({"plasma"})),
                         program_test_name);
INSTANTIATE_TEST_SUITE_P(Artwork, FireworksPicture, testing::ValuesIn(programs_composed_as({"fireworks"})),
                         program_test_name);
INSTANTIATE_TEST_SUITE_P(Artwork, WavylogoPicture, testing::ValuesIn(programs_composed_as({"wavylogo"})),
                         program_test_name);
// GoogleTest fails a parameterized suite that ends up with no parameters, which happens when no
// listed program uses the composition. EveryProgram has no such allowance, so an empty program
// list is reported.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlasmaPicture);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FireworksPicture);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WavylogoPicture);

}  // namespace
