// The logo: letter outlines read from a text file and filled into a
// coverage map of the banner, each pixel's share of ink from 0 (paper) to
// full_coverage (ink), so that the programs can shade the edges smoothly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace artwork {

constexpr int full_coverage = 256;  // 16 x 16 samples a pixel

struct LogoCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> coverage;  // row-major, 0..full_coverage

    int at(int x, int y) const { return coverage[y * width + x]; }
};

LogoCoverage read_logo(const std::filesystem::path& path);

}  // namespace artwork
