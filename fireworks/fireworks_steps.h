// The fireworks program's steps: the waving logo near the top of the
// screen, with the particle system drawn over it.
#pragma once

#include <stdint.h>

constexpr uint16_t fireworks_random_seed = 0xFC39;
constexpr uint16_t fireworks_logo_top_row = 10;

void fireworks_init_steps();
void fireworks_frame_steps();
