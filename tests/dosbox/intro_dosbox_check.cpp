/*
 * Runs a built program twice in DOSBox on one scratch drive: first with FONT.RAW beside it, then
 * without the file, so that the second run depends on what the first embedded. The later run's
 * screenshots and its duration are gathered in a LaterRun and then compared with frames rendered
 * on the host. The rule in the check decides whether every screenshot must match or one is enough.
 * The helpers use fatal assertions, which leave only the helper itself, so the caller asks after
 * each run whether to go on.
 */
#include "intro_dosbox_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include "dosbox_harness.h"
#include "machine_numbers.h"

namespace dosbox {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double refresh_hz = 70.1;  // mode 13h

// Only the size is compared, which tells the picture from a text screen of another size.
bool is_mode13(const IndexedPicture& shot) { return shot.width == frame_width && shot.height == frame_height; }

// The run with FONT.RAW beside QUARN.EXE: it shows a picture and ends on Esc.
void first_run(const IntroCheck& check, const fs::path& drive) {
    DosboxSession first(drive, "QUARN.EXE");
    ASSERT_TRUE(first.started()) << first.diagnostics();
    if (check.rule == MatchRule::every_screenshot) {
        auto shows_host_frame = [&](const IndexedPicture& s) {
            return check.host_frame_shown(s, check.host_frames) != 0;
        };
        const auto shot = first.screenshot_when(shows_host_frame, 20s);
        ASSERT_TRUE(shot) << first.diagnostics();
        // screenshot_when() also returns a last picture that it did not accept, so the match is
        // tested again.
        EXPECT_NE(check.host_frame_shown(*shot, check.host_frames), 0u) << "the first run shows no host frame";
    } else {
        ASSERT_TRUE(first.screenshot_when(is_mode13, 15s)) << first.diagnostics();
    }
    ASSERT_TRUE(first.press_key("Escape")) << first.diagnostics();
    ASSERT_EQ(first.wait_for_return_code(15s), 0) << first.diagnostics();
}

struct LaterRun {
    std::vector<IndexedPicture> shots;  // the mode 13h screenshots
    double seconds = 0;                 // from the start of DOSBox to the last screenshot
    std::string diagnostics;
};

// The run without FONT.RAW: its screenshots, then Esc.
void later_run(const IntroCheck& check, const fs::path& drive, LaterRun& run) {
    const bool every = check.rule == MatchRule::every_screenshot;
    const Clock::time_point start = Clock::now();
    DosboxSession later(drive, "QUARN.EXE");
    ASSERT_TRUE(later.started()) << later.diagnostics();
    // Let the show run a while, so the particles are many and each frame distinct.
    if (!every) std::this_thread::sleep_for(2s);
    for (int i = 0; i < check.screenshots; ++i) {
        // A picture refused by is_mode13 can still come back after the timeout, so it is tested
        // again and left out. The run may thus hold fewer shots than were asked for.
        if (auto shot = later.screenshot_when(is_mode13, every ? 15s : 10s); shot && is_mode13(*shot)) {
            run.shots.push_back(*shot);
        }
        // The pause gives the program time to move on, as the strict rule expects the shots not to
        // be all the same frame.
        if (every) std::this_thread::sleep_for(700ms);
    }
    // Measured before Esc is sent, so that waiting for the program to end does not raise the frame
    // bound.
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(later.press_key("Escape")) << later.diagnostics();
    EXPECT_EQ(later.wait_for_return_code(15s), 0) << later.diagnostics();
    run.diagnostics = later.diagnostics();
}

void expect_every_screenshot_shown(const IntroCheck& check, const LaterRun& run) {
    ASSERT_EQ(run.shots.size(), static_cast<size_t>(check.screenshots)) << run.diagnostics;
    std::vector<uint32_t> shown;
    for (const IndexedPicture& shot : run.shots) {
        shown.push_back(check.host_frame_shown(shot, check.host_frames));
        EXPECT_NE(shown.back(), 0u) << "screenshot " << shown.size() << " is no host frame";
    }
    std::cout << "screenshots show (the earliest equal) host frames " << testing::PrintToString(shown) << "\n";
    // The program keeps running between screenshots.
    EXPECT_NE(std::set<uint32_t>(shown.begin(), shown.end()).size(), 1u);
}

// One match is enough here. The bound limits the search by the elapsed time: 10 seconds give (10 +
// 1) * 70.1 * 1.25 = 963.875, cut to 963 frames.
void expect_one_screenshot_shown(const IntroCheck& check, const LaterRun& run) {
    ASSERT_FALSE(run.shots.empty()) << run.diagnostics;
    // No more frames than the display could show since DOSBox started, with a margin.
    const uint32_t bound = static_cast<uint32_t>((run.seconds + 1.0) * refresh_hz * 1.25);
    int matched = 0;
    for (const IndexedPicture& shot : run.shots) {
        const uint32_t frame = check.host_frame_shown(shot, bound);
        if (frame != 0) {
            ++matched;
            std::cout << "screenshot shows host frame " << frame << " (bound " << bound << ")\n";
        }
    }
    EXPECT_GT(matched, 0) << "none of " << run.shots.size() << " screenshots is a host frame up to " << bound;
}

}  // namespace

void check_intro_in_dosbox(const IntroCheck& check) {
    const fs::path built_program = fs::path(INTRO_BINARY_DIR) / "dos" / (check.program_stem + ".EXE");
    const std::vector<uint8_t> built = read_binary_file(built_program);
    ASSERT_FALSE(built.empty()) << built_program;
    ScratchFolder drive("quarn");
    drive.write("QUARN.EXE", built);
    drive.write("FONT.RAW", check.artwork);

    first_run(check, drive.path());
    if (testing::Test::HasFatalFailure()) return;
    // An unchanged executable would leave the later run without artwork once FONT.RAW is removed,
    // so this is checked first.
    ASSERT_NE(drive.read("QUARN.EXE"), built) << "the first run embedded nothing";
    fs::remove(drive.path() / "FONT.RAW");

    LaterRun run;
    later_run(check, drive.path(), run);
    if (testing::Test::HasFatalFailure()) return;
    if (check.rule == MatchRule::every_screenshot) {
        expect_every_screenshot_shown(check, run);
    } else {
        expect_one_screenshot_shown(check, run);
    }
}

// Frames are numbered from 1, with frames[0] as frame 1, which leaves 0 free to mean no match. The
// search ends at the smaller of the two limits: 500 frames with a bound of 963 stop at 500. Equal
// frames give the earliest number.
uint32_t first_frame_shown(const IndexedPicture& shot, const std::vector<CapturedFrame>& frames, uint32_t bound) {
    for (uint32_t n = 1; n <= frames.size() && n <= bound; ++n) {
        const CapturedFrame& frame = frames[n - 1];
        const std::vector<uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
        if (shows_mode13_frame(shot, pixels, frame.palette.data())) return n;
    }
    return 0;
}

}  // namespace dosbox
