// The programs that the host tools can run by name.
#pragma once

#include <string>
#include <string_view>

#include "intro.h"

struct RegisteredProgram {
    std::string_view name;
    StepProcedure init_steps;
    StepProcedure frame_steps;
};

const RegisteredProgram* find_program(std::string_view name);
// The names, comma-separated, for messages.
std::string program_names();
