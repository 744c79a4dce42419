// What both emulated PCs, the host's virtual PC and the test PC that runs the
// real DOS executables, hand over and take in: the screen and the DAC at each
// present, and the scan codes that a run feeds its keyboard controller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "machine_numbers.h"

namespace pc {

using Screen = std::array<uint8_t, frame_size>;     // mode 13h video memory: palette indices, row-major
using Palette = std::array<uint8_t, palette_size>;  // the DAC: 6-bit red, green, blue of each colour

// Video memory and the DAC of one present.
struct PresentedFrame {
    uint32_t number;  // 1 for the first present of a run
    const Screen& pixels;
    const Palette& palette;
};

// Returns false to stop the run after this frame.
using FrameSink = std::function<bool(const PresentedFrame&)>;

// A byte for the keyboard controller, raised as IRQ 1 through vector 9 while
// the program waits for the retrace of frame `frame` (1-based).
struct ScheduledScanCode {
    uint32_t frame;
    uint8_t code;
};

}  // namespace pc
