// The cost table (Markdown) from the measured frames of each intro: the
// worst frame's clocks against its budget and the slowest 386DX and 486DX
// that show it in time, each step's and each function's share, the
// assumptions; and, given a baseline measured the same way, every figure
// before and after.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "step_costs.h"

namespace clock_model {

struct MeasuredIntro {
    std::string name;
    std::string cycle;  // which frames were counted
    std::vector<FrameCost> frames;
    std::map<std::string, uint64_t> by_function;
    std::map<std::string, Clocks> clocks_by_function;
    std::map<std::string, uint64_t> floor_by_function;
    std::vector<InstructionCost> by_instruction;  // by code offset
    std::vector<FunctionSymbol> functions;
};

struct CostRuns {
    std::vector<MeasuredIntro> after;
    std::vector<MeasuredIntro> before;  // the same intros, or none
    std::string before_label;           // what "before" is, e.g. a commit
};

// A frame's CPU part (FrameCost::cpu_clocks()) split the way the budgets
// count it: the table's clocks, the misaligned accesses' extra, and on the
// 386 the code-fetch floor; each processor's figure is what the frame needs.
struct FrameFigures {
    uint64_t table_386 = 0, misaligned_386 = 0, floor_386 = 0;
    uint64_t figure_386 = 0;  // table + misaligned, or the floor where larger
    uint64_t table_486 = 0, misaligned_486 = 0;
    uint64_t figure_486 = 0;  // table + misaligned
};
FrameFigures frame_figures(const FrameCost& frame);

// A count with its thousands apart, as the table and the plots print one:
// "1,234,567".
std::string thousands(uint64_t value);

// The short table of the worst frames against the budgets and the rates on
// PCs of the time; the whole cost table, the short one between the markers
// below; and the comparison of two runs.
inline constexpr const char* cost_summary_begin = "<!-- cost-summary: written by scripts/cost-table.sh -->";
inline constexpr const char* cost_summary_end = "<!-- /cost-summary -->";
void write_cost_summary(std::ostream& out, const std::vector<MeasuredIntro>& results);
void write_cost_table(std::ostream& out, const std::vector<MeasuredIntro>& results);
void write_before_after(std::ostream& out, const CostRuns& runs);

// Each executed instruction of one function with its executions and clocks
// per frame (offsets as in the DOS build's ELF file, for its disassembly);
// false when the intro has no function of that name.
bool write_listing(std::ostream& out, const MeasuredIntro& intro, const std::string& function);

}  // namespace clock_model
