// DOS: the frame buffer's segment is in FS and the asset block's in GS for
// the whole run, so both blocks start at offset 0 of their address space.
#pragma once

#include "far_memory.h"

inline FramePixels platform_frame_pixels() { return reinterpret_cast<FramePixels>(0); }
inline AssetBytes platform_asset_bytes() { return reinterpret_cast<AssetBytes>(0); }
