/*
 * Works out the clocks of one executed instruction from its table row and the facts of its run.
 * Both clock functions first take a base by the kind of flow, then add the extras of their
 * processor for addressing and misaligned accesses. They keep no state, so the caller must supply
 * what depends on neighbouring instructions: the next one for the 386, the previous one's writes
 * for the 486. static_multiplier() gives a multiplier that can be known without running the
 * instruction.
 */
#include "clock_rules.h"

#include <algorithm>
#include <bit>

namespace clock_model {

namespace {

uint8_t table_clocks(const Clocks2& clocks, const Clocks2& dword, const DecodedInstruction& instruction) {
    // A zero dword.reg marks a row without clocks of its own for 32-bit operands; such
    // instructions use the ordinary pair.
    const Clocks2& chosen = instruction.operand32 && dword.reg != 0 ? dword : clocks;
    return instruction.memory ? chosen.mem : chosen.reg;
}

// Early out: max(ceiling(log2 |m|), 3) clocks past the table's minimum of 3.
uint64_t multiply_extra(uint64_t multiplier) {
    // Taking 1 off first makes this a ceiling: 8 gives 3 bits and no extra, 9 gives 4 bits and one
    // extra clock. The guard keeps 0 - 1 from wrapping round.
    const uint64_t log2_ceiling = multiplier <= 1 ? 0 : 64 - std::countl_zero(multiplier - 1);
    return multiplier == 0 ? 0 : std::max<uint64_t>(log2_ceiling, early_out_minimum_bits) - early_out_minimum_bits;
}

}  // namespace

InstructionClocks clocks_386(const DecodedInstruction& instruction, const ExecutionFacts& facts) {
    const OpcodeForm& form = *instruction.form;
    const uint64_t next_components = facts.next != nullptr ? facts.next->components() : 0;
    InstructionClocks clocks;
    switch (form.flow) {
        case Flow::straight:
            clocks.total = table_clocks(form.i386, form.i386_dword, instruction);
            break;
        case Flow::conditional:
            // For a conditional jump the pair is not register and memory: reg holds the clocks
            // when taken, mem those when not.
            clocks.total = facts.taken ? form.i386.reg + next_components : form.i386.mem;
            break;
        case Flow::transfer:
            clocks.total = table_clocks(form.i386, form.i386_dword, instruction) + next_components;
            break;
        case Flow::string:
            if (instruction.rep) {
                // With no iterations only the base remains.
                clocks.repeated = form.rep386.per_iteration * facts.iterations;
                clocks.total = form.rep386.base + clocks.repeated;
            } else {
                clocks.total = form.i386.reg;
            }
            break;
        case Flow::multiply:
            clocks.total = table_clocks(form.i386, form.i386_dword, instruction) + multiply_extra(facts.multiplier);
            break;
    }
    if (instruction.base >= 0 && instruction.index >= 0) clocks.total += base_and_index_clocks_386;
    clocks.misaligned = misaligned_access_clocks_386 * facts.misaligned_accesses;
    clocks.total += clocks.misaligned;
    return clocks;
}

InstructionClocks clocks_486(const DecodedInstruction& instruction, const ExecutionFacts& facts) {
    const OpcodeForm& form = *instruction.form;
    InstructionClocks clocks;
    switch (form.flow) {
        case Flow::straight:
        case Flow::transfer:
            // Unlike on the 386, a transfer adds nothing here for the instruction it leads to.
            clocks.total = table_clocks(form.i486, form.i486_dword, instruction);
            break;
        case Flow::conditional:
            clocks.total = facts.taken ? form.i486.reg : form.i486.mem;
            break;
        case Flow::string:
            if (!instruction.rep) {
                clocks.total = form.i486.reg;
            } else if (facts.iterations == 0) {
                clocks.total = 5;
            } else if (facts.iterations == 1 && form.rep486.base == 12) {
                clocks.total = 13;  // REP MOVS of one element
            } else {
                clocks.repeated = form.rep486.per_iteration * facts.iterations;
                clocks.total = form.rep486.base + clocks.repeated;
            }
            break;
        case Flow::multiply:
            clocks.total = table_clocks(form.i486, form.i486_dword, instruction) + multiply_extra(facts.multiplier);
            break;
    }
    clocks.total += prefix_clocks_486 * instruction.costed_prefixes;
    if (instruction.index >= 0) clocks.total += index_clocks_486;
    // One shared register is enough, and a second adds nothing more: the clock is charged once per
    // instruction.
    if ((facts.previous_writes & instruction.address_registers()) != 0) clocks.total += interlock_clocks_486;
    if (instruction.displacement && instruction.immediate) clocks.total += displacement_and_immediate_clocks_486;
    clocks.misaligned = misaligned_access_clocks_486 * facts.misaligned_accesses;
    clocks.total += clocks.misaligned;
    return clocks;
}

uint64_t static_multiplier(const DecodedInstruction& instruction, int operand_bits) {
    if (instruction.immediate) {
        const int64_t value = instruction.immediate_value;
        return static_cast<uint64_t>(value < 0 ? -value : value);
    }
    // The worst case has all operand bits set: 8 bits give 255, for which multiply_extra() adds 8
    // - 3 = 5 clocks. An immediate takes precedence when the instruction has a memory operand too.
    // Shifting by 64 would be undefined, hence the test.
    if (instruction.memory) return (operand_bits >= 64 ? 0 : (uint64_t{1} << operand_bits)) - 1;
    return 0;
}

}  // namespace clock_model
