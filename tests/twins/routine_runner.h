// Calls one routine of a DOS executable on the emulated PC's CPU, as the
// compiled code calls it: the load module in its program segment (CS = DS =
// SS, ES = DS), FS on a frame buffer and GS on an asset block of their own,
// the arguments in 32-bit stack slots above a 32-bit return address. The
// call's effect is read back from those memories; the registers that the
// compiled code keeps across a call are checked.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "elf_functions.h"

class RoutineRunner {
public:
    RoutineRunner(const std::filesystem::path& executable, const std::filesystem::path& elf);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Empty if the executable loaded; else why not.
    const std::string& error() const { return error_; }

    // The frame (FS) and asset (GS) blocks, 64 KiB each, and the program
    // segment's free space above the image, where a call's near data goes.
    void write_frame(const uint8_t* bytes, uint32_t size);
    void write_asset(const uint8_t* bytes, uint32_t size);
    std::vector<uint8_t> frame(uint32_t size);
    // Places `bytes` in the program segment and gives their offset there.
    uint16_t place_near_data(const std::vector<uint8_t>& bytes);

    // Calls `routine` with the given arguments; empty on success, else what
    // went wrong (a fault, a register not kept, a stack not balanced).
    std::string call(const std::string& routine, const std::vector<uint32_t>& arguments);

private:
    uint32_t reg(int id);
    void set_reg(int id, uint32_t value);

    uc_engine* engine_ = nullptr;
    std::vector<test_pc::FunctionSymbol> functions_;
    std::string error_;
};
