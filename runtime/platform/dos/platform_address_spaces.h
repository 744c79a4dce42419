// DOS: the frame buffer is reached through FS and the asset block through
// GS, each a segment of its own (see far_memory.h).
#pragma once

#define INTRO_FRAME_SPACE __attribute__((address_space(257)))  // FS
#define INTRO_ASSET_SPACE __attribute__((address_space(256)))  // GS
