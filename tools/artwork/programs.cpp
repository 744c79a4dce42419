#include "programs.h"

#include <algorithm>
#include <string>

#include "palette_rules.h"
#include "signature.h"  // the logo is the group's name: assets/logo/<group>.txt
#include "text_source.h"

namespace artwork {
namespace {

// How a banner is coloured: paper where no ink falls, ink where the letters
// cover the pixel, and for edge pixels the grey between them that matches
// the share of ink.
struct BannerColours {
    uint8_t paper;
    uint8_t ink;
    int ink_grey;        // grey level (0..63) of the ink entry
    uint8_t grey_start;  // palette entry of grey level 0; level n is grey_start + n
};

constexpr BannerColours fireworks_banner{95, 200, 8, 192};
constexpr BannerColours wavylogo_banner{63, 12, 12, 0};
constexpr uint8_t fireworks_banner_last_row = 191;  // black

uint8_t shade(int coverage, const BannerColours& colours) {
    if (coverage == 0) return colours.paper;
    if (coverage == full_coverage) return colours.ink;
    int darkening = ((63 - colours.ink_grey) * coverage + full_coverage / 2) / full_coverage;
    // Edge pixels stay strictly between paper and ink, so that they show.
    int level = std::clamp(63 - darkening, colours.ink_grey + 1, 62);
    return static_cast<uint8_t>(colours.grey_start + level);
}

void draw_banner(const LogoCoverage& logo, const BannerColours& colours, AssetImage& image) {
    for (int y = 0; y < banner_height; ++y)
        for (int x = 0; x < banner_width; ++x)
            image.at(banner_left + x, banner_top + y) = shade(logo.at(x, y), colours);
}

// The plasma's atlas lies on a checkerboard that the text drawing never
// copies; it shows where the cells are when one looks at the picture.
void draw_checkerboard(AssetImage& image) {
    constexpr int columns = 112, rows = 136;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) image.at(x, y) = ((x + y) % 2 == 0) ? 248 : 251;
}

AssetImage fireworks(const ArtworkSources& sources) {
    AssetImage image;
    draw_banner(sources.logo, fireworks_banner, image);
    for (int x = 0; x < banner_width; ++x)
        image.at(banner_left + x, banner_top + banner_height - 1) = fireworks_banner_last_row;
    image.palette = sources.warm_palette;
    return image;
}

AssetImage plasma(const ArtworkSources& sources) {
    AssetImage image;
    draw_checkerboard(image);
    draw_glyph_atlas(sources.font, image);
    image.palette = sources.warm_palette;
    return image;
}

AssetImage wavylogo(const ArtworkSources& sources) {
    AssetImage image;
    draw_glyph_atlas(sources.font, image);
    draw_banner(sources.logo, wavylogo_banner, image);
    image.palette = sources.grey_palette;
    return image;
}

}  // namespace

ArtworkSources read_sources(const std::filesystem::path& assets) {
    ArtworkSources sources{read_glyph_font(assets / "font" / "glyphs.txt"),
                           read_logo(assets / "logo" / (std::string(INTRO_GROUP) + ".txt")),
                           read_palette_rules(assets / "palettes" / "warm.txt"),
                           read_palette_rules(assets / "palettes" / "grey.txt")};
    if (sources.logo.width != banner_width || sources.logo.height != banner_height)
        throw SourceError("the logo's band must be 295 x 50");
    return sources;
}

std::optional<AssetImage> compose(std::string_view composition, const ArtworkSources& sources) {
    if (composition == "fireworks") return fireworks(sources);
    if (composition == "plasma") return plasma(sources);
    if (composition == "wavylogo") return wavylogo(sources);
    return std::nullopt;
}

}  // namespace artwork
