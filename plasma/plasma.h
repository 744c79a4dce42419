// The two-layer sine plasma: a full-screen effect computed afresh for every
// pixel of the FrameBuffer in each frame. The first layer stores a value in
// every pixel, the second adds its own value modulo 256.
#pragma once

// Both layer phases back to 0.
void plasma_reset();

// Both layer phases on by one sixteenth of a turn; the animation repeats
// every 16 frames.
void plasma_advance();

// Writes all 64000 bytes of the FrameBuffer from the two phases; what the
// buffer held before has no effect. Leaves the phases unchanged.
void plasma_draw();
