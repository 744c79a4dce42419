// The keyboard handler as the virtual PC's keyboard controller drives it.
#include <gtest/gtest.h>

#include <algorithm>

#include "keyboard.h"
#include "test_artwork.h"
#include "headless_run.h"
#include "key_sequences.h"
#include "virtual_pc.h"

namespace {

using vpc::Call;
using vpc::Service;

std::vector<Call> calls_from(const Call& first) {
    const auto& log = vpc::call_log();
    auto it = std::find(log.begin(), log.end(), first);
    return {it, log.end()};
}

TEST(KeyboardInterrupt, ReadsAcknowledgesProcessesAndEndsTheInterrupt) {
    // One key in frame 1 of a run whose steps do nothing.
    const auto run = run_headless([] {}, [] {}, make_test_artwork(), 2, {{1, 0x1E}}, CallLog::kept);
    ASSERT_EQ(run.frames.size(), 2u);
    const std::vector<Call> expected = {
        {.service = Service::port_in, .port = 0x60, .value = 0x1E},
        {.service = Service::port_in, .port = 0x61, .value = 0x30},
        {.service = Service::port_out, .port = 0x61, .value = 0xB0},
        {.service = Service::port_out, .port = 0x61, .value = 0x30},
        {.service = Service::interrupts_enable},
        {.service = Service::interrupts_disable},
        {.service = Service::port_out, .port = 0x20, .value = 0x20},
        {.service = Service::present},
    };
    const auto calls = calls_from(expected.front());
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<Call>(calls.begin(), calls.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(key_state.last_pressed, 0x1E);
    EXPECT_TRUE(vpc::interrupts_enabled()) << "the interrupted code's flag comes back";
}

TEST(KeyboardInterrupt, KeysNeverReachTheBiosWhileInstalled) {
    const auto run = run_headless([] {}, [] {}, make_test_artwork(), 3, {{1, 0x1E}, {1, 0x9E}, {2, 0x1D}, {2, 0x38}});
    EXPECT_TRUE(vpc::bios_key_buffer().empty());
    EXPECT_EQ(key_state.last_pressed, 0x38);
    EXPECT_EQ(key_state.held_mask, 0x0300) << "ctrl and alt held";
}

TEST(KeyboardInterrupt, InstallSavesAndRestorePutsBackVectorNine) {
    const auto run = run_headless([] {}, [] {}, make_test_artwork(), 5, {{1, 0x01}}, CallLog::kept);
    ASSERT_EQ(run.return_code, 0);
    const FarAddress restored = vpc::interrupt_vector(9);
    EXPECT_EQ(restored.segment, 0xF000);
    EXPECT_EQ(restored.offset, 0xE987);
    const auto& log = vpc::call_log();
    const Call restore{.service = Service::dos_set_vector, .vector = 9, .handler = {0xE987, 0xF000}};
    EXPECT_EQ(std::count(log.begin(), log.end(), restore), 1);
}

}  // namespace

namespace {

struct Seen {
    uint16_t held;
    uint8_t repeats;
};
std::vector<Seen> seen_per_frame;
void record_key_state() { seen_per_frame.push_back({key_state.held_mask, key_state.repeat_count}); }

TEST(KeyboardController, AHeldGreyKeyRepeatsAndSharesTheKeypadBit) {
    // Grey Up held from frame 2 for 60 frames: repeats from frame 37, every 7.
    const auto keys = vpc::key_stroke({0x48, true, 2, 60});
    seen_per_frame.clear();
    run_headless([] {}, record_key_state, make_test_artwork(), 70, keys);
    ASSERT_EQ(seen_per_frame.size(), 70u);
    // A frame's steps see the keys delivered during the previous frame.
    const auto state_in_frame = [](uint32_t frame) { return seen_per_frame.at(frame - 1); };
    EXPECT_EQ(state_in_frame(3).held, 0x0001);
    EXPECT_EQ(state_in_frame(3).repeats, 1);
    EXPECT_EQ(state_in_frame(37).repeats, 1);
    EXPECT_EQ(state_in_frame(38).repeats, 2);
    EXPECT_EQ(state_in_frame(62).repeats, 5) << "repeats in frames 37, 44, 51, 58";
    EXPECT_EQ(state_in_frame(62).held, 0x0001);
    EXPECT_EQ(state_in_frame(63).held, 0x0000);
    EXPECT_EQ(key_state.last_released, 0x48);
    EXPECT_EQ(key_state.last_pressed, 0x48);
}

}  // namespace
