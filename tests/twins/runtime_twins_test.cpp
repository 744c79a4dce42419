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
#include "text_stamps.h"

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

    template <typename T>
    static void append(std::vector<uint8_t>& bytes, const std::vector<T>& items) {
        const size_t at = bytes.size();
        bytes.resize(at + items.size() * sizeof(T));
        if (!items.empty()) std::memcpy(bytes.data() + at, items.data(), items.size() * sizeof(T));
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

// Cells anywhere in the frame, each taking one of a list of stamps, each
// stamp a random run of the word pieces (whole groups) and of the byte
// pieces, pieces anywhere in a stamp's reach and overlapping each other;
// lists of any length, empty stamps included.
TEST_F(RuntimeTwins, TextDrawStampCells) {
    constexpr uint16_t stamp_reach = 17 * frame_width + 16;  // a cell and its shadow
    constexpr uint16_t word_groups = 40, byte_count = 200;
    for (int c = 0; c < cases; ++c) {
        std::vector<WordPiece> words(word_groups * pieces_per_group);
        for (WordPiece& word : words) word = {uniform(0, stamp_reach - 4), static_cast<uint32_t>(random())};
        std::vector<BytePiece> bytes(byte_count);
        for (BytePiece& byte : bytes) byte = {uniform(0, stamp_reach - 1), static_cast<uint8_t>(random())};
        std::vector<GlyphStamp> stamps(uniform(1, 60));
        for (GlyphStamp& stamp : stamps) {
            stamp.first_word = static_cast<uint16_t>(uniform(0, word_groups) * pieces_per_group);
            stamp.word_groups = uniform(0, word_groups - stamp.first_word / pieces_per_group);
            stamp.first_byte = uniform(0, byte_count);
            stamp.byte_count = uniform(0, byte_count - stamp.first_byte);
        }
        std::vector<PageCell> cells(uniform(0, 100));
        for (PageCell& cell : cells) {
            cell.origin = uniform(0, frame_size - stamp_reach);
            cell.glyph = static_cast<uint8_t>(uniform(0, static_cast<uint32_t>(stamps.size() - 1)));
        }
        fill_frames();
        text_draw_stamp_cells(cells.data(), static_cast<uint16_t>(cells.size()), stamps.data(), words.data(),
                              bytes.data());
        std::vector<uint8_t> lists;
        append(lists, words);
        append(lists, bytes);
        append(lists, stamps);
        append(lists, cells);
        const uint16_t near_words = dos.place_near_data(lists);
        ASSERT_NE(near_words, 0);
        const auto near_bytes = static_cast<uint16_t>(near_words + words.size() * sizeof(WordPiece));
        const auto near_stamps = static_cast<uint16_t>(near_bytes + bytes.size() * sizeof(BytePiece));
        const auto near_cells = static_cast<uint16_t>(near_stamps + stamps.size() * sizeof(GlyphStamp));
        ASSERT_EQ(dos.call("text_draw_stamp_cells", {near_cells, static_cast<uint32_t>(cells.size()), near_stamps,
                                                     near_words, near_bytes}),
                  "");
        std::ostringstream cells_text;
        for (const PageCell& cell : cells) {
            const GlyphStamp& stamp = stamps[cell.glyph];
            cells_text << " {" << cell.origin << ", glyph " << int(cell.glyph) << ": " << stamp.first_word << ", "
                       << stamp.word_groups << ", " << stamp.first_byte << ", " << stamp.byte_count << "}";
        }
        ASSERT_EQ(first_difference(), -1) << "text_draw_stamp_cells, cells" << cells_text.str();
    }
}

}  // namespace
