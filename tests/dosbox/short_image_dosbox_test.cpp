// A DOS executable cut short (a broken copy, a download that stopped) in
// DOSBox: DOS loads the shorter image without complaint into memory that
// holds zeros (a fresh machine), so the start-up must notice that its image
// is not all there. With a complete FONT.RAW beside it, every cut that
// leaves the start-up's first check ends with return code 1 and writes
// nothing: the executable and the artwork stay as they were. A cut that
// also leaves the start-up's message (the image's first bytes, before the
// rest of the start-up) prints it. The cuts are spread over the first 256
// bytes of the image, where the start-up lies, and across the rest: closely
// in the asset viewer, more widely in each intro of the list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "dosbox_harness.h"
#include "elf_image.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "programs_list.h"
#include "test_artwork.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr size_t header_size = 32;

struct Sweep {
    std::string stem;
    size_t step;    // between the cuts of the first 256 bytes
    size_t spread;  // cuts across the rest
};

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.stem; }

std::vector<Sweep> sweeps() {
    std::vector<Sweep> all{{"ASSETVEW", 8, 12}};
    for (const ListedProgram& program : listed_programs) all.push_back({std::string(program.dos_stem), 32, 4});
    return all;
}

size_t find_wild(const std::vector<uint8_t>& bytes, size_t from) {
    for (size_t at = from; at + 4 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "WILD", 4) == 0) return at;
    }
    return bytes.size();
}

struct Cut {
    std::string where;
    size_t image_bytes;  // of the image that is left, after the header
};

std::vector<Cut> cuts_of(const Sweep& sweep, size_t image_size, size_t first_check_size, size_t message_end,
                         size_t marker, size_t block) {
    std::vector<Cut> cuts;
    for (size_t at = 16; at <= 256; at += sweep.step) cuts.push_back({"in the first 256 bytes", at});
    cuts.push_back({"at the first check's end", first_check_size});
    cuts.push_back({"inside the message's last character", message_end - 1});
    cuts.push_back({"at the message's end", message_end});
    for (size_t i = 1; i <= sweep.spread; ++i)
        cuts.push_back({"across the image", 256 + (image_size - 256) * i / (sweep.spread + 1)});
    cuts.push_back({"before the marker", marker - header_size});
    cuts.push_back({"inside the block", block - header_size + asset_block_size / 2});
    cuts.push_back({"just before its end", image_size - 1});
    return cuts;
}

class ShortExecutableInDosbox : public testing::TestWithParam<Sweep> {};

TEST_P(ShortExecutableInDosbox, EndsWithOneTouchingNothingAndShowsTheMessageOnceItIsLoaded) {
    const Sweep& sweep = GetParam();
    const fs::path executable = fs::path(INTRO_BINARY_DIR) / "dos" / (sweep.stem + ".EXE");
    const std::vector<uint8_t> built = read_binary_file(executable);
    ASSERT_FALSE(built.empty()) << executable;
    std::string error;
    const auto linked = read_elf_image(fs::path(INTRO_BINARY_DIR) / "dos" / "elf" / (sweep.stem + ".elf"), error);
    ASSERT_TRUE(linked) << error;
    // The start-up's first check and its silent end come first (a cut
    // leaving fewer bytes runs whatever the memory beyond holds), then its
    // message and the code that prints it.
    const auto first_check_size = linked->symbol("dos_message_loaded");
    const auto message_end = linked->symbol("dos_short_image_message_end");
    ASSERT_TRUE(first_check_size && message_end) << "no dos_message_loaded or dos_short_image_message_end";
    ASSERT_LT(*first_check_size, *message_end);
    ASSERT_LE(*message_end, 256u);
    const size_t marker = find_wild(built, 0);
    const size_t block = find_wild(built, marker + 4);
    ASSERT_LT(block + asset_block_size, built.size());

    const std::vector<uint8_t> artwork = make_test_artwork(17);
    for (const Cut& cut : cuts_of(sweep, built.size() - header_size, *first_check_size, *message_end, marker, block)) {
        if (cut.image_bytes < *first_check_size) continue;
        SCOPED_TRACE(cut.where + ": " + std::to_string(cut.image_bytes) + " bytes of the image");
        const std::vector<uint8_t> short_file(built.begin(),
                                              built.begin() + static_cast<long>(header_size + cut.image_bytes));
        ScratchFolder drive("short-exe");
        drive.write("QUARN.EXE", short_file);
        drive.write("FONT.RAW", artwork);
        {
            dosbox::DosboxSession session(drive.path(), "QUARN.EXE");
            ASSERT_TRUE(session.started()) << session.diagnostics();
            EXPECT_EQ(session.wait_for_return_code(8s), 1) << session.diagnostics();
            if (cut.image_bytes >= *message_end) {
                const auto screen = session.text_screen();
                ASSERT_TRUE(screen) << session.diagnostics();
                EXPECT_EQ(screen->trimmed_line(screen->cursor_row), "ERROR! WHILE LOADING FONT....");
            }
        }
        EXPECT_EQ(drive.read("QUARN.EXE"), short_file) << "the short executable was written";
        EXPECT_EQ(drive.read("FONT.RAW"), artwork);
    }
}

INSTANTIATE_TEST_SUITE_P(Built, ShortExecutableInDosbox, testing::ValuesIn(sweeps()),
                         [](const testing::TestParamInfo<Sweep>& info) { return info.param.stem; });

}  // namespace
