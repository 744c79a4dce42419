// The real PLASMA.EXE in DOSBox, stored as QUARN.EXE beside the plasma
// artwork: the first run embeds the artwork, and every screenshot of a later
// run, made without FONT.RAW, is one of the host program's frames 1..480 (the
// whole cycle: six pages of 80 frames, the plasma repeating every 16), index
// for index and in palette; Esc ends each run with return code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>
#include <vector>

#include "dosbox_harness.h"
#include "headless_run.h"
#include "plasma_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path built_program = fs::path(INTRO_BINARY_DIR) / "dos" / "PLASMA.EXE";

constexpr uint32_t cycle = 480;
constexpr int later_screenshots = 3;

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

bool is_mode13(const IndexedPicture& shot) { return shot.width == 320 && shot.height == 200; }

class PlasmaInDosbox : public testing::Test {
protected:
    static void SetUpTestSuite() {
        artwork = new std::vector<uint8_t>(program_artwork("plasma"));
        host = new HeadlessRun(run_headless(plasma_init_steps, plasma_frame_steps, *artwork, cycle));
    }
    static void TearDownTestSuite() {
        delete host;
        delete artwork;
    }

    // The first host frame (1..480) that the screenshot shows, or 0 (within a
    // page the plasma repeats every 16 frames, so later frames may match too).
    static uint32_t host_frame_shown(const IndexedPicture& shot) {
        for (uint32_t n = 1; n <= host->frames.size(); ++n) {
            const CapturedFrame& frame = host->frames[n - 1];
            const std::vector<uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
            if (dosbox::shows_mode13_frame(shot, pixels, frame.palette.data())) return n;
        }
        return 0;
    }

    static std::vector<uint8_t>* artwork;
    static HeadlessRun* host;
};

std::vector<uint8_t>* PlasmaInDosbox::artwork = nullptr;
HeadlessRun* PlasmaInDosbox::host = nullptr;

TEST_F(PlasmaInDosbox, EveryScreenshotOfALaterRunIsAHostFrame) {
    ASSERT_EQ(artwork->size(), 64768u) << "no assets/plasma/font.raw";
    ASSERT_EQ(host->frames.size(), cycle);
    const std::vector<uint8_t> built = read_binary_file(built_program);
    ASSERT_FALSE(built.empty()) << built_program;
    dosbox::ScratchFolder drive("quarn");
    write_file(drive.path() / "QUARN.EXE", built);
    write_file(drive.path() / "FONT.RAW", *artwork);

    {
        dosbox::DosboxSession first(drive.path(), "QUARN.EXE");
        ASSERT_TRUE(first.started()) << first.diagnostics();
        const auto shot = first.screenshot_when([](const IndexedPicture& s) { return host_frame_shown(s) != 0; }, 20s);
        ASSERT_TRUE(shot) << first.diagnostics();
        EXPECT_NE(host_frame_shown(*shot), 0u) << "the first run shows no host frame";
        ASSERT_TRUE(first.press_key("Escape"));
        ASSERT_EQ(first.wait_for_return_code(15s), 0) << first.diagnostics();
    }
    ASSERT_NE(read_binary_file(drive.path() / "QUARN.EXE"), built) << "the first run embedded nothing";
    fs::remove(drive.path() / "FONT.RAW");

    dosbox::DosboxSession later(drive.path(), "QUARN.EXE");
    ASSERT_TRUE(later.started()) << later.diagnostics();
    std::vector<IndexedPicture> shots;
    for (int i = 0; i < later_screenshots; ++i) {
        if (auto shot = later.screenshot_when(is_mode13, 15s); shot && is_mode13(*shot)) shots.push_back(*shot);
        std::this_thread::sleep_for(700ms);
    }
    EXPECT_TRUE(later.press_key("Escape"));
    EXPECT_EQ(later.wait_for_return_code(15s), 0) << later.diagnostics();

    ASSERT_EQ(shots.size(), static_cast<size_t>(later_screenshots)) << later.diagnostics();
    std::vector<uint32_t> shown;
    for (const IndexedPicture& shot : shots) {
        shown.push_back(host_frame_shown(shot));
        EXPECT_NE(shown.back(), 0u) << "screenshot " << shown.size() << " is no host frame";
    }
    std::cout << "screenshots show host frames (first matches) " << testing::PrintToString(shown) << "\n";
    // The program keeps running between screenshots.
    EXPECT_NE(std::set<uint32_t>(shown.begin(), shown.end()).size(), 1u);
}

}  // namespace
