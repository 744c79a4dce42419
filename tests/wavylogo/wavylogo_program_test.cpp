// The wavylogo program as the program frame runs it: frame n shows the logo
// at phase n x 10000000h on top row 75 with page ((n - 1) div 200) mod 6 over
// it, worked out by the logo and pager models.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "headless_run.h"
#include "logo_model.h"
#include "machine_numbers.h"
#include "pager_model.h"
#include "wavylogo_pages.h"
#include "wavylogo_steps.h"

namespace {

constexpr uint32_t cycle = 1200;

const std::vector<uint8_t>& artwork() {
    static const std::vector<uint8_t> bytes = program_artwork("wavylogo");
    return bytes;
}

Pixels expected_frame(uint32_t n, uint32_t page) {
    const std::string_view text(wavylogo_page_set + 242 * page, 242);
    return model_page(model_logo(artwork().data(), 0x10000000u * n, 75), artwork().data(), text);
}

Pixels expected_frame(uint32_t n) { return expected_frame(n, (n - 1) / 200 % 6); }

bool same_palette(const pc::Palette& palette) {
    return std::memcmp(palette.data(), artwork().data() + palette_offset, palette.size()) == 0;
}

// One whole cycle and the first frame of the next.
TEST(WavylogoProgram, EveryFrameOfACycleShowsItsPageOverItsLogoStep) {
    const HeadlessRun run = run_headless(wavylogo_init_steps, wavylogo_frame_steps, artwork(), cycle + 1);
    ASSERT_EQ(run.frames.size(), cycle + 1);
    EXPECT_FALSE(run.return_code.has_value());
    for (uint32_t n = 1; n <= cycle + 1; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        ASSERT_EQ(run.frames[n - 1].pixels, expected_frame(n));
        ASSERT_TRUE(same_palette(run.frames[n - 1].palette));
    }
    // The artwork tells the pages apart: frame 200 is not page 2, frame 201
    // is not page 1, and frame 1201 repeats frame 1.
    EXPECT_NE(run.frames[199].pixels, expected_frame(200, 1));
    EXPECT_NE(run.frames[200].pixels, expected_frame(201, 0));
    EXPECT_EQ(run.frames[1200].pixels, run.frames[0].pixels);
}

TEST(WavylogoProgram, EscDuringTheFirstFrameEndsAfterItWithCodeZero) {
    const HeadlessRun run = run_headless(wavylogo_init_steps, wavylogo_frame_steps, artwork(), 10, {{1, 0x01}});
    ASSERT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(run.frames[0].pixels, expected_frame(1));
    EXPECT_EQ(run.return_code, std::optional<uint8_t>(0));
}

}  // namespace
