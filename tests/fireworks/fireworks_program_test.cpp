// The fireworks program as run by the program frame: each frame is the
// waving logo alone with the particles of that frame's step laid over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fireworks_steps.h"
#include "headless_run.h"
#include "logo.h"
#include "machine_numbers.h"
#include "particle_fixtures.h"
#include "test_artwork.h"

namespace {

using fixtures::Pixel;

void logo_only_init_steps() { logo_reset(); }
void logo_only_frame_steps() {
    logo_advance();
    logo_draw(fireworks_logo_top_row);
}

std::vector<uint8_t> fireworks_test_artwork() {
    const auto committed = std::filesystem::path(INTRO_SOURCE_DIR) / "assets/fireworks/font.raw";
    return std::filesystem::exists(committed) ? program_artwork("fireworks") : make_test_artwork(3);
}

class FireworksProgram : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::vector<uint8_t> artwork = fireworks_test_artwork();
        show = run_headless(fireworks_init_steps, fireworks_frame_steps, artwork, frames).frames;
        logo_alone = run_headless(logo_only_init_steps, logo_only_frame_steps, artwork, frames).frames;
    }

    // The pixels of frame n (from 1) that differ from the logo alone.
    static std::vector<Pixel> particle_pixels(uint32_t n) {
        std::vector<Pixel> found;
        const Pixels& with = show.at(n - 1).pixels;
        const Pixels& without = logo_alone.at(n - 1).pixels;
        for (int offset = 0; offset < frame_size; ++offset) {
            if (with[offset] != without[offset])
                found.push_back({offset % frame_width, offset / frame_width, with[offset]});
        }
        return found;
    }

    static constexpr uint32_t frames = 14;
    static inline std::vector<CapturedFrame> show;
    static inline std::vector<CapturedFrame> logo_alone;
};

TEST_F(FireworksProgram, FirstFiveFramesShowTheLogoAlone) {
    ASSERT_EQ(show.size(), frames);
    for (uint32_t n = 1; n <= 5; ++n) EXPECT_TRUE(particle_pixels(n).empty()) << "frame " << n;
    EXPECT_EQ(show[0].palette, logo_alone[0].palette);
}

TEST_F(FireworksProgram, FirstRocketsRiseFromTheBottomEdge) {
    EXPECT_EQ(particle_pixels(6), (std::vector<Pixel>{{171, 197, 0x48}}));
    EXPECT_EQ(particle_pixels(7), (std::vector<Pixel>{{171, 194, 0x48}}));
    EXPECT_EQ(particle_pixels(8), (std::vector<Pixel>{{171, 191, 0x48}, {191, 197, 0xEE}}));
}

// The rocket launched in frame 9 is at (116, 191) in frame 12 and bursts in
// frame 13 at (117.0, 188.2); its sparks move at most 2 pixels a step, so
// from frame 14 they show within columns 115..118 and rows 186..190.
TEST_F(FireworksProgram, FirstBurstInFrame13ShowsItsSparksFromFrame14) {
    auto in_burst_reach = [](const Pixel& p) {
        return p.column >= 115 && p.column <= 118 && p.row >= 186 && p.row <= 190;
    };
    const std::vector<Pixel> frame12 = particle_pixels(12);
    EXPECT_EQ(frame12.size(), 4u);
    EXPECT_NE(std::find(frame12.begin(), frame12.end(), Pixel{116, 191, 0x76}), frame12.end());

    // The rockets of frames 5, 7 and 11; the burst's sparks are not drawn yet.
    EXPECT_EQ(particle_pixels(13), (std::vector<Pixel>{{173, 176, 0x48}, {197, 182, 0xEE}, {193, 194, 0xD1}}));

    std::vector<Pixel> rockets;
    int sparks = 0;
    for (const Pixel& p : particle_pixels(14)) {
        if (in_burst_reach(p)) {
            ++sparks;
        } else {
            rockets.push_back(p);
        }
    }
    EXPECT_GT(sparks, 0);
    EXPECT_EQ(rockets.size(), 4u) << "those of frames 5, 7 and 11, and the one launched in frame 13";
}

}  // namespace
