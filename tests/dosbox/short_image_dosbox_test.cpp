// A DOS executable cut short (a broken copy, a download that stopped) in
// DOSBox: DOS loads the shorter image without complaint, so the start-up
// must notice that its image is not all in memory. Cut before the asset
// marker, inside the code and inside the block, with a complete FONT.RAW
// beside it, the program prints its loading message and ends with return
// code 1, and writes nothing: the executable and the artwork stay as they
// were.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "dosbox_harness.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "test_artwork.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path built_viewer = fs::path(INTRO_BINARY_DIR) / "dos" / "ASSETVEW.EXE";
constexpr size_t header_size = 32;

size_t find_wild(const std::vector<uint8_t>& bytes, size_t from) {
    for (size_t at = from; at + 4 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "WILD", 4) == 0) return at;
    }
    return bytes.size();
}

struct Cut {
    const char* where;
    size_t length;  // of the file that is left
};

TEST(ShortExecutableInDosbox, PrintsTheLoadingMessageEndsWithOneAndTouchesNothing) {
    const std::vector<uint8_t> built = read_binary_file(built_viewer);
    ASSERT_FALSE(built.empty()) << built_viewer;
    const size_t marker = find_wild(built, 0);
    const size_t block = find_wild(built, marker + 4);
    ASSERT_LT(block + asset_block_size, built.size());
    // The start-up's own bytes (the entry, its check and its message) come
    // first; well past them lies the rest of the code.
    const size_t in_code = header_size + 0x400;
    ASSERT_LT(in_code, marker);
    const Cut cuts[] = {
        {"before the marker", marker},
        {"inside the code", in_code},
        {"inside the block", block + asset_block_size / 2},
        {"just before its end", built.size() - 1},
    };
    const std::vector<uint8_t> artwork = make_test_artwork(17);
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        const std::vector<uint8_t> short_file(built.begin(), built.begin() + static_cast<long>(cut.length));
        ScratchFolder drive("short-exe");
        drive.write("QUARN.EXE", short_file);
        drive.write("FONT.RAW", artwork);
        {
            dosbox::DosboxSession session(drive.path(), "QUARN.EXE");
            ASSERT_TRUE(session.started()) << session.diagnostics();
            EXPECT_EQ(session.wait_for_return_code(15s), 1) << session.diagnostics();
            const auto screen = session.text_screen();
            ASSERT_TRUE(screen) << session.diagnostics();
            EXPECT_EQ(screen->trimmed_line(screen->cursor_row), "ERROR! WHILE LOADING FONT....");
        }
        EXPECT_EQ(drive.read("QUARN.EXE"), short_file) << "the short executable was written";
        EXPECT_EQ(drive.read("FONT.RAW"), artwork);
    }
}

}  // namespace
