// The runtime's DOS assembly twins (runtime/dos/*.S, as linked into a DOS
// executable) against their C++ twins (as the host runs them), one routine
// at a time, over random inputs: a difference names the routine and the
// case. The programs' frames are held to the host's as wholes by the
// conformance tests; these find which twin broke.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "frame_clear.h"
#include "logo.h"
#include "logo_blocks.h"
#include "machine_numbers.h"
#include "platform_segments.h"
#include "routine_runner.h"

namespace {

constexpr int cases = 200;

class RuntimeTwins : public testing::Test {
protected:
    RoutineRunner dos{TWINS_EXECUTABLE, TWINS_ELF};
    std::mt19937 random{0x7115};

    void SetUp() override { ASSERT_EQ(dos.error(), ""); }

    uint16_t uniform(uint32_t low, uint32_t high) {
        return static_cast<uint16_t>(std::uniform_int_distribution<uint32_t>(low, high)(random));
    }

    // The same random bytes in the host's frame and the emulated PC's.
    void fill_frames() {
        for (uint8_t& pixel : host_frame_buffer) pixel = static_cast<uint8_t>(random());
        dos.write_frame(host_frame_buffer, frame_size);
    }
    void fill_assets() {
        for (uint8_t& byte : asset_block) byte = static_cast<uint8_t>(random());
        dos.write_asset(asset_block, asset_block_size);
    }

    // The first frame offset where the two twins' frames differ, or -1.
    int first_difference() {
        const std::vector<uint8_t> frame = dos.frame(frame_size);
        for (int i = 0; i < frame_size; ++i) {
            if (frame[i] != host_frame_buffer[i]) return i;
        }
        return -1;
    }
};

TEST_F(RuntimeTwins, ClearFrameRows) {
    for (int c = 0; c < cases; ++c) {
        const uint16_t first_row = uniform(0, frame_height);
        const uint16_t row_count = uniform(0, frame_height - first_row);
        fill_frames();
        clear_frame_rows(first_row, row_count);
        ASSERT_EQ(dos.call("clear_frame_rows", {first_row, row_count}), "");
        ASSERT_EQ(first_difference(), -1) << "clear_frame_rows(" << first_row << ", " << row_count << ")";
    }
}

// Blocks anywhere in the picture and the frame (the copy neither clips nor
// checks), of every width, overlapping each other, in lists of any length;
// the destinations relative to a random top offset, wrapping.
TEST_F(RuntimeTwins, LogoCopyBlocks) {
    constexpr uint16_t block_reach = (logo_block_rows - 1) * frame_width + logo_block_rows / 2 + 4;
    constexpr uint16_t widths[] = {1, 2, 4};
    for (int c = 0; c < cases; ++c) {
        std::vector<LogoBlock> blocks(uniform(0, 140));
        const uint16_t top_offset = uniform(0, 0xFFFF);
        for (LogoBlock& block : blocks) {
            block.source = uniform(0, frame_size - block_reach);
            block.destination = static_cast<uint16_t>(uniform(0, frame_size - block_reach) - top_offset);
            block.width = widths[uniform(0, 2)];
        }
        fill_frames();
        fill_assets();
        logo_copy_blocks(blocks.data(), static_cast<uint16_t>(blocks.size()), top_offset);
        std::vector<uint8_t> list(blocks.size() * sizeof(LogoBlock));
        if (!list.empty()) std::memcpy(list.data(), blocks.data(), list.size());
        const uint16_t near_list = dos.place_near_data(list);
        ASSERT_NE(near_list, 0);
        ASSERT_EQ(dos.call("logo_copy_blocks", {near_list, static_cast<uint32_t>(blocks.size()), top_offset}), "");
        const int difference = first_difference();
        std::ostringstream blocks_text;
        for (const LogoBlock& block : blocks) blocks_text << " {" << block.source << ", " << block.destination << ", " << block.width << "}";
        ASSERT_EQ(difference, -1) << "logo_copy_blocks, top offset " << top_offset << ", blocks" << blocks_text.str();
    }
}

}  // namespace
