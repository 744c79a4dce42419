// The PCs of the time that the cost table's rate table names: 386s with a
// 16-bit ISA VGA card, 486s with a VESA local bus card (a 486SX is a 486DX
// without the FPU, with the same integer clocks). The pace tables and the
// playback at a PC's pace take their names from here.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pace {

enum class Processor { i386, i486 };

struct ReferencePc {
    std::string_view name;
    Processor processor;
    double megahertz;
};

std::span<const ReferencePc> reference_pcs();
// Nothing for a name that is not one of them.
const ReferencePc* find_reference_pc(std::string_view name);
// The names, comma-separated, for messages.
std::string reference_pc_names();

}  // namespace pace
