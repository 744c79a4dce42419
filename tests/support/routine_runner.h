// Calls one routine of a DOS executable on the emulated PC's CPU, as the
// compiled code calls it: the load module in its program segment (CS = DS =
// SS, ES = DS), FS on a frame buffer and GS on an asset block of their own,
// the stack arguments in 32-bit slots above a 32-bit return address and, for
// a regparm(3) routine, the first three in EAX, EDX and ECX. The call's effect
// is read back from those memories; the registers that the compiled code
// keeps across a call are checked.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "elf_functions.h"

// The argument registers of a regparm(3) call; a routine that takes its
// arguments on the stack finds values there that show their misuse.
struct CallRegisters {
    uint32_t eax = 0x1A1B1C1D;
    uint32_t edx = 0x3A3B3C3D;
    uint32_t ecx = 0x2A2B2C2D;
};

class RoutineRunner {
public:
    RoutineRunner(const std::filesystem::path& executable, const std::filesystem::path& elf);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Empty if the executable loaded; else why not.
    const std::string& error() const { return error_; }

    // The frame (FS) and asset (GS) blocks, 64 KiB each.
    void write_frame(const uint8_t* bytes, uint32_t size);
    void write_frame(const std::vector<uint8_t>& bytes) { write_frame(bytes.data(), bytes.size()); }
    void write_asset(const uint8_t* bytes, uint32_t size);
    std::vector<uint8_t> frame(uint32_t size);

    // Near data: program-segment offsets from near_data_start to
    // near_data_end, above the loaded code and constants and below the stack.
    static constexpr uint16_t near_data_start = 0xC000;
    static constexpr uint16_t near_data_end = 0xF000;
    void write_near(uint16_t offset, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> near(uint16_t offset, uint32_t size);
    // Places `bytes` at near_data_start and gives their offset there (0 when
    // they do not fit).
    uint16_t place_near_data(const std::vector<uint8_t>& bytes);

    // Calls `routine` with the given stack arguments and registers; empty on
    // success, else what went wrong (a fault, a register not kept, a stack
    // not balanced).
    std::string call(const std::string& routine, const std::vector<uint32_t>& stack_arguments,
                     const CallRegisters& registers = {});
    // EAX as the last call left it: a routine's result.
    uint32_t returned_eax() { return reg(UC_X86_REG_EAX); }

private:
    uint32_t reg(int id);
    void set_reg(int id, uint32_t value);

    uc_engine* engine_ = nullptr;
    std::vector<clock_model::FunctionSymbol> functions_;
    std::string error_;
};
