#include "share_preset.h"

#include "programs_list.h"

namespace {

// clang-format off
// program     scale  quality  frames (0: the cycle of programs.list)
constexpr SharePreset presets[] = {
    {"fireworks", 4, 16, 700},
    {"plasma",    4, 16, 0},
    {"wavylogo",  4, 16, 0},
};
// clang-format on

const SharePreset* row_of(std::string_view program) {
    for (const SharePreset& preset : presets)
        if (preset.program == program) return &preset;
    return nullptr;
}

}  // namespace

std::span<const SharePreset> share_presets() { return presets; }

SharePreset share_preset(std::string_view program) {
    if (const SharePreset* row = row_of(program)) return *row;
    const SharePreset& plasma = *row_of("plasma");
    const ListedProgram* listed = find_listed_program(program);
    if (!listed) return plasma;
    // A new intro is shared as the plasma is, over its own cycle or, without
    // one, the frames play-all.sh renders; share-figures.sh measures whether
    // that fits.
    return {listed->name, plasma.scale, plasma.quality, listed->cycle ? 0 : listed->play_frames};
}

uint32_t share_frames(std::string_view program) {
    const SharePreset preset = share_preset(program);
    if (preset.frames) return preset.frames;
    const ListedProgram* listed = find_listed_program(preset.program);
    return listed ? listed->cycle : 0;
}
