// Artwork made for tests: every pixel and palette byte is a known function
// of its position, so a misplaced byte shows.
#pragma once

#include <cstdint>
#include <vector>

// 64768 bytes: pixel (x, y) = (x * 7 + y * 13 + seed) mod 256, palette
// byte i = (i + seed) mod 64.
std::vector<uint8_t> make_test_artwork(uint8_t seed = 0);
