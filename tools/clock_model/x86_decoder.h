// Decodes one instruction of 16-bit real-mode x86 code (with 66h/67h
// prefixes for 32-bit operands and addresses) into what the 386 and 486
// timing rules need: its components, its memory operand's base and index,
// the registers it writes, and its entry in the timing table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "x86_timings.h"

namespace clock_model {

// General registers by their encoding: EAX ECX EDX EBX ESP EBP ESI EDI.
using RegisterSet = uint8_t;
constexpr RegisterSet register_bit(int number) { return static_cast<RegisterSet>(1u << number); }

constexpr int longest_instruction = 15;

struct DecodedInstruction {
    const OpcodeForm* form = nullptr;
    uint8_t length = 0;
    std::array<uint8_t, longest_instruction> bytes{};  // the first `length` are the instruction's
    uint8_t prefix_count = 0;                          // every prefix byte, REP included
    uint8_t costed_prefixes = 0;                       // 66h, 67h and segment overrides (the 486 pays for each)
    uint8_t opcode_bytes = 1;                          // 2 for the 0Fh page
    bool operand32 = false;
    bool address32 = false;
    bool rep = false;  // F2h or F3h
    bool modrm = false;
    bool memory = false;  // the ModR/M operand is in memory
    bool sib = false;
    bool displacement = false;
    bool immediate = false;
    int8_t base = -1;  // register numbers, -1 for none
    int8_t index = -1;
    RegisterSet writes = 0;
    int64_t immediate_value = 0;  // sign-extended
    int8_t rm_register = -1;      // the ModR/M operand when it is a register

    // The 386's "components": each prefix and opcode byte, the ModR/M and
    // SIB bytes, the whole displacement and the whole immediate.
    int components() const {
        return prefix_count + opcode_bytes + (modrm ? 1 : 0) + (sib ? 1 : 0) + (displacement ? 1 : 0) +
               (immediate ? 1 : 0);
    }
    RegisterSet address_registers() const {
        RegisterSet set = 0;
        if (base >= 0) set |= register_bit(base);
        if (index >= 0) set |= register_bit(index);
        return set;
    }
};

// Decodes the instruction at the start of `bytes`; nothing and a reason in
// `error` when its opcode has no timing or the bytes end first.
std::optional<DecodedInstruction> decode_instruction(std::span<const uint8_t> bytes, std::string& error);

}  // namespace clock_model
