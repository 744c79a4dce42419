/*
 * Writes one intro's measured frames as CSV: comment lines that identify the intro and the
 * executable, a header, then one row a frame with its clocks from frame_figures() and its retraces
 * on each reference PC.
 */
#include "frame_data.h"

#include "reference_pcs.h"

namespace clock_model {

void write_frame_data(std::ostream& out, const MeasuredIntro& intro, const std::string& executable,
                      const std::string& digest) {
    out << "# " << intro.name << ": every counted frame's cost on the clock model of docs/cost-table.md ("
        << intro.cycle << "), written by scripts/cost-table.sh\n"
        << "# executable " << executable << " fnv1a64 " << digest << "\n"
        << "# clocks: the frame's CPU part, every cost counted; then for each PC the retraces (70 Hz) it is shown "
           "for, on a board with "
        << board_name(Board::posted_writes) << "\n"
        << "frame,clocks_386,clocks_486";
    // The header and the rows both walk reference_pcs() in its own order, which is what keeps each
    // count under its PC's name.
    for (const ReferencePc& pc : reference_pcs()) out << "," << pc.name;
    out << "\n";
    for (size_t i = 0; i < intro.frames.size(); ++i) {
        const FrameCost& frame = intro.frames[i];
        const FrameFigures figures = frame_figures(frame);
        // Frames are numbered from 1, so index 0 is written as frame 1.
        out << i + 1 << "," << figures.figure_386 << "," << figures.figure_486;
        for (const ReferencePc& pc : reference_pcs()) out << "," << frame_retraces(pc, frame, Board::posted_writes);
        out << "\n";
    }
}

}  // namespace clock_model
