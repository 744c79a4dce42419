#include "test_artwork.h"

std::vector<uint8_t> make_test_artwork(uint8_t seed) {
    std::vector<uint8_t> artwork(64768);
    for (uint32_t y = 0; y < 200; ++y) {
        for (uint32_t x = 0; x < 320; ++x) artwork[y * 320 + x] = static_cast<uint8_t>(x * 7 + y * 13 + seed);
    }
    for (uint32_t i = 0; i < 768; ++i) artwork[64000 + i] = static_cast<uint8_t>((i + seed) % 64);
    return artwork;
}
