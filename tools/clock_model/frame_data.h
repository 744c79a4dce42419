// Every counted frame's cost as data, one line a frame, for what paces the
// intros as a PC of the time would (docs/cost/NAME-frames.csv):
//
//   # NAME: ... (comment lines begin with #)
//   # executable STEM.EXE fnv1a64 HEX16
//   frame,clocks_386,clocks_486,386DX-25,...,486DX2-66
//   1,527427,222844,3,2,2,2,1,1,1
//
// frame 1 is the first frame shown; the clocks are its CPU part with every
// cost counted (the cost table's figures); then, for each PC of the rate
// table, the retraces of the 70 Hz refresh it is shown for on a board with
// posted writes. The digest is of the executable counted, so that a table
// older than the executable can be told.
#pragma once

#include <ostream>
#include <string>

#include "cost_table.h"

namespace clock_model {

// `digest`: the executable's, 16 hex digits (pace::file_digest()).
void write_frame_data(std::ostream& out, const MeasuredIntro& intro, const std::string& executable,
                      const std::string& digest);

}  // namespace clock_model
