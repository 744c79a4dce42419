// What each program's artwork holds, put together from the shared sources:
//   fireworks: the logo banner (white paper, near-black ink), warm palette;
//   plasma:    the glyph atlas on a checkerboard, warm palette;
//   wavylogo:  the glyph atlas and the logo banner (grey), grey palette.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "asset_layout.h"
#include "glyph_font.h"
#include "logo_outline.h"

namespace artwork {

struct ArtworkSources {
    GlyphFont font;
    LogoCoverage logo;
    Palette warm_palette;  // fireworks and plasma
    Palette grey_palette;  // wavylogo
};

// Reads the sources from their fixed places under the assets folder.
ArtworkSources read_sources(const std::filesystem::path& assets);

struct ProgramArtwork {
    std::string program;
    AssetImage image;
};

// The three programs' artwork, in the order fireworks, plasma, wavylogo.
std::vector<ProgramArtwork> compose_artwork(const ArtworkSources& sources);

}  // namespace artwork
