// The real ASSETVEW.EXE in DOSBox, stored as QUARN.EXE: the first run takes
// its artwork from FONT.RAW and shows it, embeds it into the executable, and a
// second run shows it without FONT.RAW; Esc ends a run with return code 0 and
// no other key does; without any artwork the program says so and fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "dosbox_harness.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "test_artwork.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


const fs::path built_viewer = fs::path(INTRO_BINARY_DIR) / "dos" / "ASSETVEW.EXE";

// The offsets of the bytes in which two files of the same length differ.
std::vector<size_t> differing_offsets(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) offsets.push_back(i);
    }
    return offsets;
}

size_t find_wild(const std::vector<uint8_t>& bytes, size_t from) {
    for (size_t at = from; at + 4 <= bytes.size(); ++at) {
        if (bytes[at] == 'W' && bytes[at + 1] == 'I' && bytes[at + 2] == 'L' && bytes[at + 3] == 'D') return at;
    }
    return bytes.size();
}

// True when a screenshot shows the artwork's picture through its palette.
bool shows(const IndexedPicture& shot, const std::vector<uint8_t>& artwork) {
    const std::vector<uint8_t> picture(artwork.begin(), artwork.begin() + picture_size);
    return dosbox::shows_mode13_frame(shot, picture, artwork.data() + palette_offset);
}

struct ViewerRun {
    std::optional<IndexedPicture> shown;
    std::optional<int> return_code;
};

// Runs QUARN.EXE in `drive` until it shows `artwork`, then presses Esc.
ViewerRun show_and_quit(const fs::path& drive, const std::vector<uint8_t>& artwork) {
    dosbox::DosboxSession session(drive, "QUARN.EXE");
    EXPECT_TRUE(session.started()) << session.diagnostics();
    auto shows_artwork = [&](const IndexedPicture& shot) { return shows(shot, artwork); };
    ViewerRun run;
    run.shown = session.screenshot_when(shows_artwork, 15s);
    EXPECT_TRUE(session.press_key("Escape")) << session.diagnostics();
    run.return_code = session.wait_for_return_code(15s);
    EXPECT_TRUE(run.return_code) << session.diagnostics();
    return run;
}

TEST(AssetViewerInDosbox, FirstRunEmbedsTheArtworkAndTheSecondNeedsNoFile) {
    const std::vector<uint8_t> artwork = make_test_artwork(41);
    const std::vector<uint8_t> built = read_binary_file(built_viewer);
    ASSERT_FALSE(built.empty()) << built_viewer;
    ScratchFolder drive("quarn");
    drive.write("QUARN.EXE", built);
    drive.write("FONT.RAW", artwork);

    {
        dosbox::DosboxSession session(drive.path(), "QUARN.EXE");
        ASSERT_TRUE(session.started()) << session.diagnostics();
        auto shows_artwork = [&](const IndexedPicture& shot) { return shows(shot, artwork); };
        const auto first = session.screenshot_when(shows_artwork, 15s);
        ASSERT_TRUE(first) << session.diagnostics();
        EXPECT_TRUE(shows_artwork(*first)) << "the first run does not show the artwork";

        // Any key but Esc leaves the program running and showing the artwork.
        ASSERT_TRUE(session.press_key("a")) << session.diagnostics();
        ASSERT_TRUE(session.press_key("space")) << session.diagnostics();
        EXPECT_FALSE(session.wait_for_return_code(1500ms)) << "a key other than Esc ended the run";
        const auto still = session.screenshot();
        ASSERT_TRUE(still) << session.diagnostics();
        EXPECT_TRUE(shows_artwork(*still));

        ASSERT_TRUE(session.press_key("Escape")) << session.diagnostics();
        EXPECT_EQ(session.wait_for_return_code(15s), 0) << session.diagnostics();
    }

    // Only the marker and the placeholder changed: the marker to zero, the
    // placeholder to the artwork.
    const std::vector<uint8_t> embedded = read_binary_file(drive.path() / "QUARN.EXE");
    ASSERT_EQ(embedded.size(), built.size());
    const size_t marker = find_wild(built, 0);
    const size_t placeholder = find_wild(built, marker + 4);
    ASSERT_LE(placeholder + asset_block_size, built.size());
    for (size_t offset : differing_offsets(built, embedded)) {
        const bool in_marker = offset >= marker && offset < marker + 4;
        const bool in_block = offset >= placeholder && offset < placeholder + asset_block_size;
        ASSERT_TRUE(in_marker || in_block) << "byte " << offset << " changed";
    }
    EXPECT_EQ(std::vector<uint8_t>(embedded.begin() + marker, embedded.begin() + marker + 4),
              std::vector<uint8_t>(4, 0));
    EXPECT_EQ(std::vector<uint8_t>(embedded.begin() + placeholder, embedded.begin() + placeholder + asset_block_size),
              artwork);

    // The second run has only the executable.
    fs::remove(drive.path() / "FONT.RAW");
    const ViewerRun second = show_and_quit(drive.path(), artwork);
    ASSERT_TRUE(second.shown);
    EXPECT_TRUE(shows(*second.shown, artwork)) << "the embedded artwork is not shown";
    EXPECT_EQ(second.return_code, 0);
    EXPECT_EQ(read_binary_file(drive.path() / "QUARN.EXE"), embedded) << "the second run changed the executable";
}

TEST(AssetViewerInDosbox, WithoutArtworkPrintsTheMessageAndFails) {
    ScratchFolder drive("quarn");
    drive.write("QUARN.EXE", read_binary_file(built_viewer));

    dosbox::DosboxSession session(drive.path(), "QUARN.EXE");
    ASSERT_TRUE(session.started()) << session.diagnostics();
    EXPECT_EQ(session.wait_for_return_code(15s), 1) << session.diagnostics();
    const auto screen = session.text_screen();
    ASSERT_TRUE(screen) << session.diagnostics();
    // The carriage return that ends the message leaves the cursor at the start
    // of the message's own line.
    EXPECT_EQ(screen->cursor_column, 0);
    EXPECT_EQ(screen->trimmed_line(screen->cursor_row), "ERROR! WHILE LOADING FONT....");
}

}  // namespace
