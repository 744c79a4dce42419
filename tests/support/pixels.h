// The one pixel array of the tests: a 320x200 mode 13h screen of palette
// indices, row-major (the same type as the emulated machines' pc::Screen).
#pragma once

#include <array>
#include <cstdint>

#include "machine_numbers.h"

using Pixels = std::array<uint8_t, frame_size>;
