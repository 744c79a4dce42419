// The capture tool, run as a user would, on the asset viewer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "command_run.h"
#include "indexed_png.h"
#include "machine_numbers.h"
#include "scratch_folder.h"
#include "test_artwork.h"

namespace fs = std::filesystem;

namespace {

int run_capture(const std::string& arguments, const std::string& output = "/dev/null") {
    return run_command(std::string(CAPTURE_TOOL) + " " + arguments + " >" + output + " 2>&1").status;
}

TEST(CaptureAssetViewer, FrameOneIsTheArtworksPictureAndPalette) {
    const ScratchFolder scratch("capture-test");
    const fs::path& folder = scratch.path();
    const auto artwork = make_test_artwork(21);
    scratch.write("art.raw", artwork);

    ASSERT_EQ(run_capture("--program assetview --asset " + (folder / "art.raw").string() + " --frames 2 --out " +
                          (folder / "frames").string()),
              0);
    EXPECT_TRUE(fs::exists(folder / "frames" / "00002.png"));
    EXPECT_FALSE(fs::exists(folder / "frames" / "00003.png"));
    const auto picture = read_indexed_png(folder / "frames" / "00001.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320u);
    EXPECT_EQ(picture->height, 200u);
    EXPECT_TRUE(std::equal(picture->pixels.begin(), picture->pixels.end(), artwork.begin()));
    EXPECT_EQ(picture->palette, palette_from_dac(artwork.data() + palette_offset));
}

TEST(CaptureAssetViewer, ExitStatusIsTheProgramsReturnCodeAndBadOptionsAreRefused) {
    EXPECT_EQ(run_capture("--program nosuch --asset x --frames 1"), 2);
    EXPECT_EQ(run_capture("--program assetview --asset x --frames zero"), 2);
    EXPECT_EQ(run_capture("--help"), 0);
    // Esc in frame 1 ends it with 0.
    EXPECT_EQ(run_capture("--program assetview --asset " + std::string(INTRO_SOURCE_DIR) +
                          "/assets/plasma/font.raw --frames 5 --key 1:01"),
              0);
    // An artwork of another size is refused before the run (it once served
    // as half a picture).
    char empty_template[] = "/tmp/capture_empty.XXXXXX";
    const int empty = mkstemp(empty_template);
    ASSERT_GE(empty, 0);
    close(empty);
    EXPECT_EQ(run_capture("--program assetview --asset " + std::string(empty_template) + " --frames 5 --key 1:01"), 2);
    fs::remove(empty_template);
}

TEST(CaptureAssetViewer, MissingArtworkShowsTheProgramsMessageOnALineOfItsOwn) {
    char output_template[] = "/tmp/capture_output.XXXXXX";
    const int output = mkstemp(output_template);
    ASSERT_GE(output, 0);
    close(output);
    EXPECT_EQ(run_capture("--program assetview --asset /nonexistent.raw --frames 1", output_template), 1);
    std::ifstream in(output_template, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "ERROR! WHILE LOADING FONT....\r\n") << "the terminal's prompt must not cover it";
    fs::remove(output_template);
}

}  // namespace
