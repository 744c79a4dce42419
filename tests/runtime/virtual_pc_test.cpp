// The virtual PC's test hooks: the call log a run asks for, and a short
// read or write at a chosen file call.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform.h"
#include "scratch_folder.h"
#include "virtual_pc.h"

namespace {

void no_steps() {}

vpc::RunResult run_frames(uint32_t frames, bool keep_call_log) {
    auto storage = vpc::asset_storage();
    std::fill_n(storage.begin(), 4, 0);  // embedded: no file is opened
    vpc::RunOptions options;
    options.asset_storage = storage;
    options.keep_call_log = keep_call_log;
    options.sink = [frames](const pc::PresentedFrame& frame) { return frame.number < frames; };
    return vpc::run_steps(no_steps, no_steps, options);
}

TEST(VirtualPcCallLog, IsKeptOnlyWhenTheRunAsksForIt) {
    ASSERT_EQ(run_frames(1000, false).frames_presented, 1000u);
    EXPECT_TRUE(vpc::call_log().empty());

    ASSERT_EQ(run_frames(1000, true).frames_presented, 1000u);
    const auto& log = vpc::call_log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const vpc::Call& call) { return call.service == vpc::Service::present; }),
              1000);

    run_frames(3, false);
    EXPECT_TRUE(vpc::call_log().empty()) << "a run without the log drops the previous run's";
}

// What a program entry saw of its file calls.
struct FileProbe {
    DosResult read_result{};
    DosResult write_result{};
    uint8_t read_bytes[8]{};
};
FileProbe probe;

// File calls: 1 open, 2 read 8, 3 seek to 0, 4 write 6, 5 close.
void read_then_write() {
    probe = FileProbe{};
    uint16_t handle = 0;
    if (dos_open("DATA.BIN", dos_access::read_write, handle).failed) dos_terminate(1);
    probe.read_result = dos_read(handle, probe.read_bytes, sizeof probe.read_bytes);
    dos_seek(handle, dos_origin::start, 0);
    static const uint8_t replacement[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    probe.write_result = dos_write(handle, replacement, sizeof replacement);
    dos_close(handle);
    dos_terminate(0);
}

TEST(VirtualPcShortFileCall, MovesFewerBytesWithoutAnErrorAtTheChosenCall) {
    struct Case {
        const char* what;
        std::optional<pc::ShortFileCall> short_call;
        uint16_t read_count;
        uint16_t write_count;
        std::string file_after;
    };
    const std::vector<Case> cases = {
        {"no short call", std::nullopt, 8, 6, "abcdef78"},
        {"the read moves 3 bytes", pc::ShortFileCall{2, 3}, 3, 6, "abcdef78"},
        {"the read moves none", pc::ShortFileCall{2, 0}, 0, 6, "abcdef78"},
        {"the write moves 2 bytes", pc::ShortFileCall{4, 2}, 8, 2, "ab345678"},
        {"a count above the request changes nothing", pc::ShortFileCall{4, 100}, 8, 6, "abcdef78"},
        {"a seek at the chosen call is not shortened", pc::ShortFileCall{3, 1}, 8, 6, "abcdef78"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        folder.write("DATA.BIN", std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8'});
        vpc::RunOptions options;
        options.current_directory = folder.path();
        options.short_file_call = c.short_call;
        const auto result = vpc::run(read_then_write, options);
        ASSERT_EQ(result.return_code, 0) << c.what;
        EXPECT_EQ(vpc::file_calls(), 5u) << c.what;
        EXPECT_FALSE(probe.read_result.failed) << c.what;
        EXPECT_EQ(probe.read_result.count, c.read_count) << c.what;
        EXPECT_EQ(std::string(probe.read_bytes, probe.read_bytes + c.read_count), std::string("12345678", c.read_count))
            << c.what;
        EXPECT_FALSE(probe.write_result.failed) << c.what;
        EXPECT_EQ(probe.write_result.count, c.write_count) << c.what;
        const auto after = folder.read("DATA.BIN");
        EXPECT_EQ(std::string(after.begin(), after.end()), c.file_after) << c.what;
    }
}

}  // namespace
