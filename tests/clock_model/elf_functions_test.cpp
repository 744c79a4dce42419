// Function names as the cost table shows them: demangled, without the
// parameter list, and a file's own (anonymous-namespace) functions by their
// plain name rather than an empty one.
#include <gtest/gtest.h>

#include "elf_functions.h"

namespace {

TEST(ElfFunctions, ReadableNames) {
    const struct {
        const char* mangled;
        const char* readable;
    } names[] = {
        {"_Z11plasma_drawv", "plasma_draw"},
        {"_ZN12_GLOBAL__N_115draw_layer2_rowEPU5AS257htt", "draw_layer2_row"},
        {"_ZN12_GLOBAL__N_18copy_rowEPU5AS257jS1_", "copy_row"},
        {"_ZN5video4copyEv", "video::copy"},
        {"dos_start", "dos_start"},
    };
    for (const auto& n : names) EXPECT_EQ(clock_model::readable_function_name(n.mangled), n.readable) << n.mangled;
}

}  // namespace
