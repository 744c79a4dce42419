// The capture tool's --pc: the timed pictures at a PC's pace, made by the
// tool as a user runs it and read back against the program's frames run
// headless here and the committed pace table (paces/<intro>.txt): each
// frame of the run in its order, held for the retraces the PC takes to
// make the next.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "command_run.h"
#include "gif_decoder.h"
#include "headless_run.h"
#include "pace_table.h"
#include "program_registry.h"
#include "scratch_folder.h"
#include "share_preset.h"
#include "shown_colours.h"
#include "video_fidelity.h"

namespace fs = std::filesystem;

namespace {

std::string artwork_path(const std::string& program) {
    return std::string(INTRO_SOURCE_DIR) + "/assets/" + program + "/font.raw";
}

CommandOutcome capture(const std::string& program, const std::string& arguments) {
    return run_command(std::string(CAPTURE_TOOL) + " --program " + program + " --asset " + artwork_path(program) + " " +
                       arguments);
}

pace::PaceTable committed_table(const std::string& program) {
    std::ifstream in(std::string(INTRO_SOURCE_DIR) + "/paces/" + program + ".txt");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto parsed = pace::parse_pace_table(text);
    if (const auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << program << ": " << *error;
    return std::get<pace::PaceTable>(std::move(parsed));
}

// The retrace from which the screen shows frame k, at [k] for k from 1 to
// frames + 1: frame 1 from retrace 1, each next one as many retraces later
// as the PC takes to make it, by the table (counted, or past the counted
// frames: its cycle again, or its worst).
std::vector<uint32_t> first_retraces(const pace::PaceTable& table, const std::string& pc, uint32_t frames) {
    const pace::PcRetraces& line = *pace::find_pc(table, pc);
    std::vector<uint32_t> start(frames + 2, 1);
    for (uint32_t k = 1; k <= frames; ++k) start[k + 1] = start[k] + pace::retraces_of_frame(table, line, k + 1);
    return start;
}

class CapturePace : public testing::Test {
protected:
    ScratchFolder scratch_{"capture-pace-test"};
    const fs::path& folder_ = scratch_.path();
};

TEST_F(CapturePace, PlasmaAt386Dx25HoldsEachFrameForTheRetracesOfTheNext) {
    constexpr uint32_t frames = 480;  // the cycle
    const std::string pc = "386DX-25";
    const pace::PaceTable table = committed_table("plasma");
    // The screen shows frame k from retrace start[k] on; frame `frames` is
    // held up to retrace `last`.
    const std::vector<uint32_t> start = first_retraces(table, pc, frames);
    const uint32_t last = start[frames + 1] - 1;
    const double rate = 70.0 * frames / last;
    std::printf("plasma at %s: %u frames in %u retraces, %.2f frames a second\n", pc.c_str(), frames, last, rate);
    EXPECT_GE(rate, 23.3);
    EXPECT_LE(rate, 35.0);
    EXPECT_NEAR(rate, pace::mean_rate(*pace::find_pc(table, pc)), 1e-9) << "the table's mean over its cycle";

    const fs::path gif = folder_ / "plasma.gif", mp4 = folder_ / "plasma.mp4";
    const bool with_mp4 = run_command("command -v ffmpeg ffprobe > /dev/null").status == 0;
    const CommandOutcome made =
        capture("plasma", "--frames " + std::to_string(frames) + " --scale 1 --pc " + pc + " --gif " + gif.string() +
                              (with_mp4 ? " --mp4 " + mp4.string() : std::string()));
    ASSERT_EQ(made.status, 0) << made.output;

    // The GIF takes every second retrace, 1, 3, 5 ...: the frame on the
    // screen then; a frame taken twice is one picture of the summed delay.
    // So every frame (each held two retraces at least) is a picture, in
    // order, and each ends within a retrace and a rounding of its time.
    const RegisteredProgram* plasma = find_program("plasma");
    const HeadlessRun run = run_headless(plasma->init_steps, plasma->frame_steps, program_artwork("plasma"), frames);
    ASSERT_EQ(run.frames.size(), frames);
    GifSize size;
    uint32_t pictures = 0, hundredths = 0;
    std::vector<uint32_t> wrong, late;
    const auto error = read_gif(gif, size, [&](const DecodedGif::Frame& picture) {
        const uint32_t number = ++pictures;
        if (number > frames || picture.pixels != shown_colours(run.frames[number - 1], 1)) wrong.push_back(number);
        hundredths += picture.delay;
        const double ends = (start[std::min(number, frames) + 1] - 1) * 100.0 / 70;
        if (std::abs(hundredths - ends) > 100.0 / 70 + 0.5) late.push_back(number);
    });
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(pictures, frames);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " GIF pictures are not the frame of their number, first " << wrong[0];
    EXPECT_TRUE(late.empty()) << late.size() << " pictures end off their time, first " << late[0];
    EXPECT_NEAR(hundredths, last * 100.0 / 70, 1.0) << "the GIF lasts the retraces";

    if (!with_mp4) {
        std::puts("no ffmpeg: the MP4 is not checked");
        return;
    }
    // The MP4 at 70 frames a second: one picture a retrace.
    const VideoTags tags = probe_video(mp4);
    EXPECT_EQ(tags.rate, "70/1");
    EXPECT_EQ(tags.frames, last);
}

// The share file at 35 frames a second takes every second retrace of the
// screen at the PC's pace, 1, 3, 5 ...: as many pictures as half the
// retraces that its frames are shown for, not half its frames.
TEST_F(CapturePace, TheShareFileTakesEverySecondRetraceAtThePcsPace) {
    if (run_command("command -v ffmpeg ffprobe > /dev/null").status != 0) GTEST_SKIP() << "no ffmpeg";
    const std::string pc = "386DX-25";
    const pace::PaceTable table = committed_table("plasma");
    const uint32_t frames = share_frames("plasma");
    // Frame `frames` is held up to the retrace before frame frames + 1.
    const uint32_t last = first_retraces(table, pc, frames)[frames + 1] - 1;
    std::printf("plasma's share file at %s: %u frames shown for %u retraces\n", pc.c_str(), frames, last);

    const fs::path share = folder_ / "plasma-share.mp4";
    const CommandOutcome made = capture("plasma", "--pc " + pc + " --share " + share.string());
    ASSERT_EQ(made.status, 0) << made.output;
    const VideoTags tags = probe_video(share);
    EXPECT_EQ(tags.rate, "35/1");
    EXPECT_EQ(tags.frames, (last + 1) / 2);
}

// Where every frame takes one retrace (fireworks on a 386DX-25, every intro
// on a 486DX2-66), the GIF is the one made without a PC, byte for byte.
TEST_F(CapturePace, AtSeventyFramesASecondTheGifIsTheUnpacedOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"fireworks", "386DX-25"}, {"fireworks", "486DX2-66"}, {"plasma", "486DX2-66"}, {"wavylogo", "486DX2-66"}};
    for (const auto& [program, pc] : cases) {
        SCOPED_TRACE(std::string(program) + " at " + pc);
        const pace::PaceTable table = committed_table(program);
        const auto& line = pace::find_pc(table, pc)->retraces;
        EXPECT_EQ(std::accumulate(line.begin(), line.end(), uint64_t{0}), line.size())
            << "every counted frame one retrace";
        const fs::path paced = folder_ / "paced.gif", unpaced = folder_ / "unpaced.gif";
        ASSERT_EQ(capture(program, "--frames 300 --scale 1 --gif " + unpaced.string()).status, 0);
        ASSERT_EQ(
            capture(program, std::string("--frames 300 --scale 1 --pc ") + pc + " --gif " + paced.string()).status, 0);
        EXPECT_EQ(read_binary_file(paced), read_binary_file(unpaced));
    }
}

TEST_F(CapturePace, ThePngOfAFrameIsThatFrameAtAnyPace) {
    const fs::path paced = folder_ / "paced.png", unpaced = folder_ / "unpaced.png";
    ASSERT_EQ(capture("plasma", "--png-frame 100 " + unpaced.string()).status, 0);
    ASSERT_EQ(capture("plasma", "--pc 386DX-25 --png-frame 100 " + paced.string()).status, 0);
    EXPECT_EQ(read_binary_file(paced), read_binary_file(unpaced));
}

TEST_F(CapturePace, APcThatTheRateTableLacksIsRefused) {
    for (const char* name : {"486DX4-100", "386dx-25", "386DX-25 "}) {
        SCOPED_TRACE(name);
        const fs::path gif = folder_ / "x.gif";
        const CommandOutcome refused =
            capture("plasma", std::string("--frames 2 --gif ") + gif.string() + " --pc '" + name + "' 2>&1");
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.output.find("--pc takes a PC of the rate table (386DX-25, 386DX-33, 386DX-40, 486SX-16, "
                                      "486SX-25, 486DX-33, 486DX2-66), not '" +
                                      std::string(name) + "'"),
                  std::string::npos)
            << refused.output;
        EXPECT_FALSE(fs::exists(gif));
    }
}

}  // namespace
