// Every counted frame's clocks as a picture (SVG): the 386 and the 486
// figure of each frame against the frame number, with the budget lines of
// the PCs of the rate table (the most CPU clocks a frame may take on each
// and still be shown for one retrace, or two, on a board with posted
// writes), so that the dear frames and their margins show at a glance.
#pragma once

#include <ostream>

#include "cost_table.h"

namespace clock_model {

void write_cost_plot(std::ostream& out, const MeasuredIntro& intro);

}  // namespace clock_model
