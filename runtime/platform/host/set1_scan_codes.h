// What an AT keyboard in scan code set 1 sends for a key on the host's
// keyboard: the make code when it goes down (again for each typematic
// repeat), the make code with bit 7 set when it comes up, and the E0h prefix
// before both for the grey keys that the enhanced keyboard added.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <vector>

// The bytes for one press (or repeat) or release; empty for a key that the
// keyboard does not have.
std::vector<uint8_t> set1_bytes(SDL_Scancode key, bool pressed);
