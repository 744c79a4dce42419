/*
 * Converts measured frames into whole retraces on each reference PC and gathers them, with the
 * identity of the executable, into a pace table.
 */
#include "frame_pace.h"

#include <cmath>

#include "cost_model.h"

namespace test_pc {

uint32_t retraces_on(const pace::ReferencePc& pc, const FrameCost& frame) {
    const FrameFigures figures = frame_figures(frame);
    const FrameWork work = pc.processor == pace::Processor::i386
                               ? frame_work_386(i386_isa(), figures.figure_386, frame.video)
                               : frame_work_486(i486_vlb(), figures.figure_486, frame.video);
    // The small subtraction keeps a frame that fills its periods exactly from gaining one by
    // floating-point error: 2.0000000001 periods round up to 2, 2.1 to 3.
    const double periods = std::ceil(frame_seconds(work, pc.megahertz * 1e6) * refresh_hz - 1e-9);
    // A frame with no work at all is still shown for one retrace.
    return periods < 1 ? 1 : static_cast<uint32_t>(periods);
}

pace::PaceTable pace_table_of(const MeasuredIntro& intro, const ListedProgram& listed, const std::string& executable,
                              const std::string& sha256) {
    pace::PaceTable table;
    table.program = intro.name;
    table.executable = executable;
    table.sha256 = sha256;
    table.frames = static_cast<uint32_t>(intro.frames.size());
    // The zero test also guards the remainder. With a cycle of 100, 200 counted frames repeat and
    // 250 do not, as they would resume in mid-cycle.
    table.repeats = listed.cycle != 0 && table.frames % listed.cycle == 0;
    for (const pace::ReferencePc& pc : pace::reference_pcs()) {
        pace::PcRetraces line{std::string(pc.name), {}};
        for (const FrameCost& frame : intro.frames) {
            line.retraces.push_back(static_cast<uint8_t>(retraces_on(pc, frame)));
        }
        table.pcs.push_back(std::move(line));
    }
    return table;
}

}  // namespace test_pc
