// Runs a shell command for tests and keeps what it printed.
#pragma once

#include <string>

struct CommandOutcome {
    int status;          // the exit status; -1 when it did not exit
    std::string output;  // standard output and error together
};

CommandOutcome run_command(const std::string& command);
