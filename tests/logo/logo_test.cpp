// The waving logo against the closed-form model of logo_model.h.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "logo.h"
#include "logo_model.h"
#include "machine_numbers.h"
#include "platform_segments.h"

namespace {

using Banner = std::function<uint8_t(int r, int k)>;

constexpr Phase frame_step = 0x10000000;


// The picture around the banner holds EEh, so a read outside it shows.
void load_banner(const Banner& banner) {
    std::memset(asset_block, 0xEE, picture_size);
    for (int r = 1; r <= banner_height; ++r)
        for (int k = 1; k <= banner_width; ++k)
            asset_block[(banner_top - 1 + r) * frame_width + banner_left - 1 + k] = banner(r, k);
}

uint8_t never_zero(int r, int k) { return static_cast<uint8_t>((r * 31 + k * 7) % 255 + 1); }
// Odd rows colour 0 over even rows that are not: 0 must win where it is later.
uint8_t zero_odd_rows(int r, int k) { return r % 2 ? 0 : static_cast<uint8_t>(k % 200 + 1); }

Pixels draw_at(Phase phase, uint16_t top_row) {
    logo_reset();
    for (Phase p = 0; p != phase; p += frame_step) logo_advance();
    std::memset(host_frame_buffer, 0x77, sizeof host_frame_buffer);  // must be cleared
    logo_draw(top_row);
    Pixels pixels;
    std::memcpy(pixels.data(), host_frame_buffer, pixels.size());
    return pixels;
}

size_t non_zero_pixels(const Pixels& pixels) {
    size_t count = 0;
    for (uint8_t pixel : pixels) count += pixel != 0;
    return count;
}

std::string at(Phase phase, int top_row) {
    return "phase " + std::to_string(phase >> 28) + "0000000h, top row " + std::to_string(top_row);
}

constexpr uint16_t top_rows[] = {7, 10, 75, 140};

// `check` for both banners, every top row above and the 16 phases of a turn.
void for_every_banner_top_row_and_phase(const std::function<void(Phase, uint16_t)>& check) {
    for (Banner banner : {Banner(never_zero), Banner(zero_odd_rows)}) {
        load_banner(banner);
        for (uint16_t top_row : top_rows) {
            for (Phase phase = 0, n = 0; n < 16; ++n, phase += frame_step) {
                SCOPED_TRACE(at(phase, top_row));
                check(phase, top_row);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

TEST(LogoDraw, EveryPhaseAndTopRowMatchesTheModel) {
    for_every_banner_top_row_and_phase([](Phase phase, uint16_t top_row) {
        ASSERT_EQ(draw_at(phase, top_row), model_logo(asset_block, phase, top_row));
    });
}

// With a banner of no colour 0, the non-zero pixels are the distinct
// offsets written.
TEST(LogoDraw, WritesLandOnTheStatedNumberOfDistinctPixels) {
    load_banner(never_zero);
    struct Case {
        Phase phase;
        size_t distinct;
    };
    for (const Case& c : {Case{0, 13925}, Case{frame_step, 13900}}) {
        for (uint16_t top_row : {uint16_t{10}, uint16_t{75}}) {
            SCOPED_TRACE(at(c.phase, top_row));
            EXPECT_EQ(non_zero_pixels(draw_at(c.phase, top_row)), c.distinct);
        }
    }
}

TEST(LogoDraw, BannerPixelsLandWhereStated) {
    load_banner(never_zero);
    struct Case {
        Phase phase;
        uint16_t top_row;
        int r, k;  // block pixel
        int x, y;  // screen pixel
    };
    const Case cases[] = {
        {0, 10, 1, 295, 295, 11},                // column 295 at entry 0, d = 0
        {0, 10, 1, 1, 1, 18},                    // column 1 at entry 608, d = +7
        {frame_step, 10, 50, 295, 0, 64},        // sheared to column 320: column 0 of the next row
        {frame_step, 10, 49, 295, 319, 62},      // the last column of its own row
        {4 * frame_step, 140, 50, 295, 0, 199},  // d = +8 at the lowest top row: offset 63680
        {7 * frame_step, 7, 1, 1, 1, 0},         // d = -8 at the highest: offset 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(at(c.phase, c.top_row) + ", block row " + std::to_string(c.r) + " column " + std::to_string(c.k));
        EXPECT_EQ(draw_at(c.phase, c.top_row)[static_cast<size_t>(c.y * frame_width + c.x)],
                  banner_pixel(asset_block, c.r, c.k));
    }
}

// Column 0 holds only the byte of block row 50, column 295, at row
// T + 51 + d(295); over one cycle d(295) runs through the listed values.
TEST(LogoDraw, ColumnZeroHoldsOnlyTheRightEdgeByte) {
    load_banner(never_zero);
    constexpr int displacements[16] = {0, 3, 5, 7, 8, 7, 5, 3, 0, -4, -6, -8, -8, -8, -6, -4};
    const std::set<int> stated_rows[] = {{53, 55, 57, 61, 64, 66, 68, 69}, {118, 120, 122, 126, 129, 131, 133, 134}};
    const uint16_t program_top_rows[] = {10, 75};
    for (int program = 0; program < 2; ++program) {
        const uint16_t top_row = program_top_rows[program];
        std::set<int> rows;
        for (int n = 0; n < 16; ++n) {
            const Phase phase = frame_step * static_cast<Phase>(n);
            SCOPED_TRACE(at(phase, top_row));
            const Pixels pixels = draw_at(phase, top_row);
            for (int y = 0; y < frame_height; ++y) {
                if (pixels[static_cast<size_t>(y * frame_width)] == 0) continue;
                EXPECT_EQ(y, top_row + 51 + displacements[n]);
                EXPECT_EQ(pixels[static_cast<size_t>(y * frame_width)], banner_pixel(asset_block, 50, 295));
                rows.insert(y);
            }
        }
        EXPECT_EQ(rows, stated_rows[program]);
    }
}

TEST(LogoDraw, NothingIsWrittenOutsideTheBand) {
    load_banner(never_zero);
    for (uint16_t top_row : top_rows) {
        for (Phase phase = 0, n = 0; n < 16; ++n, phase += frame_step) {
            SCOPED_TRACE(at(phase, top_row));
            const Pixels pixels = draw_at(phase, top_row);
            for (int y = 0; y < frame_height; ++y) {
                const bool in_band = y >= top_row - 7 && y <= top_row + 58;
                const bool in_reach_of_the_edge_byte = y >= top_row + 43 && y <= top_row + 59;
                for (int x = 0; x < frame_width; ++x) {
                    if (pixels[static_cast<size_t>(y * frame_width + x)] == 0) continue;
                    ASSERT_TRUE(x == 0 ? in_reach_of_the_edge_byte : in_band) << "pixel " << x << ", " << y;
                }
            }
        }
    }
}

// Over the band the frame is what logo_draw makes of it; the rows outside
// keep what they held, so a program can clear the rest as it needs.
TEST(LogoDrawOverBand, DrawsTheLogoOverAClearedBandAndLeavesTheOtherRows) {
    for_every_banner_top_row_and_phase([](Phase phase, uint16_t top_row) {
        const Pixels whole = draw_at(phase, top_row);
        std::memset(host_frame_buffer, 0x77, sizeof host_frame_buffer);
        logo_draw_over_band(top_row);
        const int band_top = top_row - 7, band_bottom = top_row + 59;
        ASSERT_EQ(logo_band_top_row(top_row), band_top);
        ASSERT_EQ(band_top + logo_band_rows - 1, band_bottom);
        for (int y = 0; y < frame_height; ++y) {
            for (int x = 0; x < frame_width; ++x) {
                const size_t i = static_cast<size_t>(y * frame_width + x);
                const uint8_t expected = y >= band_top && y <= band_bottom ? whole[i] : 0x77;
                ASSERT_EQ(host_frame_buffer[i], expected) << "pixel " << x << ", " << y;
            }
        }
    });
}

TEST(LogoPhase, SixteenStepsMakeOneTurnSoFrame17EqualsFrame1) {
    load_banner(zero_odd_rows);
    logo_reset();
    EXPECT_EQ(logo_phase(), 0u);
    std::array<Pixels, 17> frames;
    for (Pixels& frame : frames) {
        logo_advance();
        logo_draw(75);
        std::memcpy(frame.data(), host_frame_buffer, frame.size());
    }
    EXPECT_EQ(logo_phase(), 17 * frame_step);
    EXPECT_EQ(frames[16], frames[0]);
    for (int n = 1; n < 16; ++n) EXPECT_NE(frames[static_cast<size_t>(n)], frames[0]) << "frame " << n + 1;
}

TEST(LogoPhase, DrawLeavesThePhaseAlone) {
    load_banner(never_zero);
    logo_reset();
    logo_advance();
    logo_draw(10);
    logo_draw(75);
    EXPECT_EQ(logo_phase(), frame_step);
}

}  // namespace
