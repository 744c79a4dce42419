// Fault injection into the first run on the real layout of a DOS
// executable, that of the intro whose marker lies farthest into its file,
// with an artwork holding WILD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "embedding_faults.h"
#include "farthest_marker.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "programs_list.h"

namespace {

std::vector<uint8_t> built_executable(const std::string& stem) {
    return read_binary_file(std::filesystem::path(INTRO_BINARY_DIR) / "dos" / (stem + ".EXE"));
}

// The first position whose four bytes are a marker in some state: WILD, or
// WILD with its first bytes zeroed.
size_t first_marker_in_any_state(const std::vector<uint8_t>& file) {
    const std::string text(file.begin(), file.end());
    size_t first = text.find("WILD");
    for (const std::string& cleared : {std::string("\0ILD", 4), std::string("\0\0LD", 4), std::string("\0\0\0D", 4)}) {
        first = std::min(first, text.find(cleared));
    }
    return first;
}

TEST(DosLayout, NoMarkerInAnyStateBeforeTheMarker) {
    // A cleared-in-part marker ahead of the real one would stop the search
    // there, and the program would never embed its artwork.
    std::vector<std::string> stems = {"ASSETVEW", "KEYVIEW"};  // and the programs of the list
    for (const ListedProgram& program : listed_programs) stems.emplace_back(program.dos_stem);
    for (const std::string& stem : stems) {
        const auto file = built_executable(stem);
        ASSERT_GT(file.size(), asset_block_size) << stem;
        const std::string text(file.begin(), file.end());
        EXPECT_EQ(first_marker_in_any_state(file), text.find("WILD")) << stem;
    }
}

TEST(EmbeddingFaults, TheRealDosLayout) {
    // Its marker lies far into the file, so the search takes thousands of
    // calls; its first calls and everything after it get every fault.
    const BuiltIntro intro = intro_with_the_farthest_marker();
    const std::vector<uint8_t>& file = intro.bytes;
    ASSERT_GT(file.size(), asset_block_size) << "the DOS build makes build/dos/" << intro.dos_stem << ".EXE";
    const std::string text(file.begin(), file.end());
    FreshExecutable layout{text.find("WILD"), text.find("WILD", text.find("WILD") + 4), file};
    ASSERT_NE(layout.placeholder_at, std::string::npos);
    // Bytes after the block, as a copy with something appended would have.
    layout.bytes.insert(layout.bytes.end(), 16, 0xCC);

    const auto artwork = artwork_holding_wild_at(8);
    const FirstRun clean = first_run(layout, layout.bytes, artwork);
    const auto count = static_cast<uint32_t>(clean.file_calls.size());
    ASSERT_GT(count, 3 * layout.marker_at);
    std::set<uint32_t> calls;
    for (uint32_t call = 1; call <= 12; ++call) calls.insert(call);
    for (uint32_t call = static_cast<uint32_t>(3 * layout.marker_at) - 3; call <= count; ++call) calls.insert(call);
    check_every_fault(layout, artwork, calls);
}

}  // namespace
