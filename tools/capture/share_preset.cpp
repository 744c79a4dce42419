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

}  // namespace

std::span<const SharePreset> share_presets() { return presets; }

const SharePreset& share_preset(std::string_view program) {
    for (const SharePreset& preset : presets)
        if (preset.program == program) return preset;
    return share_preset("plasma");
}

uint32_t share_frames(std::string_view program) {
    const SharePreset& preset = share_preset(program);
    if (preset.frames) return preset.frames;
    const ListedProgram* listed = find_listed_program(preset.program);
    return listed ? listed->cycle : 0;
}
