// The command line of the capture tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "virtual_pc.h"

struct PngFrame {
    uint32_t frame = 0;
    std::filesystem::path file;
};

struct FrameSize {
    int width = 0;
    int height = 0;
};

struct CaptureOptions {
    std::string program;
    std::filesystem::path asset;
    uint32_t frames = 0;
    std::optional<std::filesystem::path> out_dir;
    std::vector<pc::ScheduledScanCode> keys;
    // Pictures for sharing, scaled and shown at 4:3 as in the window.
    std::optional<std::filesystem::path> gif;
    std::optional<std::filesystem::path> mp4;
    std::optional<std::filesystem::path> share;  // the MP4 of the share preset
    std::optional<PngFrame> png_frame;
    int scale = 2;
    // Of --mp4 alone.
    int mp4_rate = 70;
    bool exact = false;
    std::optional<FrameSize> frame;  // the picture centred on black in a frame of this size
    // The timed pictures at this PC's pace (a name of the rate table).
    std::optional<std::string> pc;
};

struct UsageError {
    std::string message;
};

struct HelpRequested {};

constexpr int largest_capture_scale = 9;
// The largest --frame: 8K UHD.
constexpr FrameSize largest_frame = {7680, 4320};

std::variant<CaptureOptions, UsageError, HelpRequested> parse_capture_options(const std::vector<std::string>& args);
std::string capture_usage();

// Every file that the options name as an output, --out's folder aside.
std::vector<std::filesystem::path> output_files(const CaptureOptions& options);
// The name of frame `number` in --out: as many digits as the last frame's
// number needs, five at least, so that the files sort by name.
std::string frame_file_name(uint32_t number, uint32_t last);
// True when `name` is frame_file_name(k, last) for a frame k of 1..last.
bool is_frame_file_name(const std::string& name, uint32_t last);
