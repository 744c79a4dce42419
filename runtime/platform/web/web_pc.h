// The page's PC: the machine behind platform.h in a web page. It is the
// machine model (runtime/platform/pc), whose video memory, DAC, BIOS video
// mode, interrupt vectors and keyboard controller live in the module's
// memory, where the page reads the screen, plus the module's exports.
//
// The page calls one frame for each retrace that its clock says is due, so
// the retrace is always beginning when the program waits for it. It has no
// file system: the artwork is in the module from the build.
#pragma once

#include <stdint.h>

namespace web_pc {

// One byte from the keyboard controller, raised as IRQ 1 through vector 9
// at once: the page hands keys over between frames, with interrupts enabled,
// as a keyboard interrupts a program that waits for the retrace. Before the
// program installs its handler and after it restores the previous one, the
// byte goes to the BIOS, which nothing here reads.
void deliver_scan_code(uint8_t code);

const uint8_t* video_memory();  // 64000 palette indices, as presented
const uint8_t* dac();           // 256 entries of red, green, blue, 6 bits each
uint8_t video_mode();           // the BIOS mode, 03h before start-up and after shut-down

// What the program wrote with teletype output (the artwork error), up to
// its last `text_capacity` characters.
constexpr uint16_t text_capacity = 80;
const char* text();
uint16_t text_length();

}  // namespace web_pc
