// 8-bit RGB images, written as PNG files by the project's PNG writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artwork {

struct Rgb8 {
    uint8_t r, g, b;
};

struct RgbImage {
    int width;
    int height;
    std::vector<uint8_t> rgb;  // row-major, three bytes a pixel

    RgbImage(int w, int h, Rgb8 fill);
    void set(int x, int y, Rgb8 colour);
    Rgb8 get(int x, int y) const;
};

// Gives an error message, or nothing once the file is written whole; a file
// that cannot be written whole is not left under its name.
std::optional<std::string> write_png(const std::filesystem::path& path, const RgbImage& image);

}  // namespace artwork
