// Palettes from ramp rules. A rules file lists ramps; each ramp is a list
// of exact entries ("index red green blue"), and the entries between two
// exact ones run evenly from one to the other. Entries of no ramp are black.
#pragma once

#include <filesystem>

#include "asset_layout.h"

namespace artwork {

Palette read_palette_rules(const std::filesystem::path& path);

}  // namespace artwork
