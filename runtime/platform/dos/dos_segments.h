// The paragraph addresses that the start-up code works out once, from the
// segment the program was loaded at. FS and GS hold the last two for the whole
// run; these copies serve DOS and BIOS calls that take a segment.
#pragma once

#include <stdint.h>

extern "C" {
extern uint16_t dos_program_segment;  // CS = DS = ES = SS
extern uint16_t dos_asset_segment;    // GS: the asset block, offset 0
extern uint16_t dos_frame_segment;    // FS: the frame buffer, offset 0
}
