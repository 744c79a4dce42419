// The retraces of the 70 Hz refresh that a frame takes on a PC of the rate
// table: the retrace wait holds every frame to the next retrace, so a frame
// that misses one waits for the next. The rate table's rates and the pace
// tables (pace_table.h) are both made of it.
#pragma once

#include <cstdint>
#include <string>

#include "cost_table.h"
#include "pace_table.h"
#include "programs_list.h"
#include "reference_pcs.h"

namespace test_pc {

uint32_t retraces_on(const pace::ReferencePc& pc, const FrameCost& frame);

// The pace table of an intro's measured frames, every PC of the rate table,
// counted from the executable named, whose bytes have that SHA-256; the
// frames after the counted ones repeat them when they are the intro's cycle.
pace::PaceTable pace_table_of(const MeasuredIntro& intro, const ListedProgram& listed, const std::string& executable,
                              const std::string& sha256);

}  // namespace test_pc
