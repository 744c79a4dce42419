/*
 * Each run gets a folder and a machine of its own, and the machine's report comes back with the
 * executable's bytes.
 */
#include "dos_program_run.h"

#include "headless_run.h"
#include "scratch_folder.h"

DosProgramRun run_dos_program(const std::vector<uint8_t>& executable,
                              const std::optional<std::vector<uint8_t>>& artwork,
                              const std::vector<pc::ScheduledScanCode>& keys, const pc::FrameSink& sink) {
    ScratchFolder folder;
    folder.write("QUARN.EXE", executable);
    // With nullopt there is no FONT.RAW, as for an executable that already holds its artwork.
    if (artwork) folder.write("FONT.RAW", *artwork);
    test_pc::DosMachine machine(test_pc::MachineOptions{.directory = folder.path(), .keys = keys, .sink = sink});
    DosProgramRun run;
    run.machine = machine.run();
    // Read after the run, because a first run embeds the artwork into this file.
    run.executable_after = read_binary_file(folder.path() / "QUARN.EXE");
    return run;
}

// Only builds the path; whether the file exists is left to the caller.
std::filesystem::path built_dos_executable(const std::string& stem) {
    return std::filesystem::path(INTRO_BINARY_DIR) / "dos" / (stem + ".EXE");
}
