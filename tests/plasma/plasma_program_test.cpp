// The plasma program as run by the program frame: the plasma with the text
// pages over it, a page every 80 frames, the whole picture repeating every
// 480 frames.
#include <gtest/gtest.h>

#include <string_view>

#include "headless_run.h"
#include "machine_numbers.h"
#include "pager_model.h"
#include "plasma_frames.h"
#include "plasma_pages.h"
#include "plasma_steps.h"

namespace {

constexpr uint32_t page_time = 80;
constexpr uint32_t page_bytes = 22 * 11;

uint32_t page_count() {
    uint32_t pages = 0;
    while (plasma_page_set[pages * page_bytes] != 0) ++pages;
    return pages;
}

// Page `page` (from 0) of the plasma's set over a plasma frame.
Pixels with_page(const Pixels& frame, uint32_t page, const std::vector<uint8_t>& artwork) {
    return model_page(frame, artwork.data(), std::string_view(plasma_page_set + page * page_bytes, page_bytes));
}

Pixels expected_program_frame(uint32_t number, const std::vector<uint8_t>& artwork) {
    return with_page(plasma_frame_after(number), (number - 1) / page_time % page_count(), artwork);
}

class PlasmaProgram : public testing::Test {
protected:
    static void SetUpTestSuite() {
        artwork_ = new std::vector<uint8_t>(program_artwork("plasma"));
        run_ = new HeadlessRun(run_headless(plasma_init_steps, plasma_frame_steps, *artwork_, 481));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete artwork_;
    }
    static const Pixels& frame(uint32_t number) { return run_->frames.at(number - 1).pixels; }
    static Pixels screen(uint32_t number) {
        Pixels copy;
        std::copy(frame(number).begin(), frame(number).end(), copy.begin());
        return copy;
    }

    static std::vector<uint8_t>* artwork_;
    static HeadlessRun* run_;
};
std::vector<uint8_t>* PlasmaProgram::artwork_;
HeadlessRun* PlasmaProgram::run_;

TEST_F(PlasmaProgram, FirstFrameIsThePlasmaOneStepOnWithPageOneOverIt) {
    ASSERT_EQ(run_->frames.size(), 481u);
    EXPECT_EQ(frame(1)[0], 211) << "the first cell of page 1 holds a space";
    EXPECT_EQ(screen(1), expected_program_frame(1, *artwork_));
    EXPECT_NE(screen(1), plasma_frame_after(1)) << "page 1 must leave its text on the plasma";
}

TEST_F(PlasmaProgram, EachPageStaysEightyFramesFromFrameOne) {
    ASSERT_EQ(page_count(), 6u);
    for (uint32_t number = 1; number <= 480; ++number) {
        ASSERT_EQ(screen(number), expected_program_frame(number, *artwork_)) << "frame " << number;
    }
    // frame 81 is the first to show page 2: page 1 is gone from it
    EXPECT_NE(screen(81), with_page(plasma_frame_after(81), 0, *artwork_));
    EXPECT_EQ(screen(80), with_page(plasma_frame_after(80), 0, *artwork_));
}

TEST_F(PlasmaProgram, WholePictureRepeatsAfter480Frames) { EXPECT_EQ(frame(481), frame(1)); }

TEST_F(PlasmaProgram, ShowsTheArtworksPalette) {
    const pc::Palette& palette = run_->frames.at(0).palette;
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), artwork_->begin() + palette_offset));
}

}  // namespace
