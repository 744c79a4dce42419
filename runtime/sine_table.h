// The SineTable shared by the logo and the plasma: 2048 signed entries of
// 16384 * sin(2 pi i / 2048). A Phase's top 11 bits index it.
#pragma once

#include <stdint.h>

constexpr uint16_t sine_table_size = 2048;
extern const int16_t sine_table[sine_table_size];

// A Phase is an unsigned 32-bit angle; 2^32 is one full turn.
using Phase = uint32_t;

inline int16_t sine_of(Phase phase) { return sine_table[phase >> 21]; }
