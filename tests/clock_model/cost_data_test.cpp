// Each frame as data and as a picture: the data file has a line a frame,
// its figures and its retraces on each PC as the rate table counts them,
// under the executable's digest; the plot draws every frame and the budget
// lines that lie in its range.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cost_plot.h"
#include "frame_data.h"

namespace {

// As cost_table_test's: the copy of 16,000 double words and 71 and 50
// other clocks of the present.
clock_model::FrameCost frame(uint64_t step_clocks_386, uint64_t step_clocks_486) {
    clock_model::FrameCost cost;
    cost.steps_clocks = {step_clocks_386, step_clocks_486};
    cost.by_step_clocks["draw"] = cost.steps_clocks;
    cost.present_clocks = {64000 + 71, 48000 + 50};
    cost.video = {16000, 0, 64000, 48000, 16000};
    return cost;
}

clock_model::MeasuredIntro demo() {
    clock_model::MeasuredIntro m;
    m.name = "demo";
    m.cycle = "frames 1-2";
    m.frames = {frame(100000, 90000), frame(519768, 465747)};
    return m;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CostData, ALineAFrameWithItsRetracesOnEachPc) {
    std::ostringstream out;
    // The digest as pace::file_digest() gives it (pace_table_test checks it).
    clock_model::write_frame_data(out, demo(), "DEMO.EXE", "0123456789abcdef");
    const std::vector<std::string> lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 6u) << out.str();
    EXPECT_EQ(lines[1], "# executable DEMO.EXE fnv1a64 0123456789abcdef");
    EXPECT_EQ(lines[3], "frame,clocks_386,clocks_486,386DX-25,386DX-33,386DX-40,486SX-16,486SX-25,486DX-33,486DX2-66");
    // 100,071 CPU clocks on a 386 fit one period at 25 MHz (4.0 + 8 ms);
    // 519,839 take three there, two at 33 and 40 MHz (cost_table_test's
    // rates); the 486's 465,797 take three at 16 MHz, two at 25 and 33, one
    // at 66.
    EXPECT_EQ(lines[4], "1,100071,90050,1,1,1,1,1,1,1");
    EXPECT_EQ(lines[5], "2,519839,465797,3,2,2,3,2,2,1");
}

TEST(CostData, ThePlotDrawsEveryFrameAndTheBudgetLinesInItsRange) {
    std::ostringstream out;
    clock_model::write_cost_plot(out, demo());
    const std::string svg = out.str();
    ASSERT_EQ(svg.rfind("<svg ", 0), 0u) << svg;
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Two frames: a line of two points a processor.
    size_t polylines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        const std::string points = svg.substr(at, svg.find("/>", at) - at);
        EXPECT_EQ(std::count(points.begin(), points.end(), ','), 2) << points;
        ++polylines;
    }
    EXPECT_EQ(polylines, 2u);
    // The 386DX-25's budget for 70 Hz: 6.29 ms at 25 MHz; its 35 Hz one
    // (514,285) lies below the dearest 386 frame, the 386DX-33's 35 Hz one
    // (678,857) is the first above it and the top of the range (the 486's
    // first above its dearest, the 486SX-25's 35 Hz 666,285, is lower); the
    // 486DX2-66's 35 Hz one is beyond it.
    EXPECT_NE(svg.find(">386DX-25 70 Hz 157,142<"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">386DX-25 35 Hz 514,285<"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">386DX-33 35 Hz 678,857<"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("486DX2-66 35 Hz"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">frame 2: 519,839<"), std::string::npos) << svg;
}

}  // namespace
