// The cycle that programs.list gives an intro is the frames after which its
// pictures repeat exactly: over two cycles, each frame n + cycle is frame n,
// pixels and DAC, and after no fewer frames (no divisor of the cycle) do they
// all repeat. The DOS build is checked against the host, the cost tool traces
// and the README loops over that many frames, so a cycle that is not the
// pictures' would make each of them cover the wrong frames. (A single picture
// may come back sooner: the plasma's every 16 frames under one page of text.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_run.h"
#include "program_registry.h"
#include "programs_list.h"

namespace {

struct CycleCase {
    std::string name;
    uint32_t cycle;
};

void PrintTo(const CycleCase& intro, std::ostream* out) { *out << intro.name << " " << intro.cycle; }

// The listed intros with a cycle (one driven by the random generator has none).
std::vector<CycleCase> cycle_cases() {
    std::vector<CycleCase> cases;
    for (const ListedProgram& program : listed_programs)
        if (program.cycle != 0) cases.push_back({std::string(program.name), program.cycle});
    return cases;
}

bool same_picture(const CapturedFrame& a, const CapturedFrame& b) {
    return a.pixels == b.pixels && a.palette == b.palette;
}

class ListedCycle : public testing::TestWithParam<CycleCase> {};

// Whether, over the frames run, each frame n + period is frame n.
bool repeats_after(const std::vector<CapturedFrame>& frames, uint32_t period) {
    for (size_t n = 0; n + period < frames.size(); ++n)
        if (!same_picture(frames[n + period], frames[n])) return false;
    return true;
}

TEST_P(ListedCycle, ThePicturesRepeatAfterTheListedFramesAndNoFewer) {
    const CycleCase& intro = GetParam();
    const RegisteredProgram* program = find_program(intro.name);
    ASSERT_TRUE(program) << intro.name;
    const HeadlessRun run =
        run_headless(program->init_steps, program->frame_steps, program_artwork(intro.name.c_str()), 2 * intro.cycle);
    ASSERT_EQ(run.frames.size(), 2 * intro.cycle);
    EXPECT_TRUE(repeats_after(run.frames, intro.cycle)) << "the frames of the second cycle are not the first's";
    for (uint32_t period = 1; period < intro.cycle; ++period)
        if (intro.cycle % period == 0)
            EXPECT_FALSE(repeats_after(run.frames, period)) << "the frames repeat after " << period << " already";
}

INSTANTIATE_TEST_SUITE_P(EveryIntro, ListedCycle, testing::ValuesIn(cycle_cases()),
                         [](const testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

}  // namespace
