// Calls one row routine of the plasma's DOS executable on the emulated PC's
// CPU as the compiled code calls it: regparm(3) (arguments in EAX, EDX, ECX,
// a fourth in a 32-bit stack slot) and a 32-bit return address, the load module in its program segment
// (CS = DS = ES = SS), FS on a frame buffer of its own. The call's effect is
// read back from the memories; the registers that the compiled code keeps
// across a call are checked.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "elf_functions.h"

class RowRoutineRunner {
public:
    RowRoutineRunner(const std::filesystem::path& executable, const std::filesystem::path& elf);
    ~RowRoutineRunner();
    RowRoutineRunner(const RowRoutineRunner&) = delete;
    RowRoutineRunner& operator=(const RowRoutineRunner&) = delete;

    // Empty if the executable loaded; else why not.
    const std::string& error() const { return error_; }

    // The frame buffer (FS), 64 KiB.
    void write_frame(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> frame(uint32_t size);
    // Near data: program-segment offsets from near_data_start to
    // near_data_end, above the loaded code and constants.
    static constexpr uint16_t near_data_start = 0xC000;
    static constexpr uint16_t near_data_end = 0xF000;
    void write_near(uint16_t offset, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> near(uint16_t offset, uint32_t size);

    // Calls `routine` with EAX, EDX, ECX and a fourth argument on the stack;
    // empty on success, else what went wrong (a fault, a register not kept,
    // a stack not balanced).
    std::string call(const std::string& routine, uint32_t eax, uint32_t edx, uint32_t ecx,
                     uint32_t stack_argument = 0);

private:
    uint32_t reg(int id);
    void set_reg(int id, uint32_t value);

    uc_engine* engine_ = nullptr;
    std::vector<test_pc::FunctionSymbol> functions_;
    std::string error_;
};
