// Whole plasma frames against the closed form: for pixel (x, y), with S the
// SineTable and phases modulo 2^32,
//   a1 = S[16y mod 2048] * 2^18 + P1 + 100000h * x * (x - 1)
//   a2 = S[8y mod 2048] * 2^19 + P2 + 2000000h * x + 80000h * x * (x - 1)
//   pixel = (b(a1 div 2^21) + b((a2 div 2^21 + 512) mod 2048)) mod 256,
// where b(i) = floor(S[i] / 256) + 64. Computed here in 64-bit arithmetic
// with multiplications and modulo, not with the effect's running sums.
#include <gtest/gtest.h>

#include "plasma_frames.h"
#include "sine_table.h"

namespace {

constexpr int64_t turn = int64_t{1} << 32;
constexpr int64_t entry_span = int64_t{1} << 21;  // one SineTable entry of phase

int64_t modulo(int64_t value, int64_t modulus) { return ((value % modulus) + modulus) % modulus; }

int64_t floor_divide(int64_t value, int64_t divisor) { return (value - modulo(value, divisor)) / divisor; }

int64_t entry(int64_t index) { return sine_table[modulo(index, 2048)]; }

int64_t layer_value(int64_t index) { return floor_divide(entry(index), 256) + 64; }

uint8_t closed_form_pixel(int64_t phase, int64_t x, int64_t y) {
    const int64_t a1 = modulo(entry(16 * y) * (int64_t{1} << 18) + phase + 0x100000 * x * (x - 1), turn);
    const int64_t a2 = modulo(entry(8 * y) * (int64_t{1} << 19) + phase + 0x2000000 * x + 0x80000 * x * (x - 1), turn);
    const int64_t b1 = layer_value(a1 / entry_span);
    const int64_t b2 = layer_value(a2 / entry_span + 512);
    return static_cast<uint8_t>(modulo(b1 + b2, 256));
}

TEST(PlasmaClosedForm, EveryFrameOfTheCycleMatchesPixelForPixel) {
    for (uint32_t advances = 0; advances < 16; ++advances) {
        const int64_t phase = modulo(int64_t{0x10000000} * advances, turn);
        const Pixels frame = plasma_frame_after(advances);
        uint32_t mismatches = 0;
        for (int64_t y = 0; y < FrameBuffer::height; ++y) {
            for (int64_t x = 0; x < FrameBuffer::width; ++x) {
                const uint8_t expected = closed_form_pixel(phase, x, y);
                const uint8_t actual = pixel_at(frame, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                if (actual != expected && ++mismatches <= 5) {
                    ADD_FAILURE() << "phase " << std::hex << phase << std::dec << ", pixel (" << x << ", " << y
                                  << "): " << int{actual} << " instead of " << int{expected};
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << "after " << advances << " advances";
    }
}

}  // namespace
