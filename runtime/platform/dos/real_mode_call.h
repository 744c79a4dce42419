// One software interrupt with the registers of a record: the DOS and video
// BIOS services go through here, so that one routine takes care of what a
// BIOS may disturb (FS, GS, the upper halves of 32-bit registers, BP).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "dos_segments.h"
#include "real_mode_registers.h"

struct RealModeRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
    uint16_t si;
    uint16_t di;
    uint16_t ds;     // loaded for the call; the program's DS comes back after it
    uint16_t es;     // loaded for the call; the value after it is stored here
    uint16_t flags;  // after the call
};

// The assembly reaches the fields by these offsets.
static_assert(offsetof(RealModeRegisters, ax) == REGISTERS_AX);
static_assert(offsetof(RealModeRegisters, bx) == REGISTERS_BX);
static_assert(offsetof(RealModeRegisters, cx) == REGISTERS_CX);
static_assert(offsetof(RealModeRegisters, dx) == REGISTERS_DX);
static_assert(offsetof(RealModeRegisters, si) == REGISTERS_SI);
static_assert(offsetof(RealModeRegisters, di) == REGISTERS_DI);
static_assert(offsetof(RealModeRegisters, ds) == REGISTERS_DS);
static_assert(offsetof(RealModeRegisters, es) == REGISTERS_ES);
static_assert(offsetof(RealModeRegisters, flags) == REGISTERS_FLAGS);
static_assert(sizeof(RealModeRegisters) == REGISTERS_SIZE);

namespace cpu_flag {
constexpr uint16_t carry = 0x0001;
}

// Each loads the registers of the record, runs `int 21h` or `int 10h`, stores
// the registers and flags it left, and restores every other register.
extern "C" __attribute__((regparm(3))) void dos_interrupt_21h(RealModeRegisters* registers);
extern "C" __attribute__((regparm(3))) void dos_interrupt_10h(RealModeRegisters* registers);

// AX for a service: the function number in AH, its sub-function or
// argument in AL.
constexpr uint16_t function_with_al(uint8_t function, uint8_t al) {
    return static_cast<uint16_t>((function << 8) | al);
}

// A record for a call with `ax`, DS and ES the program's segment.
inline RealModeRegisters registers_with_ax(uint16_t ax) {
    RealModeRegisters registers{};
    registers.ax = ax;
    registers.ds = dos_program_segment;
    registers.es = dos_program_segment;
    return registers;
}

inline bool carry_set(const RealModeRegisters& registers) { return (registers.flags & cpu_flag::carry) != 0; }
