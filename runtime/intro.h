// The program frame shared by every intro.
#pragma once

using StepProcedure = void (*)();

// Start-up, frame loop until Esc, shut-down; ends the process.
[[noreturn]] void run_intro(StepProcedure init_steps, StepProcedure frame_steps);

// Each program defines its entry point, which calls run_intro.
[[noreturn]] void intro_entry();
