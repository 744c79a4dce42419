// Web: the frame buffer and the asset block are in the module's one linear
// memory, so far pointers are plain pointers (see far_memory.h).
#pragma once

#define INTRO_FRAME_SPACE
#define INTRO_ASSET_SPACE
