// Clearing the FrameBuffer, in whole rows, to colour 0.
#pragma once

#include <stdint.h>

#include "platform_twins.h"

extern "C" {
// Rows first_row .. first_row + row_count - 1, within the frame. An assembly
// twin: portable/frame_clear_rows.cpp (host and web) and
// dos/frame_clear_rows.S (DOS, in 16-bit addressing), held to each other by
// a test on the emulated PC.
INTRO_TWIN_CALL void clear_frame_rows(uint16_t first_row, uint16_t row_count);
}

// All 200 rows.
void clear_frame();
