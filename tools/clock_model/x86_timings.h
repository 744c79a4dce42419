// The instruction timing table: for each opcode form, its encoding (ModR/M,
// immediate) and its clocks on the 386DX (80386 Programmer's Reference
// Manual, chapter 17, "Clocks", real mode) and on the i486DX (i486
// Programmer's Reference Manual, integer timing, cache hit), as register
// and memory forms of the ModR/M operand.
#pragma once

#include <cstdint>

namespace clock_model {

enum class Immediate : uint8_t {
    none,
    byte,
    word,
    operand,      // 2 bytes, or 4 with the 66h prefix
    address,      // a memory offset of 2 bytes, or 4 with 67h (a displacement, for the rules)
    far_pointer,  // an offset of the operand size and a segment word
};

// How an instruction's clocks depend on what happens when it runs.
enum class Flow : uint8_t {
    straight,     // the table's clocks
    conditional,  // taken / not taken (the register / memory columns)
    transfer,     // always goes elsewhere: the 386 adds the next instruction's components
    string,       // the table's clocks once, or the repeat clocks with REP
    multiply,     // early-out multiply: the table's clocks are the minimum
};

// Which registers a form writes, besides its fixed ones.
enum class Writes : uint8_t {
    fixed_only,
    reg,  // the ModR/M reg field
    rm,   // the ModR/M operand, when it is a register
    reg_and_rm,
    opcode_register,  // the low three bits of the opcode
};

struct Clocks2 {
    uint8_t reg;  // register operand (or taken)
    uint8_t mem;  // memory operand (or not taken)
};

struct RepeatClocks {
    uint8_t base;
    uint8_t per_iteration;
};

struct OpcodeForm {
    uint16_t opcode;  // 0x0Fxx for the two-byte page
    int8_t group;     // the ModR/M reg field it needs, -1 for any
    const char* name;
    bool modrm;
    Immediate immediate;
    bool byte_operands;  // 8-bit registers: AH..BH are EAX..EBX's upper halves
    Flow flow;
    Clocks2 i386;
    Clocks2 i486;
    Writes writes;
    uint8_t fixed_writes;  // register bits it always writes (ESP for a push, ...)
    RepeatClocks rep386{};
    RepeatClocks rep486{};
    // Where the 32-bit operand size takes longer (division), else zero.
    Clocks2 i386_dword{};
    Clocks2 i486_dword{};
};

// The form for an opcode and ModR/M reg field, or null when the table has
// none (an instruction these tools do not know the timing of).
const OpcodeForm* find_opcode_form(uint16_t opcode, int reg_field);
// Whether any form of the opcode has a ModR/M byte; nothing known is false.
bool opcode_has_modrm(uint16_t opcode);

}  // namespace clock_model
