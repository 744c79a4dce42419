#include "frame_clear.h"

#include "frame_buffer.h"

void clear_frame() { clear_frame_rows(0, FrameBuffer::height); }
