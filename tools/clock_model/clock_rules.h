// Clocks of one executed instruction on a 386DX and an i486DX, from the
// timing table and what the instruction did when it ran:
// - 386DX (no cache, no wait states, instructions prefetched): prefixes
//   cost nothing; +1 for an effective address with a base and an index; a
//   transfer of control (a taken Jcc, JMP, CALL, RET) adds m, the
//   components of the instruction executed next.
// - i486DX (every access a cache hit, no wait states): +1 for each 66h,
//   67h or segment prefix; +1 for an index register; +1 when the
//   instruction executed before wrote a register that this one's address
//   uses (address-generation interlock); +1 for a displacement together
//   with an immediate.
#pragma once

#include <cstdint>

#include "x86_decoder.h"

namespace test_pc {

struct ExecutionFacts {
    bool taken = false;                        // a conditional jump went to its target
    uint64_t iterations = 0;                   // a REP string instruction's repeats
    uint64_t multiplier = 0;                   // the magnitude of an early-out multiplier
    const DecodedInstruction* next = nullptr;  // the instruction executed next (386 transfers)
    RegisterSet previous_writes = 0;           // what the instruction executed before wrote (486)
};

struct InstructionClocks {
    uint64_t total = 0;
    uint64_t repeated = 0;  // the part of total spent on REP iterations
};

InstructionClocks clocks_386(const DecodedInstruction& instruction, const ExecutionFacts& facts);
InstructionClocks clocks_486(const DecodedInstruction& instruction, const ExecutionFacts& facts);

// The multiplier the early-out multiply takes its time from when it is not
// a register (an immediate, or the worst case for a memory operand); zero
// when the instruction's own register holds it, to be read when it runs.
// `operand_bits` is 8, 16 or 32.
uint64_t static_multiplier(const DecodedInstruction& instruction, int operand_bits);

}  // namespace test_pc
