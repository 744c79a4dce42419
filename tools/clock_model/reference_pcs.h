// PCs of the time that the cost table gives the rates for: 386DXs with a
// 16-bit ISA VGA card, 486s with a VESA local bus card (a 486SX is a 486DX
// without the FPU, with the same integer clocks); and how many retraces of
// the 70 Hz refresh each frame is shown for on one.
#pragma once

#include <cstdint>
#include <span>

#include "cost_model.h"
#include "step_costs.h"

namespace test_pc {

struct ReferencePc {
    const char* name;
    bool i486;  // else a 386DX
    double megahertz;
};

std::span<const ReferencePc> reference_pcs();

// The frame's work on the PC's processor, its CPU part every cost counted
// (frame_figures()).
FrameWork frame_work_on(const ReferencePc& pc, const FrameCost& frame);
// A frame that misses a retrace waits for the next; one retrace at least.
uint32_t frame_retraces(const ReferencePc& pc, const FrameCost& frame);

}  // namespace test_pc
