// The C++ twin of dos/frame_clear_rows.S, for the host and the web page.
#include "frame_buffer.h"
#include "frame_clear.h"

namespace {

constexpr uint16_t words_per_row = FrameBuffer::width / 4;

}  // namespace

// A row a pass, its 80 stores in line: on a 386 a loop's taken jump costs as
// much as several stores.
void clear_frame_rows(uint16_t first_row, uint16_t row_count) {
    FrameWords row = reinterpret_cast<FrameWords>(FrameBuffer::pixels()) + first_row * words_per_row;
    for (uint16_t r = 0; r < row_count; ++r, row += words_per_row) {
#pragma clang loop unroll(full)
        for (uint16_t w = 0; w < words_per_row; ++w) row[w] = 0;
    }
}
