// The cost table (Markdown) from the measured frames of each intro: the
// worst frame's clocks and the slowest 386DX and 486DX that show it in
// time, each step's and each function's share, the assumptions; and, given
// a baseline measured the same way, every figure before and after.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "step_costs.h"

namespace test_pc {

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

void write_cost_table(std::ostream& out, const CostRuns& runs);

// Each executed instruction of one function with its executions and clocks
// per frame (offsets as in the DOS build's ELF file, for its disassembly);
// false when the intro has no function of that name.
bool write_listing(std::ostream& out, const MeasuredIntro& intro, const std::string& function);

}  // namespace test_pc
