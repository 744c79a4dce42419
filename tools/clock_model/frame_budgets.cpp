#include "frame_budgets.h"

#include <iterator>

namespace clock_model {

namespace {

// The bounds are the CPU part of a frame at the clock named (cost_model.h:
// at 70 Hz a 386 on the ISA bus has 6.29 ms, a 486 on the local bus 12.37
// ms, or less below 25 MHz where its own copy outlasts the bus), rounded
// down, less the margin named.
constexpr std::string_view fast_must = "70 Hz on a 386DX-25 and on a 486SX-16 with 20 % to spare";
constexpr std::string_view fast_goal = "70 Hz on a 386DX-20; 486 at most 100,000";
constexpr FrameBudget budgets[] = {
    // intro        must 386 / 486     goal 386 / 486
    {"fireworks", 157'000, 145'000, 125'000, 100'000, fast_must, fast_goal},
    {"wavylogo", 157'000, 145'000, 125'000, 100'000, fast_must, fast_goal},
    {"plasma", 610'000, 300'000, 514'000, 237'000, "35 Hz on a 386DX-33 with 10 % to spare; 70 Hz on a 486SX-25",
     "35 Hz on a 386DX-25; 70 Hz on a 486SX-20"},
};

}  // namespace

const FrameBudget* frame_budget(std::string_view intro) {
    for (const FrameBudget& budget : budgets) {
        if (budget.intro == intro) return &budget;
    }
    return nullptr;
}

}  // namespace clock_model
