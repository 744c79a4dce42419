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
// - Both: a data access that crosses a 4-byte boundary (a dword at an
//   address that is not a multiple of 4, a word at one that is 3 past one)
//   takes a second bus cycle on the 386 and a second cache access on the
//   486; each such access adds the clocks below, a string instruction's
//   once per element moved.
#pragma once

#include <cstdint>

#include "x86_decoder.h"

namespace clock_model {

// At 0 wait states.
constexpr uint64_t misaligned_access_clocks_386 = 2;
constexpr uint64_t misaligned_access_clocks_486 = 3;

// The rules' other extras, each per instruction that has what it names.
constexpr uint64_t base_and_index_clocks_386 = 1;
constexpr uint64_t prefix_clocks_486 = 1;  // each 66h, 67h or segment prefix
constexpr uint64_t index_clocks_486 = 1;
constexpr uint64_t interlock_clocks_486 = 1;
constexpr uint64_t displacement_and_immediate_clocks_486 = 1;
// The early-out multiply's table clocks are its time for a multiplier of
// up to this many significant bits; each bit beyond adds a clock.
constexpr uint64_t early_out_minimum_bits = 3;

// The transfers of the 32-bit bus (aligned dwords) that `size` bytes at
// linear `address` take: more than one when they cross a 4-byte boundary.
constexpr uint64_t bus_transfers(uint64_t address, uint64_t size) {
    return size == 0 ? 0 : ((address + size - 1) >> 2) - (address >> 2) + 1;
}

struct ExecutionFacts {
    bool taken = false;                        // a conditional jump went to its target
    uint64_t iterations = 0;                   // a REP string instruction's repeats
    uint64_t multiplier = 0;                   // the magnitude of an early-out multiplier
    const DecodedInstruction* next = nullptr;  // the instruction executed next (386 transfers)
    RegisterSet previous_writes = 0;           // what the instruction executed before wrote (486)
    uint64_t misaligned_accesses = 0;          // data accesses that crossed a 4-byte boundary
};

struct InstructionClocks {
    uint64_t total = 0;
    uint64_t repeated = 0;    // the part of total spent on REP iterations
    uint64_t misaligned = 0;  // the part of total spent on misaligned accesses
};

InstructionClocks clocks_386(const DecodedInstruction& instruction, const ExecutionFacts& facts);
InstructionClocks clocks_486(const DecodedInstruction& instruction, const ExecutionFacts& facts);

// The multiplier the early-out multiply takes its time from when it is not
// a register (an immediate, or the worst case for a memory operand); zero
// when the instruction's own register holds it, to be read when it runs.
// `operand_bits` is 8, 16 or 32.
uint64_t static_multiplier(const DecodedInstruction& instruction, int operand_bits);

}  // namespace clock_model
