// The program frame's start-up, frame loop and shut-down, read from the
// virtual PC's call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "headless_run.h"
#include "machine_numbers.h"
#include "scratch_folder.h"
#include "test_artwork.h"
#include "virtual_pc.h"

namespace {

int frames_drawn;
void no_init() {}
void count_frame() { ++frames_drawn; }

using vpc::Call;
using vpc::Service;

// What a call of the log must be: its service and, where given, its vector
// or mode.
struct Wanted {
    std::vector<Service> services;
    std::optional<uint8_t> vector = std::nullopt;
    std::optional<uint8_t> mode = std::nullopt;

    bool operator()(const Call& call) const {
        return std::find(services.begin(), services.end(), call.service) != services.end() &&
               (!vector || call.vector == *vector) && (!mode || call.mode == *mode);
    }
};

long index_of(const Wanted& wanted) {
    const auto& log = vpc::call_log();
    const auto it = std::find_if(log.begin(), log.end(), wanted);
    return it == log.end() ? -1 : it - log.begin();
}

long index_of(const Call& call) {
    const auto& log = vpc::call_log();
    const auto it = std::find(log.begin(), log.end(), call);
    return it == log.end() ? -1 : it - log.begin();
}

long last_index_of(const Wanted& wanted) {
    const auto& log = vpc::call_log();
    const auto it = std::find_if(log.rbegin(), log.rend(), wanted);
    return it == log.rend() ? -1 : static_cast<long>(log.size()) - 1 - (it - log.rbegin());
}

HeadlessRun run(uint32_t frames, const std::vector<pc::ScheduledScanCode>& keys) {
    frames_drawn = 0;
    return run_headless(no_init, count_frame, make_test_artwork(), frames, keys, CallLog::kept);
}

TEST(FrameOrder, KeyboardIsTakenBeforeTheDisplayAndGivenBackBeforeIt) {
    const auto result = run(10, {{3, 0x01}});
    ASSERT_EQ(result.return_code, 0);
    const long get_vector = index_of(Call{.service = Service::dos_get_vector, .vector = 9});
    const long install = index_of(Wanted{{Service::dos_set_vector}, 9});
    const long get_mode = index_of(Wanted{{Service::bios_get_mode, Service::bios_get_active_page}});
    const long set_mode = index_of(Call{.service = Service::bios_set_mode, .mode = 0x13});
    const long palette = index_of(Call{.service = Service::bios_set_dac_block, .count = 256, .first = 0});
    const long first_present = index_of(Call{.service = Service::present});
    const long restore_vector = last_index_of(Wanted{{Service::dos_set_vector}, 9});
    const long restore_mode = last_index_of(Wanted{{Service::bios_set_mode}, std::nullopt, 0x03});
    const long terminate = index_of(Call{.service = Service::dos_terminate, .return_code = 0});
    EXPECT_TRUE(0 <= get_vector && get_vector < install && install < get_mode && get_mode < set_mode &&
                set_mode < palette && palette < first_present && first_present < restore_vector &&
                restore_vector < restore_mode && restore_mode < terminate)
        << get_vector << " " << install << " " << get_mode << " " << set_mode << " " << palette << " " << first_present
        << " " << restore_vector << " " << restore_mode << " " << terminate;
    EXPECT_EQ(terminate, static_cast<long>(vpc::call_log().size()) - 1);
    EXPECT_EQ(vpc::video_mode(), 0x03);
    EXPECT_EQ(result.frames.size(), 3u);
    EXPECT_EQ(frames_drawn, 3);
}

TEST(FrameOrder, EmbeddedAssetOpensNoFileAndUploadsItsPalette) {
    auto storage = vpc::asset_storage();
    std::fill_n(storage.begin(), 4, 0);
    const auto artwork = make_test_artwork(4);
    std::copy(artwork.begin(), artwork.end(), storage.begin() + 4);
    pc::Palette shown{};
    vpc::RunOptions options;
    options.asset_storage = storage;
    options.keys = {{1, 0x01}};
    options.sink = [&](const pc::PresentedFrame& frame) {
        shown = frame.palette;
        return true;
    };
    const auto result = vpc::run_steps(no_init, count_frame, options);
    EXPECT_EQ(result.return_code, 0);
    EXPECT_EQ(vpc::file_calls(), 0u);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), artwork.begin() + palette_offset));
}

TEST(FrameOrder, SavedModeGoesBackExactlyAsTheBiosReportedIt) {
    vpc::RunOptions options;
    options.asset_storage = [] {
        auto storage = vpc::asset_storage();
        std::fill_n(storage.begin(), 4, 0);
        return storage;
    }();
    options.initial_video_mode = 0x83;
    options.keys = {{1, 0x01}};
    options.keep_call_log = true;
    vpc::run_steps(no_init, count_frame, options);
    EXPECT_EQ(vpc::call_log().at(last_index_of(Wanted{{Service::bios_set_mode}})),
              (Call{.service = Service::bios_set_mode, .mode = 0x83}));
    EXPECT_EQ(vpc::video_mode(), 0x83);
}

TEST(FrameOrder, EscEndsTheRunOnlyWhenItIsTheLastPressAtTheTest) {
    struct Case {
        const char* what;
        std::vector<pc::ScheduledScanCode> keys;
        std::optional<uint8_t> return_code;
        size_t frames_shown;
    };
    const std::vector<Case> cases = {
        {"Esc before the first test: exactly one frame", {{1, 0x01}}, 0, 1},
        {"Esc then another key in one frame runs on", {{1, 0x01}, {1, 0x1E}}, std::nullopt, 6},
        {"Esc and its release ends the run", {{2, 0x01}, {2, 0x81}}, 0, 2},
        {"a key other than Esc changes nothing", {{1, 0x1E}, {2, 0x9E}}, std::nullopt, 6},
        {"grey keys and their prefixes do not end it", {{1, 0xE0}, {1, 0x48}, {1, 0xE0}, {1, 0xC8}}, std::nullopt, 6},
        {"Esc held down: its repeats end the run", {{4, 0x01}, {4, 0x01}, {4, 0x01}}, 0, 4},
    };
    for (const Case& c : cases) {
        const auto result = run(6, c.keys);
        EXPECT_EQ(result.return_code, c.return_code) << c.what;
        EXPECT_EQ(result.frames.size(), c.frames_shown) << c.what;
        EXPECT_EQ(static_cast<size_t>(frames_drawn), c.frames_shown) << c.what << ": every drawn frame is shown";
    }
}

// The stages driven one at a time, as a page does between its callbacks,
// with what each frame answered.
std::vector<bool> frame_answers;
void staged_entry() {
    frame_answers.clear();
    if (!intro_start(no_init)) return;
    do {
        frame_answers.push_back(intro_frame(count_frame));
    } while (!frame_answers.back());
    intro_finish();
}
void staged_entry_that_terminates() {
    staged_entry();
    dos_terminate(0);
}

TEST(FrameOrder, StagesOneAtATimeMakeTheCallsOfRunIntro) {
    const auto artwork = make_test_artwork();
    const std::vector<pc::ScheduledScanCode> keys = {{2, 0x1E}, {4, 0x01}, {4, 0x81}};
    const auto whole = run(10, keys);
    const std::vector<Call> whole_log = vpc::call_log();

    const ScratchFolder scratch("intro-stages");
    scratch.write("FONT.RAW", artwork);
    vpc::RunOptions options;
    options.current_directory = scratch.path();
    options.keys = keys;
    options.keep_call_log = true;
    std::vector<Pixels> staged_frames;
    options.sink = [&](const pc::PresentedFrame& frame) {
        staged_frames.push_back(frame.pixels);
        return true;
    };
    const auto staged = vpc::run(staged_entry_that_terminates, options);
    EXPECT_EQ(staged.return_code, whole.return_code);
    EXPECT_EQ(vpc::call_log(), whole_log);
    EXPECT_EQ(frame_answers, (std::vector<bool>{false, false, false, true})) << "only the Esc frame ends it";
    ASSERT_EQ(staged_frames.size(), whole.frames.size());
    for (size_t i = 0; i < staged_frames.size(); ++i) EXPECT_EQ(staged_frames[i], whole.frames[i].pixels) << i;
}

TEST(FrameOrder, StartWithoutArtworkGivesFalseAndTouchesNothingButTheText) {
    const ScratchFolder scratch("intro-stages-no-artwork");
    vpc::RunOptions options;
    options.current_directory = scratch.path();
    options.keep_call_log = true;
    const auto result = vpc::run(staged_entry, options);
    EXPECT_FALSE(result.return_code) << "the stages never terminate by themselves";
    EXPECT_TRUE(frame_answers.empty());
    EXPECT_EQ(vpc::text_screen(), "ERROR! WHILE LOADING FONT....\r");
    EXPECT_EQ(vpc::video_mode(), 0x03);
    EXPECT_EQ(index_of(Wanted{{Service::dos_set_vector}}), -1) << "the keyboard vector is left alone";
    EXPECT_EQ(index_of(Wanted{{Service::bios_set_mode}}), -1) << "the mode is left alone";
}

}  // namespace
