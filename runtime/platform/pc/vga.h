// The VGA as the video BIOS and the program see it: the BIOS video mode,
// the DAC (256 entries of red, green and blue, 6 bits each) and the mode
// 13h screen. The bytes live where each machine keeps them (given at
// construction); the rules for changing them live here.
#pragma once

#include <stdint.h>

#include "dac.h"
#include "machine_numbers.h"

namespace pc {

class Vga {
public:
    // `video`: frame_size bytes of palette indices; `dac`: palette_size
    // bytes, both zero until boot() clears them again.
    constexpr Vga(uint8_t* video, uint8_t* dac, uint8_t mode) : video_(video), dac_(dac), mode_(mode) {}

    void boot(uint8_t mode) {
        mode_ = mode;
        __builtin_memset(video_, 0, frame_size);
        __builtin_memset(dac_, 0, palette_size);
    }

    uint8_t mode() const { return mode_; }
    // 00h: the mode is what a later 0Fh reports, exactly as given; the
    // screen is cleared unless the mode number asks to keep it; the DAC
    // gets the BIOS's colours, which a program replaces before it shows
    // anything. Every PC here stands in the same ones for them, whatever the
    // mode: a grey ramp, entry i at i / 4 in red, green and blue.
    void set_mode(uint8_t mode) {
        mode_ = mode;
        if ((mode & keep_video_memory_bit) == 0) __builtin_memset(video_, 0, frame_size);
        for (uint32_t i = 0; i < palette_entries; ++i) {
            for (uint32_t c = 0; c < 3; ++c) dac_[3 * i + c] = static_cast<uint8_t>(i / 4);
        }
    }

    // 10h/12h: `count` entries from entry `first`, three values each; the
    // DAC keeps the low 6 bits of each, and entries past the last are not
    // set.
    void set_dac_block(uint16_t first, uint16_t count, const uint8_t* values) {
        for (uint32_t i = 0; i < count && first + i < palette_entries; ++i) {
            for (uint32_t c = 0; c < 3; ++c) {
                dac_[3 * (first + i) + c] = static_cast<uint8_t>(values[3 * i + c] & dac_value_mask);
            }
        }
    }
    const uint8_t* dac() const { return dac_; }
    uint8_t* dac() { return dac_; }

    // The screen as presented: the program's copy of its frame buffer.
    void present(const uint8_t* frame) { __builtin_memcpy(video_, frame, frame_size); }
    const uint8_t* video_memory() const { return video_; }

private:
    uint8_t* video_;
    uint8_t* dac_;
    uint8_t mode_;
};

}  // namespace pc
