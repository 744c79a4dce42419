// The compositions that a program's artwork is put together by, from the
// shared sources (programs.list names each program's in its artwork column):
//   fireworks: the logo banner (white paper, near-black ink), warm palette;
//   plasma:    the glyph atlas on a checkerboard, warm palette;
//   wavylogo:  the glyph atlas and the logo banner (grey), grey palette.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "asset_layout.h"
#include "glyph_font.h"
#include "logo_outline.h"

namespace artwork {

struct ArtworkSources {
    GlyphFont font;
    LogoCoverage logo;
    Palette warm_palette;  // the fireworks and plasma compositions
    Palette grey_palette;  // the wavylogo composition
};

// Reads the sources from their fixed places under the assets folder.
ArtworkSources read_sources(const std::filesystem::path& assets);

// The artwork drawn by that composition, or nullopt for no such composition.
std::optional<AssetImage> compose(std::string_view composition, const ArtworkSources& sources);

}  // namespace artwork
