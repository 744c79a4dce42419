// The command line of the capture tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "virtual_pc.h"

struct CaptureOptions {
    std::string program;
    std::filesystem::path asset;
    uint32_t frames = 0;
    std::optional<std::filesystem::path> out_dir;
    std::vector<vpc::ScheduledScanCode> keys;
};

struct UsageError {
    std::string message;
};

struct HelpRequested {};

std::variant<CaptureOptions, UsageError, HelpRequested> parse_capture_options(const std::vector<std::string>& args);
std::string capture_usage();
