#include "pace_table.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>

#include "whole_number.h"

namespace pace {

namespace {

constexpr double retraces_a_second = 70.0;

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find(' ', start), line.size());
        out.push_back(line.substr(start, end - start));
        at = end;
    }
    return out;
}

bool is_hex_digest(std::string_view text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// "CxR" runs into `out`; false for a malformed run.
bool parse_runs(const std::vector<std::string_view>& runs, std::vector<uint8_t>& out) {
    for (std::string_view run : runs) {
        const size_t x = run.find('x');
        uint32_t count = 0;
        unsigned retraces = 0;
        if (x == std::string_view::npos || !parse_whole_number(run.substr(0, x), count) || count == 0 ||
            !parse_whole_number(run.substr(x + 1), retraces) || retraces == 0 || retraces > 255) {
            return false;
        }
        out.insert(out.end(), count, static_cast<uint8_t>(retraces));
    }
    return true;
}

}  // namespace

std::string pace_table_text(const PaceTable& table) {
    std::ostringstream out;
    out << "# " << table.program
        << " at the pace of each PC of the rate table (docs/cost-table.md): the 70 Hz retraces that each frame\n"
           "# takes there by the clock model (a frame that misses a retrace waits for the next), over frames 1-"
        << table.frames << " of\n# " << table.executable << "; the frames after them take "
        << (table.repeats ? "the same again (its cycle)" : "the worst of them") << ".\n"
        << "# Written by scripts/cost-table.sh, which counts them again: not to be edited. \"CxR\" is C frames of R "
           "retraces each.\n";
    for (const PcRetraces& pc : table.pcs) {
        char rates[96];
        std::snprintf(rates, sizeof rates, "%.1f frames a second on average, at least %.3g", mean_rate(pc),
                      retraces_a_second / *std::max_element(pc.retraces.begin(), pc.retraces.end()));
        out << "# " << pc.pc << ": " << rates << "\n";
    }
    out << "program " << table.program << "\nexecutable " << table.executable << " fnv1a64 " << table.digest
        << "\nframes " << table.frames << " then " << (table.repeats ? "repeat" : "worst") << "\n";
    for (const PcRetraces& pc : table.pcs) {
        out << "pc " << pc.pc;
        for (size_t at = 0; at < pc.retraces.size();) {
            size_t end = at;
            while (end < pc.retraces.size() && pc.retraces[end] == pc.retraces[at]) ++end;
            out << " " << end - at << "x" << +pc.retraces[at];
            at = end;
        }
        out << "\n";
    }
    return out.str();
}

std::variant<PaceTable, std::string> parse_pace_table(std::string_view text) {
    PaceTable table;
    int line_number = 0;
    bool have_program = false, have_executable = false, have_frames = false;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++line_number;
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> w = words(line);
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (w.size() == 2 && w[0] == "program" && !have_program) {
            table.program = w[1];
            have_program = true;
        } else if (w.size() == 4 && w[0] == "executable" && w[2] == "fnv1a64" && is_hex_digest(w[3]) &&
                   !have_executable) {
            table.executable = w[1];
            table.digest = w[3];
            have_executable = true;
        } else if (w.size() == 4 && w[0] == "frames" && w[2] == "then" && (w[3] == "repeat" || w[3] == "worst") &&
                   parse_whole_number(w[1], table.frames) && table.frames > 0 && !have_frames) {
            table.repeats = w[3] == "repeat";
            have_frames = true;
        } else if (w.size() >= 3 && w[0] == "pc") {
            if (!have_frames) return where + "a pc line before the frames line";
            if (find_pc(table, w[1]) != nullptr) return where + "pc " + std::string(w[1]) + " given twice";
            PcRetraces pc{std::string(w[1]), {}};
            if (!parse_runs({w.begin() + 2, w.end()}, pc.retraces)) {
                return where + "a run is not CxR with C from 1 and R from 1 to 255";
            }
            if (pc.retraces.size() != table.frames) {
                return where + "the runs of " + pc.pc + " count " + std::to_string(pc.retraces.size()) +
                       " frames, not " + std::to_string(table.frames);
            }
            table.pcs.push_back(std::move(pc));
        } else {
            return where + "not a line of a pace table (or one given twice): " + std::string(line.substr(0, 60));
        }
    }
    if (!have_program || !have_executable || !have_frames) return std::string("no program, executable or frames line");
    if (table.pcs.empty()) return std::string("no pc line");
    return table;
}

const PcRetraces* find_pc(const PaceTable& table, std::string_view pc) {
    for (const PcRetraces& entry : table.pcs) {
        if (entry.pc == pc) return &entry;
    }
    return nullptr;
}

uint32_t retraces_of_frame(const PaceTable& table, const PcRetraces& pc, uint64_t frame) {
    if (frame >= 1 && frame <= pc.retraces.size()) return pc.retraces[frame - 1];
    if (table.repeats && frame > pc.retraces.size()) return pc.retraces[(frame - 1) % pc.retraces.size()];
    return *std::max_element(pc.retraces.begin(), pc.retraces.end());
}

double mean_rate(const PcRetraces& pc) {
    const uint64_t retraces = std::accumulate(pc.retraces.begin(), pc.retraces.end(), uint64_t{0});
    return retraces == 0 ? 0 : retraces_a_second * static_cast<double>(pc.retraces.size()) / retraces;
}

}  // namespace pace
