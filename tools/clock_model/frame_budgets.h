// What each intro's worst frame may cost, CPU part, on the PCs it is made
// for: a bound it must keep and a goal below it, for the 386 (the table
// with the misaligned accesses, or the code-fetch floor where larger) and
// the 486 (the table with the misaligned accesses).
#pragma once

#include <cstdint>
#include <string_view>

namespace clock_model {

struct FrameBudget {
    std::string_view intro;
    uint64_t must_386, must_486;
    uint64_t goal_386, goal_486;
    std::string_view must, goal;  // the machines and rates the bounds stand for
};

// Nothing for an intro without a budget.
const FrameBudget* frame_budget(std::string_view intro);

}  // namespace clock_model
