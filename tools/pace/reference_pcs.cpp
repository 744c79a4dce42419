#include "reference_pcs.h"

namespace pace {

namespace {

constexpr ReferencePc pcs[] = {
    {"386DX-25", Processor::i386, 25}, {"386DX-33", Processor::i386, 33}, {"386DX-40", Processor::i386, 40},
    {"486SX-16", Processor::i486, 16}, {"486SX-25", Processor::i486, 25}, {"486DX-33", Processor::i486, 33},
    {"486DX2-66", Processor::i486, 66},
};

}  // namespace

std::span<const ReferencePc> reference_pcs() { return pcs; }

const ReferencePc* find_reference_pc(std::string_view name) {
    for (const ReferencePc& pc : pcs) {
        if (pc.name == name) return &pc;
    }
    return nullptr;
}

std::string reference_pc_names() {
    std::string names;
    for (const ReferencePc& pc : pcs) {
        if (!names.empty()) names += ", ";
        names += pc.name;
    }
    return names;
}

}  // namespace pace
