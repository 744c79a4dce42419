// Start-up with every state of "font.raw" and "quarn.exe": what the program
// shows, what it returns and what becomes of the executable.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "assetview_steps.h"
#include "fresh_executable.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "scratch_folder.h"
#include "test_artwork.h"
#include "virtual_pc.h"

namespace {

struct Outcome {
    std::optional<uint8_t> return_code;
    std::vector<CapturedFrame> frames;
    std::vector<vpc::Call> log;
    std::string text;
};

// The program's layout: make_fresh_executable()'s unless told.
const FreshExecutable usual_layout = make_fresh_executable();

Outcome run_assetview(const ScratchFolder& folder, std::optional<std::vector<uint8_t>> storage = std::nullopt,
                      uint8_t active_page = 0, const FreshExecutable& layout = usual_layout) {
    Outcome outcome;
    vpc::RunOptions options;
    options.keep_call_log = true;
    layout.set_layout_of(options);
    options.active_page = active_page;
    options.keep_call_log = true;
    options.current_directory = folder.path();
    options.asset_storage = std::move(storage);
    options.sink = [&](const pc::PresentedFrame& frame) {
        outcome.frames.push_back({frame.pixels, frame.palette});
        return false;
    };
    outcome.return_code = vpc::run_steps(assetview_init_steps, assetview_frame_steps, options).return_code;
    outcome.log = vpc::call_log();
    outcome.text = vpc::text_screen();
    return outcome;
}

// Whether the run opened a file: any at all, or `name` with `access`.
bool opened(const Outcome& outcome, std::optional<vpc::Call> open = std::nullopt) {
    return std::any_of(outcome.log.begin(), outcome.log.end(), [&](const vpc::Call& call) {
        return open ? call == *open : call.service == vpc::Service::dos_open;
    });
}

std::vector<uint8_t> shown_picture_and_palette(const Outcome& outcome) {
    std::vector<uint8_t> bytes(outcome.frames.at(0).pixels.begin(), outcome.frames.at(0).pixels.end());
    bytes.insert(bytes.end(), outcome.frames[0].palette.begin(), outcome.frames[0].palette.end());
    return bytes;
}

// The placeholder block of a fresh build: WILD, then zeros.
std::vector<uint8_t> placeholder() {
    std::vector<uint8_t> block(asset_block_size, 0);
    std::copy_n("WILD", 4, block.begin());
    return block;
}

TEST(AssetFiles, ExactArtworkIsShownAndEmbeddedOnceThenNoFileIsOpened) {
    ScratchFolder folder;
    const FreshExecutable exe = make_fresh_executable();
    const auto artwork = make_test_artwork(3);
    folder.write("QUARN.EXE", exe.bytes);
    folder.write("font.raw", artwork);

    const Outcome first = run_assetview(folder);
    EXPECT_EQ(first.return_code, std::nullopt) << "runs on";
    EXPECT_EQ(shown_picture_and_palette(first), artwork);
    EXPECT_EQ(folder.read("QUARN.EXE"), embedded(exe, artwork)) << "only marker and block change, length kept";

    // The next run loads the rewritten executable, without "font.raw".
    std::filesystem::remove(folder.path() / "font.raw");
    const Outcome second = run_assetview(folder, asset_storage_of(exe, folder.read("QUARN.EXE")));
    EXPECT_EQ(shown_picture_and_palette(second), artwork);
    EXPECT_FALSE(opened(second)) << "an embedded program opens no file";
}

TEST(AssetFiles, ArtworkOfEveryLengthServesTheRunButOnlyACompleteOneIsEmbedded) {
    const auto artwork = make_test_artwork(9);
    struct Case {
        const char* what;
        size_t length;
        bool embeds;
    };
    for (const Case& c : {Case{"empty", 0, false}, Case{"short", 1000, false}, Case{"one byte short", 64767, false},
                          Case{"exact", asset_block_size, true}, Case{"long", 70000, true}}) {
        ScratchFolder folder;
        const FreshExecutable exe = make_fresh_executable();
        std::vector<uint8_t> file = artwork;
        file.resize(c.length, 0x77);
        folder.write("QUARN.EXE", exe.bytes);
        folder.write("FONT.RAW", file);

        const Outcome outcome = run_assetview(folder);
        // What was read replaces the start of the placeholder; the rest stays.
        std::vector<uint8_t> expected_block = placeholder();
        std::copy_n(file.begin(), std::min<size_t>(c.length, asset_block_size), expected_block.begin());
        EXPECT_EQ(shown_picture_and_palette(outcome), expected_block) << c.what;
        EXPECT_EQ(outcome.return_code, std::nullopt) << c.what;
        EXPECT_EQ(folder.read("QUARN.EXE"), c.embeds ? embedded(exe, expected_block) : exe.bytes) << c.what;
    }
}

TEST(AssetFiles, WithoutReadableArtworkTheMessageIsPrintedAndNothingIsTouched) {
    for (const char* state : {"missing", "unreadable"}) {
        ScratchFolder folder;
        const FreshExecutable exe = make_fresh_executable();
        folder.write("QUARN.EXE", exe.bytes);
        // A folder of that name opens but cannot be read.
        if (std::string(state) == "unreadable") std::filesystem::create_directory(folder.path() / "font.raw");

        const uint8_t page_on_view = 2;
        const Outcome outcome = run_assetview(folder, std::nullopt, page_on_view);
        EXPECT_EQ(outcome.return_code, 1) << state << ": a failed load is not reported as success";
        EXPECT_EQ(outcome.text, "ERROR! WHILE LOADING FONT....\r") << state;
        EXPECT_TRUE(outcome.frames.empty()) << state;
        for (const vpc::Call& call : outcome.log) {
            EXPECT_NE(call.service, vpc::Service::bios_set_mode) << state << ": video mode touched";
            EXPECT_NE(call.service, vpc::Service::dos_get_vector) << state << ": vector 9 touched";
            EXPECT_NE(call.service, vpc::Service::dos_set_vector) << state << ": vector 9 touched";
        }
        const auto teletype_calls = std::count_if(outcome.log.begin(), outcome.log.end(), [](const vpc::Call& call) {
            return call.service == vpc::Service::bios_teletype && call.page == 2 && call.colour == 1;
        });
        EXPECT_EQ(teletype_calls, 30) << state;
        EXPECT_EQ(folder.read("QUARN.EXE"), exe.bytes) << state;
    }
}

TEST(AssetFiles, ExecutablesThatCannotTakeTheArtworkAreLeftAsTheyAre) {
    const auto artwork = make_test_artwork(5);
    const FreshExecutable fresh = make_fresh_executable();
    std::vector<uint8_t> no_wild(70000, 0x42);
    std::vector<uint8_t> one_wild = no_wild;
    std::copy_n("WILD", 4, one_wild.begin() + 100);
    std::vector<uint8_t> wil_at_end = one_wild;
    std::copy_n("WIL", 3, wil_at_end.end() - 3);
    // Two occurrences, the second at the program's distance from the first,
    // but too close to the end for the block to fit.
    std::vector<uint8_t> no_room(2000, 0x42);
    std::copy_n("WILD", 4, no_room.begin() + 10);
    std::copy_n("WILD", 4, no_room.begin() + 100);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        FreshExecutable layout = usual_layout;
    };
    for (const Case& c :
         {Case{"no WILD", no_wild}, Case{"one WILD", one_wild}, Case{"W I L at the end", wil_at_end},
          Case{"no room for the block", no_room, {10, 100, {}}}, Case{"already embedded", embedded(fresh, artwork)}}) {
        ScratchFolder folder;
        folder.write("quarn.exe", c.bytes);
        folder.write("font.raw", artwork);
        const Outcome outcome = run_assetview(folder, std::nullopt, 0, c.layout);
        EXPECT_EQ(shown_picture_and_palette(outcome), artwork) << c.what << ": the run goes on";
        EXPECT_EQ(folder.read("quarn.exe"), c.bytes) << c.what;
    }
}

TEST(AssetFiles, OverlappingAndLeadingMarkersAndOtherLayouts) {
    const auto artwork = make_test_artwork(7);
    // W W I L D: the marker is found at the second byte.
    FreshExecutable overlapping = make_fresh_executable(0);
    overlapping.bytes.insert(overlapping.bytes.begin(), 'W');
    ++overlapping.marker_at;
    ++overlapping.placeholder_at;
    // A file that begins with WILD, and a program of a larger layout.
    const FreshExecutable at_start = make_fresh_executable(0, 0, 0);
    const FreshExecutable large = make_fresh_executable(5000, 900, 300);

    for (const FreshExecutable* exe : std::initializer_list<const FreshExecutable*>{&overlapping, &at_start, &large}) {
        ScratchFolder folder;
        folder.write("QUARN.EXE", exe->bytes);
        folder.write("FONT.RAW", artwork);
        run_assetview(folder, std::nullopt, 0, *exe);
        EXPECT_EQ(folder.read("QUARN.EXE"), embedded(*exe, artwork)) << "marker at " << exe->marker_at;
    }
}

TEST(AssetFiles, AnotherProgramsLayoutIsLeftAlone) {
    const auto artwork = make_test_artwork(8);
    // Other programs' fresh executables: one with its marker and block
    // farther into the file than this program's, one with its marker where
    // this program has its own but its block nearer.
    for (const FreshExecutable& other : {make_fresh_executable(5000, 900, 300), make_fresh_executable(300, 10, 100)}) {
        ScratchFolder folder;
        folder.write("QUARN.EXE", other.bytes);
        folder.write("FONT.RAW", artwork);
        const Outcome outcome = run_assetview(folder);
        EXPECT_EQ(shown_picture_and_palette(outcome), artwork) << "the run goes on";
        EXPECT_EQ(folder.read("QUARN.EXE"), other.bytes)
            << "marker at " << other.marker_at << ", block at " << other.placeholder_at;
    }
}

TEST(AssetFiles, AnEmbeddedExecutableWhoseArtworkHoldsWildIsLeftAlone) {
    // The artwork holds WILD twice, as far apart as this program's marker
    // and block, and the file has room after the block: its first WILD is
    // no marker of this program's layout.
    const FreshExecutable exe = make_fresh_executable(300, 40, 200);
    auto artwork = make_test_artwork(6);
    std::copy_n("WILD", 4, artwork.begin() + 8);
    std::copy_n("WILD", 4, artwork.begin() + 8 + static_cast<long>(exe.placeholder_at - exe.marker_at));
    const std::vector<uint8_t> embedded_file = embedded(exe, artwork);
    ScratchFolder folder;
    folder.write("QUARN.EXE", embedded_file);
    folder.write("FONT.RAW", artwork);
    run_assetview(folder, std::nullopt, 0, exe);
    EXPECT_EQ(folder.read("QUARN.EXE"), embedded_file);
}

TEST(AssetFiles, AReadOnlyExecutableOrOneStartedElsewhereStaysInThePlaceholderState) {
    const auto artwork = make_test_artwork(2);
    const FreshExecutable exe = make_fresh_executable();
    ScratchFolder folder;
    folder.write("OTHER.EXE", exe.bytes);
    folder.write("FONT.RAW", artwork);
    const Outcome outcome = run_assetview(folder);
    EXPECT_EQ(shown_picture_and_palette(outcome), artwork);
    EXPECT_EQ(folder.read("OTHER.EXE"), exe.bytes);
    EXPECT_TRUE(opened(outcome, vpc::Call{.service = vpc::Service::dos_open, .name = "quarn.exe", .access = 2}));
}

}  // namespace
