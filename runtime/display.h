// The display operations of the program frame.
#pragma once

#include <stdint.h>

void enter_graphics_mode();
void restore_video_mode();
void set_palette();
void wait_vertical_retrace();
void present_frame();

// The BIOS mode number found at start-up; 0 until enter_graphics_mode.
uint8_t saved_video_mode();
