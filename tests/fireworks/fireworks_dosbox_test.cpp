// The real FIREWORK.EXE in DOSBox, stored as QUARN.EXE beside the fireworks
// artwork: the first run embeds the artwork, and a screenshot of a later run,
// made without FONT.RAW, is one of the host program's frames, index for index
// and in palette.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "dosbox_harness.h"
#include "fireworks_steps.h"
#include "headless_run.h"
#include "virtual_pc.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path built_program = fs::path(INTRO_BINARY_DIR) / "dos" / "FIREWORK.EXE";
const fs::path artwork_file = fs::path(INTRO_SOURCE_DIR) / "assets" / "fireworks" / "font.raw";

constexpr double refresh_hz = 70.1;  // mode 13h
constexpr int screenshots = 4;

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

bool is_mode13_picture(const IndexedPicture& shot) { return shot.width == 320 && shot.height == 200; }

// The first host frame (1..bound) that the screenshot shows, or 0.
uint32_t matching_host_frame(const IndexedPicture& shot, uint32_t bound) {
    dosbox::ScratchFolder folder("fireworks-host");
    vpc::RunOptions options;
    options.current_directory = folder.path();
    options.file_overrides["font.raw"] = artwork_file;
    uint32_t found = 0;
    options.sink = [&](const vpc::PresentedFrame& frame) {
        const std::vector<uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
        if (dosbox::shows_mode13_frame(shot, pixels, frame.palette.data())) found = frame.number;
        return found == 0 && frame.number < bound;
    };
    vpc::run_steps(fireworks_init_steps, fireworks_frame_steps, options);
    return found;
}

TEST(FireworksInDosbox, LaterRunShowsAFrameOfTheHostProgram) {
    const std::vector<uint8_t> built = read_binary_file(built_program);
    ASSERT_FALSE(built.empty()) << built_program;
    dosbox::ScratchFolder drive("quarn");
    write_file(drive.path() / "QUARN.EXE", built);
    write_file(drive.path() / "FONT.RAW", read_binary_file(artwork_file));

    {
        dosbox::DosboxSession first(drive.path(), "QUARN.EXE");
        ASSERT_TRUE(first.started()) << first.diagnostics();
        ASSERT_TRUE(first.screenshot_when(is_mode13_picture, 15s)) << first.diagnostics();
        ASSERT_TRUE(first.press_key("Escape"));
        ASSERT_EQ(first.wait_for_return_code(15s), 0) << first.diagnostics();
    }
    ASSERT_NE(read_binary_file(drive.path() / "QUARN.EXE"), built) << "the first run embedded nothing";
    fs::remove(drive.path() / "FONT.RAW");

    const Clock::time_point start = Clock::now();
    dosbox::DosboxSession later(drive.path(), "QUARN.EXE");
    ASSERT_TRUE(later.started()) << later.diagnostics();
    std::vector<IndexedPicture> shots;
    // Let the show run a while, so the particles are many and each frame distinct.
    std::this_thread::sleep_for(2s);
    for (int i = 0; i < screenshots; ++i) {
        if (auto shot = later.screenshot_when(is_mode13_picture, 10s); shot && is_mode13_picture(*shot)) {
            shots.push_back(*shot);
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(later.press_key("Escape"));
    EXPECT_EQ(later.wait_for_return_code(15s), 0) << later.diagnostics();
    ASSERT_FALSE(shots.empty()) << later.diagnostics();

    // No more frames than the display could show since DOSBox started, with a margin.
    const uint32_t bound = static_cast<uint32_t>((elapsed + 1.0) * refresh_hz * 1.25);
    int matched = 0;
    for (const IndexedPicture& shot : shots) {
        const uint32_t frame = matching_host_frame(shot, bound);
        if (frame != 0) {
            ++matched;
            std::cout << "screenshot shows host frame " << frame << " (bound " << bound << ")\n";
        }
    }
    // A screenshot may catch the copy of a frame half done; one match suffices.
    EXPECT_GT(matched, 0) << "none of " << shots.size() << " screenshots is a host frame up to " << bound;
}

}  // namespace
