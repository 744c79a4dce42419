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

struct CaptureOptions {
    std::string program;
    std::filesystem::path asset;
    uint32_t frames = 0;
    std::optional<std::filesystem::path> out_dir;
    std::vector<pc::ScheduledScanCode> keys;
    // Pictures for sharing, scaled and shown at 4:3 as in the window.
    std::optional<std::filesystem::path> gif;
    std::optional<std::filesystem::path> mp4;
    std::optional<PngFrame> png_frame;
    int scale = 2;
    // The timed pictures at this PC's pace (a name of the rate table).
    std::optional<std::string> pc;
};

struct UsageError {
    std::string message;
};

struct HelpRequested {};

constexpr int largest_capture_scale = 8;

std::variant<CaptureOptions, UsageError, HelpRequested> parse_capture_options(const std::vector<std::string>& args);
std::string capture_usage();
