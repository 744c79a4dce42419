// The AssetImage: a 320x200 picture in FrameBuffer layout followed by a
// 256-entry palette of 6-bit red, green, blue. The program's one instance is
// the asset block, stored in its own executable (see asset.h).
#pragma once

#include "far_memory.h"
#include "platform_segments.h"

struct AssetImage {
    static constexpr uint16_t picture_size = 64000;
    static constexpr uint16_t palette_offset = 64000;
    static constexpr uint16_t palette_size = 768;
    static constexpr uint16_t size = 64768;  // FD00h, one DOS read or write

    // The first byte of the asset block: picture offset 0.
    static AssetBytes bytes() { return platform_asset_bytes(); }
};

static_assert(AssetImage::picture_size + AssetImage::palette_size == AssetImage::size);
static_assert(AssetImage::size == 0xFD00);
