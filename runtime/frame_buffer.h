// The FrameBuffer: 320x200 palette indices, row-major, pixel (x, y) at
// offset y * 320 + x. Effects draw here; only present_frame reads it.
#pragma once

#include "far_memory.h"
#include "platform_segments.h"

struct FrameBuffer {
    static constexpr uint16_t width = 320;
    static constexpr uint16_t height = 200;
    static constexpr uint16_t size = 64000;

    // The first byte of the buffer; index it with an offset below `size`.
    static FramePixels pixels() { return platform_frame_pixels(); }
};

static_assert(FrameBuffer::width * FrameBuffer::height == FrameBuffer::size);
