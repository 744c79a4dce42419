// Host: the frame buffer and the asset block are ordinary static arrays.
#pragma once

#include <stdint.h>

#include "far_memory.h"

extern uint8_t host_frame_buffer[64000];
extern uint8_t asset_block[64768];

inline FramePixels platform_frame_pixels() { return host_frame_buffer; }
inline AssetBytes platform_asset_bytes() { return asset_block; }
