// A pace table: for each PC of the rate table, the 70 Hz retraces that each
// counted frame of one intro takes there (a frame that misses a retrace
// waits for the next), and what the frames past the counted ones take: the
// counted frames again when they are the intro's cycle, the worst of them
// when it has none. scripts/cost-table.sh writes them into paces/<intro>.txt
// (tools/pace/pace_tables_main.cpp, from the clock model's frames as data,
// docs/cost/<intro>-frames.csv); the capture tool and the page play an intro
// at a PC's pace by them.
//
// The text: '#' lines are comments; then
//   program NAME
//   executable STEM.EXE fnv1a64 HEX16  what was counted, and the digest of its bytes
//   frames N then repeat|worst         frames 1..N counted
//   pc NAME RUN RUN ...                each PC of the rate table, in its order
// where a run "CxR" is C frames of R retraces each (R from 1 to 255).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pace {

struct PcRetraces {
    std::string pc;                 // as the rate table names it
    std::vector<uint8_t> retraces;  // frame k's at [k - 1]
};

struct PaceTable {
    std::string program;
    std::string executable;  // the DOS executable's file name
    std::string digest;      // FNV-1a (64 bits) of its bytes, 16 hex digits
    uint32_t frames = 0;
    bool repeats = false;  // the frames past `frames` are frames 1.. again; else the worst
    std::vector<PcRetraces> pcs;
};

std::string pace_table_text(const PaceTable& table);
// The table, or a message that says what is wrong and where.
std::variant<PaceTable, std::string> parse_pace_table(std::string_view text);

// The PC's retraces in `table`, or nullptr.
const PcRetraces* find_pc(const PaceTable& table, std::string_view pc);
// The retraces that frame `frame` (from 1) takes, counted or not.
uint32_t retraces_of_frame(const PaceTable& table, const PcRetraces& pc, uint64_t frame);
// Frames a second over the counted frames: 70 times their number over their
// retraces.
double mean_rate(const PcRetraces& pc);

}  // namespace pace
