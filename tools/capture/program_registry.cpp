#include "program_registry.h"

#include "assetview_steps.h"

namespace {

constexpr RegisteredProgram programs[] = {
    {"assetview", assetview_init_steps, assetview_frame_steps},
};

}  // namespace

const RegisteredProgram* find_program(std::string_view name) {
    for (const RegisteredProgram& program : programs) {
        if (program.name == name) return &program;
    }
    return nullptr;
}

std::string program_names() {
    std::string names;
    for (const RegisteredProgram& program : programs) {
        if (!names.empty()) names += ", ";
        names += program.name;
    }
    return names;
}
