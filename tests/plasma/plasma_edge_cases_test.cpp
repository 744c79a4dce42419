// The plasma's known pixels and its whole-frame properties.
#include <gtest/gtest.h>

#include <bitset>

#include "plasma_frames.h"

namespace {

struct KnownPixel {
    uint32_t advances;  // 0: phases 0; 1: phases 10000000h, the first frame shown
    uint32_t x;
    uint32_t y;
    uint8_t expected;
    const char* why;
};

const KnownPixel known_pixels[] = {
    {0, 0, 0, 192, "entries 0 and 512: 64 + 128"},
    {0, 319, 0, 109, "entries 1569 (-16300) and 256 (11585): 0 + 109"},
    {1, 0, 0, 211, "entries 128 (6270) and 640 (15137): 88 + 123"},
    {1, 0, 199, 117, "bottom-left of the first frame shown"},
    {1, 319, 199, 193, "bottom-right of the first frame shown"},
    {1, 225, 22, 0, "entries 510 and 513, both 16384: 128 + 128 wraps to 0"},
};

TEST(PlasmaKnownPixels, MatchTheLayerEntriesTheyUse) {
    for (const KnownPixel& known : known_pixels) {
        const Pixels frame = plasma_frame_after(known.advances);
        EXPECT_EQ(pixel_at(frame, known.x, known.y), known.expected)
            << "pixel (" << known.x << ", " << known.y << ") after " << known.advances << " advances: " << known.why;
    }
}

TEST(PlasmaAnimation, SeventeenthFrameShownEqualsTheFirst) {
    const Pixels first = plasma_frame_after(1);
    EXPECT_EQ(plasma_frame_after(17), first);
    // and the frames between differ from it, so the cycle is not shorter
    for (uint32_t advances = 2; advances <= 16; ++advances) {
        EXPECT_NE(plasma_frame_after(advances), first) << "frame " << advances;
    }
}

TEST(PlasmaAnimation, DrawingLeavesThePhasesUnchanged) {
    const Pixels first = plasma_frame_after(1);
    plasma_draw();
    EXPECT_EQ(current_frame_buffer(), first);
    plasma_advance();
    plasma_draw();
    EXPECT_EQ(current_frame_buffer(), plasma_frame_after(2));
}

TEST(PlasmaColours, FirstFrameShownUsesEveryIndex) {
    const Pixels frame = plasma_frame_after(1);
    std::bitset<256> seen;
    for (uint8_t pixel : frame) seen.set(pixel);
    EXPECT_TRUE(seen.all()) << seen.count() << " of 256 indexes seen";
}

TEST(PlasmaColours, ResultDoesNotDependOnWhatTheFrameBufferHeld) {
    const Pixels reference = plasma_frame_after(1);
    for (uint8_t held : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0xFF}}) {
        fill_frame_buffer(held);
        plasma_draw();
        EXPECT_EQ(current_frame_buffer(), reference) << "buffer held " << int{held};
    }
    // a buffer that holds a different frame of the plasma itself
    plasma_frame_after(5);
    plasma_reset();
    plasma_advance();
    plasma_draw();
    EXPECT_EQ(current_frame_buffer(), reference);
}

}  // namespace
