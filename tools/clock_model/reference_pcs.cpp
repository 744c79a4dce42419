/*
 * Holds the table of reference PCs and computes how long a frame stays on screen on each, from its
 * clock figures and its video writes.
 */
#include "reference_pcs.h"

#include <cmath>

#include "cost_table.h"

namespace test_pc {

namespace {

constexpr ReferencePc pcs[] = {
    {"386DX-25", false, 25}, {"386DX-33", false, 33}, {"386DX-40", false, 40}, {"486SX-16", true, 16},
    {"486SX-25", true, 25},  {"486DX-33", true, 33},  {"486DX2-66", true, 66},
};

}  // namespace

std::span<const ReferencePc> reference_pcs() { return pcs; }

FrameWork frame_work_on(const ReferencePc& pc, const FrameCost& frame) {
    const FrameFigures figures = frame_figures(frame);
    return pc.i486 ? frame_work_486(i486_vlb(), figures.figure_486, frame.video)
                   : frame_work_386(i386_isa(), figures.figure_386, frame.video);
}

uint32_t frame_retraces(const ReferencePc& pc, const FrameCost& frame) {
    // Retraces come whole, so 1.2 periods count as 2; the tiny allowance stops rounding error from
    // adding one to an exact fit.
    const double periods = std::ceil(frame_seconds(frame_work_on(pc, frame), pc.megahertz * 1e6) * refresh_hz - 1e-9);
    return periods < 1 ? 1 : static_cast<uint32_t>(periods);
}

}  // namespace test_pc
