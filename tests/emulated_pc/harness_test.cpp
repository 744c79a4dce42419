// The emulated PC itself: the loader and IRQ 1 delivery, on programs of a
// few hand-assembled instructions.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos_machine.h"
#include "mz_builder.h"
#include "real_mode.h"
#include "scratch_folder.h"

namespace {

using test_pc::DosMachine;
using test_pc::load_segment;
using test_pc::MachineOptions;
using test_pc::psp_segment;

constexpr uint32_t load_address = pc::linear_address(load_segment, 0);

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Stores DS, SS and SP as found at entry, then ends with return code 5.
MzLayout entry_state_program() {
    MzLayout layout;
    layout.module = {
        0x2E, 0x8C, 0x1E, 0x20, 0x00,  // mov cs:[0020h], ds
        0x2E, 0x8C, 0x16, 0x22, 0x00,  // mov cs:[0022h], ss
        0x2E, 0x89, 0x26, 0x24, 0x00,  // mov cs:[0024h], sp
        0xB8, 0x05, 0x4C,              // mov ax, 4C05h
        0xCD, 0x21,                    // int 21h: terminate
    };
    layout.module.resize(0x20, 0x90);
    // 0020h..0025h: the stored registers; 0026h: a segment word to relocate.
    layout.module.insert(layout.module.end(), {0, 0, 0, 0, 0, 0, 0x01, 0x00});
    layout.relocations = {{0x0026, 0x0000}};
    layout.initial_ss = 0x0003;
    layout.initial_sp = 0x0100;
    layout.min_extra_paragraphs = 0x0020;
    layout.trailing_bytes = {'T', 'A', 'I', 'L', 'T', 'A', 'I', 'L'};
    return layout;
}

TEST(DosLoader, LoadsTheModuleAfterThePspAndLeavesTheRestOfMemoryAsItWas) {
    ScratchFolder folder;
    const MzLayout layout = entry_state_program();
    folder.write("QUARN.EXE", build_mz(layout));
    DosMachine machine(MachineOptions{.directory = folder.path()});
    const test_pc::MachineResult result = machine.run();
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.return_code, 5);

    const std::vector<uint8_t> module = machine.memory(load_address, static_cast<uint32_t>(layout.module.size()));
    EXPECT_EQ(word_at(module, 0x20), psp_segment) << "DS at entry";
    EXPECT_EQ(word_at(module, 0x22), load_segment + 3) << "SS at entry";
    EXPECT_EQ(word_at(module, 0x24), 0x0100) << "SP at entry";
    EXPECT_EQ(word_at(module, 0x26), load_segment + 1) << "relocated segment word";
    EXPECT_TRUE(std::equal(module.begin(), module.begin() + 0x20, layout.module.begin())) << "code as in the file";

    const std::vector<uint8_t> psp = machine.memory(pc::linear_address(psp_segment, 0), 4);
    EXPECT_EQ(psp[0], 0xCD) << "int 20h at the start of the PSP";
    EXPECT_EQ(word_at(psp, 2), 0xA000) << "the first segment beyond the program's memory";

    // Neither the file's bytes beyond the image nor zeros follow the module.
    const std::vector<uint8_t> beyond = machine.memory(load_address + 0x28, 0x10000);
    EXPECT_FALSE(std::equal(layout.trailing_bytes.begin(), layout.trailing_bytes.end(), beyond.begin()));
    EXPECT_EQ(std::count(beyond.begin(), beyond.end(), 0), 0);
}

// Installs a vector-9 handler that counts interrupts, keeps the last scan
// code and, if `acknowledge`, sends the end of interrupt. The main flow reads
// port 3DAh with interrupts disabled, notes the count, enables interrupts and
// ends with the count as its return code.
MzLayout irq_program(bool acknowledge) {
    MzLayout layout;
    layout.module = {
        0x0E,              // 0000 push cs
        0x1F,              // 0001 pop ds
        0xBA, 0x40, 0x00,  // 0002 mov dx, 0040h
        0xB8, 0x09, 0x25,  // 0005 mov ax, 2509h
        0xCD, 0x21,        // 0008 int 21h: vector 9 = CS:0040h
        0xFA,              // 000A cli
        0xBA, 0xDA, 0x03,  // 000B mov dx, 03DAh
        0xEC,              // 000E in al, dx: the bytes of frame 1 wait from here
        0xEB, 0x00,        // 000F jmp 0011h: a block ends while IF is clear
        0xA0, 0x80, 0x00,  // 0011 mov al, [0080h]
        0xA2, 0x81, 0x00,  // 0014 mov [0081h], al: interrupts taken before sti
        0xFB,              // 0017 sti
        0x90, 0x90,        // 0018 nop; nop
        0xEB, 0x00,        // 001A jmp 001Ch
        0x90,              // 001C nop
        0xA0, 0x80, 0x00,  // 001D mov al, [0080h]
        0xB4, 0x4C,        // 0020 mov ah, 4Ch
        0xCD, 0x21,        // 0022 int 21h: terminate with the count
    };
    layout.module.resize(0x40, 0x90);
    layout.module.insert(layout.module.end(), {
                                                  0xFE, 0x06, 0x80, 0x00,  // 0040 inc byte [0080h]
                                                  0xE4, 0x60,              // 0044 in al, 60h
                                                  0xA2, 0x83, 0x00,        // 0046 mov [0083h], al
                                                  0xB0, 0x20,              // 0049 mov al, 20h
                                              });
    if (acknowledge) {
        layout.module.insert(layout.module.end(), {0xE6, 0x20});  // 004B out 20h, al
    } else {
        layout.module.insert(layout.module.end(), {0x90, 0x90});
    }
    layout.module.push_back(0xCF);  // 004D iret
    layout.module.resize(0x84, 0);
    layout.initial_ss = 0x0010;
    return layout;
}

struct IrqCase {
    bool acknowledge;
    uint8_t interrupts_taken;
    uint8_t last_code;
};

class Irq1Delivery : public testing::TestWithParam<IrqCase> {};

TEST_P(Irq1Delivery, ComesOnlyWhileInterruptsAreEnabledAndOneAtATime) {
    ScratchFolder folder;
    folder.write("QUARN.EXE", build_mz(irq_program(GetParam().acknowledge)));
    DosMachine machine(MachineOptions{.directory = folder.path(), .keys = {{1, 0x1E}, {1, 0x30}, {2, 0x2E}}});
    const test_pc::MachineResult result = machine.run();
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.return_code, GetParam().interrupts_taken);
    const std::vector<uint8_t> data = machine.memory(load_address + 0x80, 4);
    EXPECT_EQ(data[1], 0) << "an interrupt came while IF was clear";
    EXPECT_EQ(data[3], GetParam().last_code);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutEndOfInterrupt, Irq1Delivery,
                         testing::Values(IrqCase{true, 2, 0x30}, IrqCase{false, 1, 0x1E}));

}  // namespace
