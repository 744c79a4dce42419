#include "png_file.h"

#include "png_writer.h"

namespace artwork {

RgbImage::RgbImage(int w, int h, Rgb8 fill) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, fill);
}

void RgbImage::set(int x, int y, Rgb8 colour) {
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    rgb[at] = colour.r;
    rgb[at + 1] = colour.g;
    rgb[at + 2] = colour.b;
}

Rgb8 RgbImage::get(int x, int y) const {
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::optional<std::string> write_png(const std::filesystem::path& path, const RgbImage& image) {
    PngRows rows;
    rows.width = static_cast<uint32_t>(image.width);
    rows.height = static_cast<uint32_t>(image.height);
    rows.colour = PngRows::Colour::rgb;
    rows.pixels = image.rgb.data();
    rows.compression_level = 9;
    return ::write_png(path, rows);
}

}  // namespace artwork
