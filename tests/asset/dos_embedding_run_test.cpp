// The own first run on the emulated PC of the built executable of the intro
// whose marker lies farthest into its file, with 16 bytes
// after its block and an artwork holding WILD at offset 8: from a fresh
// file, and from each state an interrupted embedding leaves, the run ends
// with the file exactly embedded and the bytes after the block untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dos_program_run.h"
#include "farthest_marker.h"
#include "headless_run.h"
#include "keyboard.h"
#include "machine_numbers.h"

namespace {

struct Layout {
    std::vector<uint8_t> fresh;
    size_t marker_at;
    size_t block_at;
};

Layout with_bytes_after_its_block(const BuiltIntro& intro) {
    Layout layout;
    layout.fresh = intro.bytes;
    const std::string text(layout.fresh.begin(), layout.fresh.end());
    layout.marker_at = text.find("WILD");
    layout.block_at = text.find("WILD", layout.marker_at + 4);
    layout.fresh.insert(layout.fresh.end(), 16, 0xCC);
    return layout;
}

std::vector<uint8_t> with_block(const Layout& layout, const std::vector<uint8_t>& artwork, size_t marker_bytes_zeroed) {
    std::vector<uint8_t> file = layout.fresh;
    std::copy(artwork.begin(), artwork.end(), file.begin() + static_cast<long>(layout.block_at));
    std::fill_n(file.begin() + static_cast<long>(layout.marker_at), marker_bytes_zeroed, 0);
    return file;
}

TEST(DosEmbeddingRun, FreshOrInterruptedTheExecutableEndsExactlyEmbedded) {
    const BuiltIntro intro = intro_with_the_farthest_marker();
    ASSERT_FALSE(intro.bytes.empty()) << "no built executable of the list";
    const Layout layout = with_bytes_after_its_block(intro);
    ASSERT_NE(layout.block_at, std::string::npos);
    auto artwork = program_artwork(intro.name.c_str());
    std::copy_n("WILD", 4, artwork.begin() + 8);
    const std::vector<uint8_t> embedded = with_block(layout, artwork, 4);

    struct Case {
        const char* what;
        std::vector<uint8_t> before;
    };
    const Case cases[] = {
        {"fresh", layout.fresh},
        {"block written, marker write failed", with_block(layout, artwork, 0)},
        {"block written, marker zeroing cut after 2 bytes", with_block(layout, artwork, 2)},
    };
    for (const Case& c : cases) {
        const DosProgramRun run =
            run_dos_program(c.before, artwork, {{1, scan_code_escape}}, [](const pc::PresentedFrame&) { return true; });
        ASSERT_EQ(run.machine.fault, "") << c.what;
        EXPECT_EQ(run.machine.return_code, 0) << c.what;
        EXPECT_TRUE(run.executable_after == embedded) << c.what;
    }
}

}  // namespace
