// The VGA DAC's 6-bit colour values as the 8-bit channels that pictures and
// displays take.
#pragma once

#include <stdint.h>

namespace pc {

// 0 -> 0, 63 -> 255: the top bits repeat in the low two.
constexpr uint8_t dac_to_8bit(uint8_t value) { return static_cast<uint8_t>((value << 2) | (value >> 4)); }

}  // namespace pc
