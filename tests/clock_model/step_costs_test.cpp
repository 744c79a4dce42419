// Attribution of executed instructions to a frame's steps, its present and
// its loop, on a hand-assembled program of known instruction counts: a step
// procedure that calls one step and tail-calls another, three frames.
#include <gtest/gtest.h>

#include "dos_machine.h"
#include "mz_builder.h"
#include "scratch_folder.h"
#include "step_costs.h"

namespace {

MzLayout three_frame_program() {
    MzLayout layout;
    layout.module = {
        0xB9, 0x03, 0x00,                    // 0000 mov cx, 3
        0x66, 0xE8, 0x37, 0x00, 0x00, 0x00,  // 0003 calll 0040h: the frame's steps
        0xBA, 0xDA, 0x03,                    // 0009 mov dx, 03DAh
        0xEC, 0xEC,                          // 000C in al, dx; in al, dx: the retrace wait
        0x66, 0xE8, 0x6C, 0x00, 0x00, 0x00,  // 000E calll 0080h: the present
        0x49,                                // 0014 dec cx
        0x75, 0xEC,                          // 0015 jnz 0003h
        0xB8, 0x00, 0x4C,                    // 0017 mov ax, 4C00h
        0xCD, 0x21,                          // 001A int 21h
    };
    layout.module.resize(0x40, 0x90);
    layout.module.insert(layout.module.end(), {
                                                  0x66, 0xE8, 0x1A, 0x00, 0x00, 0x00,  // 0040 calll 0060h
                                                  0xE9, 0x27, 0x00,                    // 0046 jmp 0070h: a tail call
                                              });
    layout.module.resize(0x60, 0x90);
    layout.module.insert(layout.module.end(), {0x90, 0x90, 0x90, 0x66, 0xC3});  // 0060 three nops, retl
    layout.module.resize(0x70, 0x90);
    layout.module.insert(layout.module.end(), {0x90, 0x66, 0xC3});  // 0070 nop, retl
    layout.module.resize(0x80, 0x90);
    layout.module.insert(layout.module.end(), {0x90, 0x90, 0x66, 0xC3});  // 0080 two nops, retl
    layout.module.resize(0x90, 0x90);
    layout.initial_ss = 0x0020;
    return layout;
}

TEST(StepCosts, ChargeEachInstructionToTheStepThatRanIt) {
    ScratchFolder folder;
    folder.write("QUARN.EXE", build_mz(three_frame_program()));
    test_pc::DosMachine machine(test_pc::MachineOptions{.directory = folder.path()});
    const std::vector<clock_model::FunctionSymbol> functions = {
        {"main", 0x00, 0x1C},   {"frame_steps", 0x40, 0x09}, {"step_a", 0x60, 0x05},
        {"step_b", 0x70, 0x03}, {"present", 0x80, 0x04},
    };
    const clock_model::StepCostCounter counter(machine, functions, "frame_steps", "present");
    const test_pc::MachineResult result = machine.run();
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.frames_presented, 3u);

    ASSERT_EQ(counter.frames().size(), 3u);
    for (const clock_model::FrameCost& frame : counter.frames()) {
        EXPECT_EQ(frame.steps, 8u);
        EXPECT_EQ(frame.by_step, (std::map<std::string, uint64_t>{{"frame_steps", 2}, {"step_a", 4}, {"step_b", 2}}));
        EXPECT_EQ(frame.present, 3u);
    }
    // The loop: mov dx, in, in, calll between the steps and the present;
    // from the second frame on also dec cx, jnz, calll before the steps.
    EXPECT_EQ(counter.frames()[0].loop, 4u);
    EXPECT_EQ(counter.frames()[1].loop, 7u);
    EXPECT_EQ(counter.frames()[2].loop, 7u);
    EXPECT_EQ(counter.by_function(),
              (std::map<std::string, uint64_t>{
                  {"main", 18}, {"frame_steps", 6}, {"step_a", 12}, {"step_b", 6}, {"present", 9}}));
}

// Frames skipped run uncounted, by the hooks from the start (one) or put in
// when the sink reports the frame before the first counted one (more).
TEST(StepCosts, SkippedFramesRunUncounted) {
    for (const uint64_t skipped : {1u, 2u}) {
        SCOPED_TRACE(skipped);
        ScratchFolder folder;
        folder.write("QUARN.EXE", build_mz(three_frame_program()));
        clock_model::StepCostCounter* counter_view = nullptr;
        test_pc::DosMachine machine(
            test_pc::MachineOptions{.directory = folder.path(), .sink = [&](const pc::PresentedFrame& frame) {
                                        counter_view->frame_presented(frame.number);
                                        return true;
                                    }});
        const std::vector<clock_model::FunctionSymbol> functions = {
            {"main", 0x00, 0x1C},   {"frame_steps", 0x40, 0x09}, {"step_a", 0x60, 0x05},
            {"step_b", 0x70, 0x03}, {"present", 0x80, 0x04},
        };
        clock_model::StepCostCounter counter(machine, functions, "frame_steps", "present", skipped);
        counter_view = &counter;
        ASSERT_EQ(machine.run().fault, "");
        const uint64_t counted = 3 - skipped;
        ASSERT_EQ(counter.frames().size(), counted);
        for (const clock_model::FrameCost& frame : counter.frames()) {
            EXPECT_EQ(frame.steps, 8u);
            EXPECT_EQ(frame.present, 3u);
        }
        // The first counted frame's loop from its steps on, as the first
        // frame's.
        EXPECT_EQ(counter.frames().front().loop, 4u);
        EXPECT_EQ(counter.frames().back().loop, counted == 1 ? 4u : 7u);
        EXPECT_EQ(counter.by_function(), (std::map<std::string, uint64_t>{{"main", 4 + 7 * (counted - 1)},
                                                                          {"frame_steps", 2 * counted},
                                                                          {"step_a", 4 * counted},
                                                                          {"step_b", 2 * counted},
                                                                          {"present", 3 * counted}}));
    }
}

}  // namespace
