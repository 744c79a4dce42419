/*
 * Repeats each presented frame for as many retraces as the screen holds it, numbering the retraces
 * in one run across frames. Without a table, as default-constructed, each frame is held for one;
 * of_pc() supplies a table and the PC's place in it.
 */
#include "screen_pace.h"

#include "embedded_pace_tables.h"

std::variant<ScreenPace, std::string> ScreenPace::of_pc(const std::string& program, const std::string& pc) {
    const std::string_view text = pace::embedded_pace_table(program);
    if (text.empty()) return program + " has no pace table yet: scripts/cost-table.sh counts it into paces/";
    auto parsed = pace::parse_pace_table(text);
    if (const auto* error = std::get_if<std::string>(&parsed)) return "paces/" + program + ".txt, " + *error;
    ScreenPace pace;
    pace.table_ = std::move(std::get<pace::PaceTable>(parsed));
    const pace::PcRetraces* found = pace::find_pc(*pace.table_, pc);
    if (found == nullptr) return "paces/" + program + ".txt has no " + pc;
    // Kept as an index, which stays right when the object and its table are copied; a pointer
    // would still lead into the old table.
    pace.pc_ = static_cast<size_t>(found - pace.table_->pcs.data());
    return pace;
}

uint32_t ScreenPace::held(uint32_t number) const {
    if (!table_) return 1;
    return pace::retraces_of_frame(*table_, table_->pcs[pc_], uint64_t{number} + 1);
}

std::optional<std::string> ScreenPace::show(const pc::PresentedFrame& frame, const Retrace& retrace) {
    // If five retraces have been shown and this frame is held for three, they are numbered 6, 7
    // and 8.
    for (uint32_t i = held(frame.number); i > 0; --i) {
        if (auto error = retrace(pc::PresentedFrame{++retraces_, frame.pixels, frame.palette})) return error;
    }
    return std::nullopt;
}
