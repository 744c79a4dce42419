// Pictures of the artwork for people: the picture shown through its own
// palette, with the palette as a strip of swatches below it.
#pragma once

#include <vector>

#include "asset_layout.h"
#include "png_file.h"

namespace artwork {

// 6-bit DAC values scaled to 8 bits the way a VGA shows them.
Rgb8 to_8bit(Rgb colour);

RgbImage preview(const AssetImage& image);

// The previews side by side, each pixel drawn as scale x scale.
RgbImage contact_sheet(const std::vector<RgbImage>& previews, int scale);

}  // namespace artwork
