// Runs a built DOS executable on the emulated PC as a user would on a first
// run: stored as QUARN.EXE beside FONT.RAW in an otherwise empty folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos_machine.h"

struct DosProgramRun {
    test_pc::MachineResult machine;
    std::vector<uint8_t> executable_after;  // QUARN.EXE as the run left it
};

// `artwork` becomes FONT.RAW when given. The sink sees every present.
DosProgramRun run_dos_program(const std::vector<uint8_t>& executable,
                              const std::optional<std::vector<uint8_t>>& artwork,
                              const std::vector<pc::ScheduledScanCode>& keys, const pc::FrameSink& sink);

// build/dos/<stem>.EXE of this build tree.
std::filesystem::path built_dos_executable(const std::string& stem);
