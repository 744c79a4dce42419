// The host's virtual PC: the project's own stand-in for DOS, the video BIOS,
// the VGA, and the keyboard and interrupt controllers, behind platform.h.
// It is the machine model (runtime/platform/pc) with the host's own parts:
// DOS files on the real file system, the call log, fault injection, pacing
// and the frame sink.
//
// A run boots the machine (the program's asset storage back in memory, a fresh
// frame buffer), calls the program's entry, and ends when the program
// terminates or when the frame sink asks to stop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "call_log.h"
#include "dos_files.h"
#include "intro.h"
#include "machine_numbers.h"
#include "platform.h"
#include "presented_frame.h"

namespace vpc {

enum class Pacing {
    instant,  // headless: every retrace wait ends at once
    real_time_70hz,
};

struct RunOptions {
    std::filesystem::path current_directory = ".";
    // DOS names (lower case) answered by other host files.
    std::map<std::string, std::filesystem::path> file_overrides;
    std::vector<pc::ScheduledScanCode> keys;
    pc::FrameSink sink;
    Pacing pacing = Pacing::instant;
    uint8_t initial_video_mode = text_mode_03h;
    uint8_t active_page = 0;
    // Keeps every call that the program makes, for call_log(). Left off, a
    // run's memory stays the same however many frames it plays.
    bool keep_call_log = false;
    // Faults at chosen DOS file calls, as pc::FileFaults describes them.
    std::optional<uint32_t> fail_file_call;
    std::optional<pc::ShortFileCall> short_file_call;
    // The asset storage (the marker and block bytes) of the executable being
    // loaded; when empty, the program's own initial data.
    std::optional<std::vector<uint8_t>> asset_storage;
    // Where the program's own layout puts the asset marker and the asset
    // block in its executable file. The host's own asset storage is the marker
    // followed by the block; a test may give the program another layout,
    // such as a DOS executable's.
    uint32_t asset_marker_file_offset = 0;
    uint32_t asset_block_file_offset = 4;
    // Teletype output is also written to this stream's file descriptor.
    int echo_text_to_fd = -1;
    // Called at every read of the input status port (each retrace test), for
    // a display that feeds keys in play.
    std::function<void()> poll_input;
};

struct RunResult {
    std::optional<uint8_t> return_code;  // empty when the sink stopped the run
    uint32_t frames_presented = 0;
};

RunResult run(StepProcedure entry, const RunOptions& options);
// Runs run_intro with the given steps instead of a program's entry.
RunResult run_steps(StepProcedure init_steps, StepProcedure frame_steps, const RunOptions& options);

// --- What the machine saw, for tests ---------------------------------------
// The calls of the last run, oldest first; empty unless it kept them.
const std::vector<Call>& call_log();
const std::string& text_screen();               // every teletype character
const std::vector<uint8_t>& bios_key_buffer();  // bytes the BIOS handler got
uint8_t video_mode();
const pc::Palette& dac();
const pc::Screen& video_memory();
uint32_t file_calls();
FarAddress interrupt_vector(uint8_t vector);
bool interrupts_enabled();
// Queues a byte for delivery at the next port access (play mode input).
void queue_scan_code(uint8_t code);

// The asset storage the program was loaded with: the marker and the asset
// block.
std::vector<uint8_t> asset_storage();

}  // namespace vpc
