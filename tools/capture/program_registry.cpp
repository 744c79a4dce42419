/*
 * Finds a program's init and frame steps by exact name in a constant table, and joins the table's
 * names in its order.
 */
#include "program_registry.h"

#include "assetview_steps.h"
#include "fireworks_steps.h"
#include "plasma_steps.h"
#include "wavylogo_steps.h"

namespace {

constexpr RegisteredProgram programs[] = {
    {"assetview", assetview_init_steps, assetview_frame_steps},
    {"fireworks", fireworks_init_steps, fireworks_frame_steps},
    {"plasma", plasma_init_steps, plasma_frame_steps},
    {"wavylogo", wavylogo_init_steps, wavylogo_frame_steps},
};

}  // namespace

// The result points into the constant table, so it stays valid and is not to be freed; an unknown
// name gives null.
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
