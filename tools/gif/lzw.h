// The LZW compression of GIF image data: variable-length codes from 9 to 12
// bits for 8-bit pixels, a clear code whenever the code table is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

constexpr int minimum_code_size = 8;  // the pixels are 8-bit palette indices

// The code stream of `count` pixels, clear code first and end code last,
// packed least significant bit first (not yet cut into sub-blocks).
std::vector<uint8_t> lzw_compress(const uint8_t* pixels, size_t count);

}  // namespace gif
