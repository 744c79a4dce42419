// The plasma program's steps: the plasma over the whole screen with the
// text pages laid over it.
#pragma once

#include <stdint.h>

// Frames each page of text stays on the screen.
constexpr uint16_t plasma_page_time = 80;

void plasma_init_steps();
void plasma_frame_steps();
