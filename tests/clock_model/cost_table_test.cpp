// The cost table's figures from measured frames: the worst frame is the
// one that needs the fastest clock, the video writes' iterations are left
// out of the CPU part, and before/after rows pair the same intro and step
// even where a step exists on one side only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cost_table.h"

namespace {

clock_model::FrameCost frame(uint64_t step_clocks_386, uint64_t step_clocks_486, const char* step) {
    clock_model::FrameCost cost;
    cost.steps = step_clocks_386 / 4;
    cost.by_step[step] = cost.steps;
    cost.steps_clocks = {step_clocks_386, step_clocks_486};
    cost.by_step_clocks[step] = cost.steps_clocks;
    // The copy: 16000 double words by REP MOVSD, plus 71 and 50 other clocks.
    cost.present = 16018;
    cost.present_clocks = {64000 + 71, 48000 + 50};
    cost.video = {16000, 0, 64000, 48000, 16000};
    return cost;
}

clock_model::MeasuredIntro intro(const char* name, std::vector<clock_model::FrameCost> frames) {
    clock_model::MeasuredIntro m;
    m.name = name;
    m.cycle = "two frames";
    m.frames = std::move(frames);
    return m;
}

std::string table(const clock_model::CostRuns& runs) {
    std::ostringstream out;
    clock_model::write_cost_table(out, runs.after);
    return out.str();
}

std::string before_after(const clock_model::CostRuns& runs) {
    std::ostringstream out;
    clock_model::write_before_after(out, runs);
    return out.str();
}

std::string row_of(const std::string& text, const std::string& start) {
    const size_t at = text.find("\n" + start);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(CostTable, TheWorstFrameAndItsSlowestClocks) {
    // Frame 2 is the worst on both: 519,768 + 71 = 519,839 CPU clocks on the
    // 386 (83 MHz with 8 ms on the ISA bus), 465,747 + 50 on the 486.
    clock_model::CostRuns runs;
    runs.after = {intro("demo", {frame(100000, 90000, "draw"), frame(519768, 465747, "draw")})};
    const std::string text = table(runs);
    EXPECT_EQ(row_of(text, "| demo | 2 |"),
              "| demo | 2 | 2 | 519,839 | 0 | 0 | **519,839** | – | – | 2 | 465,797 | 0 | **465,797** | – | – |")
        << text;
    const std::string row = row_of(text, "| demo | 25,000 |");
    EXPECT_NE(row.find("| 83 MHz | 25 MHz | 38 MHz |"), std::string::npos) << row;
}

// The 386 takes the larger of the table (with the misaligned accesses) and
// the code-fetch floor, frame by frame; the 486 the table with its own
// extra for the same accesses. Frame 1 needs the most by the floor, frame 2
// by the table alone.
TEST(CostTable, EveryCostCountedAgainstTheBudget) {
    clock_model::FrameCost floored = frame(150000, 120000, "draw");
    floored.misaligned_accesses = 1000;  // 2,000 386 and 3,000 486 clocks of those above
    floored.floor_386 = 200000;
    clock_model::FrameCost tabled = frame(180000, 100000, "draw");
    tabled.floor_386 = 180071;
    clock_model::CostRuns runs;
    runs.after = {intro("fireworks", {floored, tabled})};
    const std::string text = table(runs);
    const std::string row = row_of(text, "| fireworks | 2 |");
    EXPECT_EQ(row,
              "| fireworks | 2 | 1 | 148,071 | 2,000 | 200,000 | **200,000** | 157,000 (over) | 125,000 (over) "
              "| 1 | 117,050 | 3,000 | **120,050** | 145,000 (met) | 100,000 (over) |")
        << text;
    // The short table is the part between the markers.
    const size_t begin = text.find(clock_model::cost_summary_begin);
    const size_t end = text.find(clock_model::cost_summary_end);
    const size_t at = text.find(row);
    EXPECT_TRUE(begin < at && at < end) << text;
    // At 25 MHz the floor's 200,000 clocks (8.0 ms) and the bus's 8.0 ms
    // miss the retrace; the table's 150,071 alone would not.
    EXPECT_EQ(row_of(text, "| fireworks | posted writes |"),
              "| fireworks | posted writes | 35 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz |")
        << text;
}

TEST(CostTable, TheRateOnPcsOfTheTimeIsSetByTheSlowestFrame) {
    // 519,839 CPU clocks on a 386: 20.8 ms at 25 MHz with 8 ms on the bus
    // is three periods, 13.0 + 8 ms at 40 MHz two. 465,797 on a 486: at 16
    // MHz the copy is the processor's (3.0 ms), 32.1 ms in all; at 66 MHz
    // 7.1 + 1.92 ms, within one period.
    clock_model::CostRuns runs;
    runs.after = {intro("demo", {frame(100000, 90000, "draw"), frame(519768, 465747, "draw")})};
    const std::string row = row_of(table(runs), "| demo | posted writes |");
    EXPECT_EQ(row,
              "| demo | posted writes | 23.3 Hz (mean 35) | 35 Hz (mean 46.7) | 35 Hz (mean 46.7) | 23.3 Hz (mean 35) "
              "| 35 Hz (mean 46.7) | 35 Hz (mean 46.7) | 70 Hz |")
        << table(runs);
}

// Without posted writes each of the copy's 16,000 reads takes 2 clocks of
// the frame's own: 189,929 + 71 CPU clocks on a 386 fit a period at 33 MHz
// with posted writes (5.76 + 8 ms), not without (6.73 + 8 ms); at 25 MHz
// neither fits (7.6 + 8 ms), at 40 MHz both (5.55 + 8 ms without). The 486
// frame fits at 16 MHz either way (5.6 ms and a copy of 3.0 or 3.92 ms).
TEST(CostTable, TheRatesOfBothKindsOfBoard) {
    clock_model::CostRuns runs;
    runs.after = {intro("demo", {frame(189929, 90000, "draw")})};
    const std::string text = table(runs);
    EXPECT_EQ(row_of(text, "| demo | posted writes |"),
              "| demo | posted writes | 35 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz |")
        << text;
    EXPECT_EQ(row_of(text, "| demo | no posted writes |"),
              "| demo | no posted writes | 35 Hz | 35 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz | 70 Hz |")
        << text;
}

TEST(CostTable, BeforeAndAfterPairTheSameIntroAndStep) {
    const clock_model::CostRuns runs{{intro("demo", {frame(100000, 90000, "draw_fast")})},
                                     {intro("demo", {frame(400000, 300000, "draw")})},
                                     "commit 1234567"};
    const std::string text = before_after(runs);
    EXPECT_NE(text.find("Before and after (commit 1234567"), std::string::npos);
    const std::string frames_row = row_of(text, "| demo | 100,000 → 25,000 |");
    EXPECT_NE(frames_row.find("| 400,071 → 100,071 |"), std::string::npos) << text;
    EXPECT_NE(row_of(text, "| demo | `draw` | 100,000 → – |"), "") << text;
    EXPECT_NE(row_of(text, "| demo | `draw_fast` | – → 25,000 |"), "") << text;
}

}  // namespace
