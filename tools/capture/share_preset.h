// The --share preset: for each intro, the scale and the quality at which its
// whole cycle, at 35 frames a second, fits in what chat services take from a
// free user. Measured (scripts/share-figures.sh), not estimated.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct SharePreset {
    std::string_view program;
    int scale;
    int quality;      // x264's constant rate factor
    uint32_t frames;  // for an intro without a cycle, its opening; 0 for the cycle
};

// The most a share file may hold, in bytes.
constexpr uint64_t share_file_limit = 8'000'000;
constexpr int share_rate = 35;

// The preset of a program: its row; for an intro of programs.list without
// one (a new intro), the plasma's scale and quality over its own frames; for
// any other program (the asset viewer), the plasma's, the most demanding
// picture.
SharePreset share_preset(std::string_view program);
// The frames of its share file: the whole cycle, or the opening.
uint32_t share_frames(std::string_view program);
// The measured rows, in the order of programs.list.
std::span<const SharePreset> share_presets();
