// The wavylogo intro: the waving logo across the middle of the screen with
// the text pages over it.
#pragma once

#include <stdint.h>

constexpr uint16_t wavylogo_logo_top_row = 75;
constexpr uint16_t wavylogo_page_time = 200;  // frames

void wavylogo_init_steps();
void wavylogo_frame_steps();
