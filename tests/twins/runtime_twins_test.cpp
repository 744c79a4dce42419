// The runtime's DOS assembly twins (runtime/dos/*.S, as linked into a DOS
// executable) against their C++ twins (as the host runs them), one routine
// at a time, over random inputs: a difference names the routine and the
// case. The programs' frames are held to the host's as wholes by the
// conformance tests; these find which twin broke.
#include <gtest/gtest.h>

#include <algorithm>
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

// A 16-bit or 8-bit argument in its 32-bit register as a caller may leave
// it: the bits above the value's are not the twin's to read.
uint32_t in_register(uint16_t value) { return 0xA5A50000u | value; }
uint32_t byte_in_register(uint8_t value) { return 0xA5A5A500u | value; }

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
        ASSERT_EQ(dos.call("clear_frame_rows", {}, {.eax = in_register(first_row), .edx = in_register(row_count)}), "");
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
        ASSERT_EQ(dos.call("logo_copy_blocks", {},
                           {.eax = in_register(near_list),
                            .edx = in_register(static_cast<uint16_t>(blocks.size())),
                            .ecx = in_register(top_offset)}),
                  "");
        const int difference = first_difference();
        std::ostringstream blocks_text;
        for (const LogoBlock& block : blocks)
            blocks_text << " {" << block.source << ", " << block.destination << ", " << block.width << "}";
        ASSERT_EQ(difference, -1) << "logo_copy_blocks, top offset " << top_offset << ", blocks" << blocks_text.str();
    }
}

// Stamps made by both twins, then laid in cells, the DOS twin's calls and
// answers checked one by one.
class TextStamps : public RuntimeTwins {
protected:
    static constexpr uint16_t stamp_reach = 17 * frame_width + 16;  // a cell and its shadow

    struct Piece {
        bool word;
        uint16_t offset;
        uint32_t pixels;
    };

    std::vector<uint8_t> filled;  // the frame as draw filled it, before the cells

    // Both twins forget their stamps.
    void clear() {
        text_stamps_clear();
        ASSERT_EQ(dos.call("text_stamps_clear", {}), "");
    }

    // Adds a piece on both twins; their answers, host first.
    std::pair<bool, bool> add(const Piece& piece) {
        const bool host = piece.word ? text_stamp_add_word(piece.offset, piece.pixels)
                                     : text_stamp_add_byte(piece.offset, static_cast<uint8_t>(piece.pixels));
        const std::string error =
            dos.call(piece.word ? "text_stamp_add_word" : "text_stamp_add_byte", {},
                     {.eax = in_register(piece.offset),
                      .edx = piece.word ? piece.pixels : byte_in_register(static_cast<uint8_t>(piece.pixels))});
        EXPECT_EQ(error, "");
        return {host, (dos.returned_eax() & 0xFF) != 0};
    }

    std::pair<bool, bool> finish(uint8_t glyph) {
        const bool host = text_stamp_finish(glyph);
        EXPECT_EQ(dos.call("text_stamp_finish", {}, {.eax = byte_in_register(glyph)}), "");
        return {host, (dos.returned_eax() & 0xFF) != 0};
    }

    // Lays the cells on both twins' copies of the same random frame; the
    // first offset where they differ, or -1.
    int draw(const std::vector<PageCell>& cells) {
        fill_frames();
        filled.assign(host_frame_buffer, host_frame_buffer + frame_size);
        text_draw_stamp_cells(cells.data(), static_cast<uint16_t>(cells.size()));
        std::vector<uint8_t> list(cells.size() * sizeof(PageCell));
        if (!list.empty()) std::memcpy(list.data(), cells.data(), list.size());
        const uint16_t near_cells = dos.place_near_data(list);
        EXPECT_NE(near_cells, 0);
        EXPECT_EQ(dos.call("text_draw_stamp_cells", {},
                           {.eax = in_register(near_cells), .edx = in_register(static_cast<uint16_t>(cells.size()))}),
                  "");
        return first_difference();
    }

    std::vector<PageCell> random_cells(uint16_t most) {
        std::vector<PageCell> cells(uniform(0, most));
        for (PageCell& cell : cells) {
            cell.origin = uniform(0, frame_size - stamp_reach);
            cell.glyph = static_cast<uint8_t>(uniform(0, glyph_count - 1));
        }
        return cells;
    }

    // A random pixel of a stamp's picture: mostly the glyph's colour and the
    // shadow's, whose pieces the DOS twin writes from registers, sometimes any
    // byte.
    uint8_t random_pixel() {
        const uint16_t kind = uniform(0, 9);
        return kind < 5 ? 0xFF : kind < 9 ? 0x00 : static_cast<uint8_t>(random());
    }
};

// A random subset of the glyphs gets a stamp, in random order: pieces of
// both kinds, interleaved, anywhere in the stamp's reach and overlapping,
// their pixels read from one random picture per stamp so that they agree
// where they overlap; empty stamps included. Then cells of any glyph,
// overlapping each other, in lists of any length.
TEST_F(TextStamps, LaidAsTheHostLaysThem) {
    for (int c = 0; c < cases; ++c) {
        clear();
        std::vector<uint8_t> glyphs(glyph_count);
        for (uint8_t g = 0; g < glyph_count; ++g) glyphs[g] = g;
        std::shuffle(glyphs.begin(), glyphs.end(), random);
        glyphs.resize(uniform(0, glyph_count));
        std::ostringstream made;
        for (const uint8_t glyph : glyphs) {
            std::vector<uint8_t> picture(stamp_reach);
            for (uint8_t& pixel : picture) pixel = random_pixel();
            const uint16_t words = uniform(0, 24), bytes = uniform(0, 9);
            std::vector<Piece> pieces;
            for (uint16_t w = 0; w < words; ++w) {
                const uint16_t offset = uniform(0, stamp_reach - 4);
                uint32_t pixels = 0;
                std::memcpy(&pixels, picture.data() + offset, 4);
                pieces.push_back({true, offset, pixels});
            }
            for (uint16_t b = 0; b < bytes; ++b) {
                const uint16_t offset = uniform(0, stamp_reach - 1);
                pieces.push_back({false, offset, picture[offset]});
            }
            std::shuffle(pieces.begin(), pieces.end(), random);
            made << " glyph " << int(glyph) << ":";
            for (const Piece& piece : pieces) {
                made << (piece.word ? " w" : " b") << piece.offset << "=" << std::hex << piece.pixels << std::dec;
                ASSERT_EQ(add(piece), std::make_pair(true, true)) << "case " << c << made.str();
            }
            ASSERT_EQ(finish(glyph), std::make_pair(true, true)) << "case " << c << made.str();
        }
        for (int d = 0; d < 3; ++d) {
            const std::vector<PageCell> cells = random_cells(100);
            std::ostringstream cells_text;
            for (const PageCell& cell : cells) cells_text << " {" << cell.origin << ", " << int(cell.glyph) << "}";
            ASSERT_EQ(draw(cells), -1) << "case " << c << ", stamps" << made.str() << "; cells" << cells_text.str();
        }
    }
}

// A stamp too large for the room: each twin refuses a piece at some point
// (where, is each twin's own), refuses every piece after it, drops the
// stamp, which then draws nothing, and has its room again for the next.
TEST_F(TextStamps, StampWithoutRoomIsDropped) {
    clear();
    const Piece small_word{true, 3 * frame_width + 5, 0x12FF0034}, small_byte{false, 700, 0x00};
    ASSERT_EQ(add(small_word), std::make_pair(true, true));
    ASSERT_EQ(finish(1), std::make_pair(true, true));
    bool host_refused = false, dos_refused = false;
    for (int p = 0; p < 4000 && !(host_refused && dos_refused); ++p) {
        const Piece piece{true, uniform(0, stamp_reach - 4), static_cast<uint32_t>(random()) | 1};
        const auto [host, dos_answer] = add(piece);
        ASSERT_FALSE(host && host_refused) << "the host twin took a piece after refusing one";
        ASSERT_FALSE(dos_answer && dos_refused) << "the DOS twin took a piece after refusing one";
        host_refused = !host;
        dos_refused = !dos_answer;
    }
    ASSERT_TRUE(host_refused && dos_refused);
    ASSERT_EQ(add(small_byte), std::make_pair(false, false));
    ASSERT_EQ(finish(2), std::make_pair(false, false));
    // The room is free again: a stamp made now fits.
    ASSERT_EQ(add(small_byte), std::make_pair(true, true));
    ASSERT_EQ(add(small_word), std::make_pair(true, true));
    ASSERT_EQ(finish(3), std::make_pair(true, true));
    const std::vector<PageCell> cells = {{100, 2}, {5000, 1}, {20000, 3}, {20320, 2}, {40000, 0}};
    ASSERT_EQ(draw(cells), -1);
    // The dropped stamp draws nothing (and the DOS twin's frame is the host's).
    ASSERT_EQ(draw({{100, 2}, {30000, 2}}), -1);
    EXPECT_TRUE(std::equal(filled.begin(), filled.end(), host_frame_buffer));
    ASSERT_EQ(draw({{100, 3}}), -1);
    EXPECT_FALSE(std::equal(filled.begin(), filled.end(), host_frame_buffer));
}

}  // namespace
