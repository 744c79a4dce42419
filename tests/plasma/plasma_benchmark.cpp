// One frame of the plasma: both layers over all 64000 pixels.
#include <benchmark/benchmark.h>

#include "frame_buffer.h"
#include "plasma.h"

namespace {

void plasma_draw_frame(benchmark::State& state) {
    plasma_reset();
    for (auto _ : state) {
        plasma_advance();
        plasma_draw();
        benchmark::DoNotOptimize(FrameBuffer::pixels()[0]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FrameBuffer::size);
}
BENCHMARK(plasma_draw_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
