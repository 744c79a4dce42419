// Host: the frame buffer and the asset block are plain memory, so far
// pointers are plain pointers (see far_memory.h).
#pragma once

#define INTRO_FRAME_SPACE
#define INTRO_ASSET_SPACE
