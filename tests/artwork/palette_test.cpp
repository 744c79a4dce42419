// The palettes: the warm palette of the fireworks and plasma compositions
// (seven even ramps through fixed entries) and the grey palette of the
// wavylogo composition, for every program drawn by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "artwork_file.h"
#include "machine_numbers.h"

namespace {

struct Entry {
    int index;
    Colour colour;
};

// The fixed entries of the warm palette; the ramps run evenly between them.
const std::vector<Entry> warm_fixed = {
    {0, {6, 0, 0}},     {1, {7, 0, 0}},      {16, {35, 0, 0}},    {31, {63, 0, 0}},  // dark red to red
    {32, {63, 1, 0}},   {48, {63, 33, 0}},   {63, {63, 63, 0}},                      // red to yellow
    {64, {63, 63, 1}},  {80, {63, 63, 32}},  {95, {63, 63, 63}},                     // yellow to white
    {96, {60, 63, 63}}, {112, {29, 63, 63}}, {127, {0, 63, 63}},                     // white to cyan
    {128, {0, 61, 63}}, {144, {0, 29, 63}},  {159, {0, 0, 63}},                      // cyan to blue
    {160, {0, 0, 61}},  {176, {0, 0, 29}},   {191, {0, 0, 0}},                       // blue to black
    {192, {0, 0, 0}},   {224, {32, 32, 32}}, {255, {63, 63, 63}},                    // grey
};

// Ramps are the runs of fixed entries between these first indexes.
const std::vector<int> warm_ramp_starts = {0, 32, 64, 96, 128, 160, 192};

int channel(const Colour& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Between two fixed entries every channel moves in steps that differ from
// the average step by less than one: no jumps, no plateaus, no reversals.
void expect_even_between(const Artwork& art, const Entry& from, const Entry& to) {
    const int steps = to.index - from.index;
    for (int k = 0; k < 3; ++k) {
        const int rise = channel(to.colour, k) - channel(from.colour, k);
        const int low = floor_div(rise, steps), high = -floor_div(-rise, steps);
        for (int i = from.index; i < to.index; ++i) {
            int step = channel(art.colour(i + 1), k) - channel(art.colour(i), k);
            EXPECT_TRUE(step >= low && step <= high) << "channel " << k << " steps by " << step << " from entry " << i
                                                     << "; expected " << low << ".." << high;
        }
    }
}

// The programs drawn with the warm palette.
std::vector<std::string> warm_programs() { return programs_composed_as({"fireworks", "plasma"}); }

using WarmPalette = ProgramArtworkTest;

TEST_P(WarmPalette, HoldsEveryFixedEntry) {
    for (const Entry& e : warm_fixed) EXPECT_EQ(art.colour(e.index), e.colour) << "entry " << e.index;
}

TEST_P(WarmPalette, RampsRunEvenlyBetweenFixedEntries) {
    for (size_t k = 0; k + 1 < warm_fixed.size(); ++k) {
        bool next_ramp_starts = std::find(warm_ramp_starts.begin(), warm_ramp_starts.end(), warm_fixed[k + 1].index) !=
                                warm_ramp_starts.end();
        if (!next_ramp_starts) expect_even_between(art, warm_fixed[k], warm_fixed[k + 1]);
    }
}

TEST_P(WarmPalette, RampsWithAFixedCourseFollowIt) {
    for (int k = 0; k < 32; ++k) EXPECT_EQ(art.colour(32 + k), (Colour{63, 2 * k + 1, 0})) << "entry " << 32 + k;
    for (int k = 0; k < 32; ++k) {
        int falling = k < 31 ? 61 - 2 * k : 0;
        EXPECT_EQ(art.colour(128 + k), (Colour{0, falling, 63})) << "entry " << 128 + k;
        EXPECT_EQ(art.colour(160 + k), (Colour{0, 0, falling})) << "entry " << 160 + k;
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(art.colour(192 + i), (Colour{i, i, i})) << "entry " << 192 + i;
}

TEST_P(WarmPalette, IsTheSameInEveryWarmArtwork) {
    const std::vector<uint8_t> first = committed_artwork(warm_programs().front()).bytes;
    ASSERT_EQ(art.bytes.size(), first.size());
    EXPECT_TRUE(std::equal(art.bytes.begin() + palette_offset, art.bytes.end(), first.begin() + palette_offset))
        << "the palette of " << warm_programs().front();
}

INSTANTIATE_TEST_SUITE_P(Artwork, WarmPalette, testing::ValuesIn(warm_programs()), program_test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WarmPalette);

using GreyPalette = ProgramArtworkTest;

TEST_P(GreyPalette, GreyRampFromBlackToWhiteAndBlueText) {
    expect_even_between(art, {0, {0, 0, 0}}, {63, {63, 63, 63}});
    for (int i = 0; i < 64; ++i) {
        Colour c = art.colour(i);
        EXPECT_TRUE(c.r == c.g && c.g == c.b) << "entry " << i << " is not grey";
    }
    EXPECT_EQ(art.colour(0), (Colour{0, 0, 0}));
    EXPECT_EQ(art.colour(63), (Colour{63, 63, 63}));
    EXPECT_EQ(art.colour(255), (Colour{5, 0, 63}));
}

INSTANTIATE_TEST_SUITE_P(Artwork, GreyPalette, testing::ValuesIn(programs_composed_as({"wavylogo"})),
                         program_test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GreyPalette);

using EveryPalette = ProgramArtworkTest;

TEST_P(EveryPalette, ValuesFitTheSixBitDac) {
    const std::vector<uint8_t>& bytes = art.bytes;
    ASSERT_EQ(bytes.size(), asset_block_size);
    for (size_t at = palette_offset; at < bytes.size(); ++at)
        EXPECT_LE(bytes[at], dac_value_mask) << "palette byte " << at - palette_offset;
}

INSTANTIATE_TEST_SUITE_P(Artwork, EveryPalette, testing::ValuesIn(listed_program_names()), program_test_name);

}  // namespace
