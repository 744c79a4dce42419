#include "reference_pcs.h"

#include "cost_table.h"

namespace clock_model {

namespace {

constexpr ReferencePc pcs[] = {
    {"386DX-25", false, 25}, {"386DX-33", false, 33}, {"386DX-40", false, 40}, {"486SX-16", true, 16},
    {"486SX-25", true, 25},  {"486DX-33", true, 33},  {"486DX2-66", true, 66},
};

}  // namespace

std::span<const ReferencePc> reference_pcs() { return pcs; }

FrameWork frame_work_on(const ReferencePc& pc, const FrameCost& frame, Board board) {
    const FrameFigures figures = frame_figures(frame);
    return pc.i486 ? frame_work_486(i486_vlb(), figures.figure_486, frame.video, board)
                   : frame_work_386(i386_isa(), figures.figure_386, frame.video, board);
}

uint32_t frame_retraces(const ReferencePc& pc, const FrameCost& frame, Board board) {
    return retraces(frame_seconds(frame_work_on(pc, frame, board), pc.megahertz * 1e6));
}

}  // namespace clock_model
