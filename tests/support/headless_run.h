// Headless runs of a program on the virtual PC, for tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "intro.h"
#include "pixels.h"
#include "virtual_pc.h"

struct CapturedFrame {
    Pixels pixels;
    pc::Palette palette;  // the DAC at that present, 6-bit values
};

struct HeadlessRun {
    std::optional<uint8_t> return_code;  // empty when stopped after `frames`
    std::vector<CapturedFrame> frames;   // frames[0] is frame 1
};

// Whether the run keeps the virtual PC's call log for vpc::call_log().
enum class CallLog { dropped, kept };

// Runs the steps with `artwork` (64768 bytes) as "font.raw" until `frames`
// frames are presented or the program ends. Keys as in vpc::RunOptions.
HeadlessRun run_headless(StepProcedure init_steps, StepProcedure frame_steps, const std::vector<uint8_t>& artwork,
                         uint32_t frames, const std::vector<pc::ScheduledScanCode>& keys = {},
                         CallLog call_log = CallLog::dropped);
// The same run with each present handed to `sink`, which ends the run by
// answering false, and nothing kept: for runs too long to hold their frames.
// The program's return code, empty when the sink stopped it.
std::optional<uint8_t> run_headless_into(StepProcedure init_steps, StepProcedure frame_steps,
                                         const std::vector<uint8_t>& artwork, const pc::FrameSink& sink,
                                         const std::vector<pc::ScheduledScanCode>& keys = {},
                                         CallLog call_log = CallLog::dropped);

// The bytes of a file, e.g. a program's committed artwork.
std::vector<uint8_t> read_binary_file(const std::filesystem::path& path);

// The committed artwork of a program: assets/<program>/font.raw.
std::vector<uint8_t> program_artwork(const char* program);
