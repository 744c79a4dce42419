// Plasma frames for the tests: drawn straight into the FrameBuffer, without
// the program frame around them.
#pragma once

#include <array>
#include <cstdint>

#include "frame_buffer.h"
#include "pixels.h"
#include "plasma.h"

static_assert(FrameBuffer::size == std::tuple_size_v<Pixels>);

// The FrameBuffer as it stands.
inline Pixels current_frame_buffer() {
    Pixels frame;
    const FramePixels pixels = FrameBuffer::pixels();
    for (uint32_t offset = 0; offset < FrameBuffer::size; ++offset) frame[offset] = pixels[offset];
    return frame;
}

inline void fill_frame_buffer(uint8_t value) {
    const FramePixels pixels = FrameBuffer::pixels();
    for (uint32_t offset = 0; offset < FrameBuffer::size; ++offset) pixels[offset] = value;
}

// The frame drawn after a reset and `advances` calls of plasma_advance; the
// first frame the program shows is advances = 1.
inline Pixels plasma_frame_after(uint32_t advances) {
    plasma_reset();
    for (uint32_t i = 0; i < advances; ++i) plasma_advance();
    plasma_draw();
    return current_frame_buffer();
}

inline uint8_t pixel_at(const Pixels& frame, uint32_t x, uint32_t y) { return frame[y * FrameBuffer::width + x]; }
