// The machine model of the PC on its own (runtime/platform/pc): the rules
// that the virtual PC, the page's PC and the emulated test PC all follow.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "machine_model.h"

namespace {

struct Model {
    std::array<uint8_t, frame_size> video{};
    std::array<uint8_t, palette_size> dac{};
    pc::MachineModel pc{video.data(), dac.data(), text_mode_03h, pc::FirstStatusRead::in_retrace};
};

uint8_t read(pc::MachineModel& model, uint16_t port) {
    uint8_t value = 0xFF;
    EXPECT_TRUE(model.read_port(port, value)) << port;
    return value;
}

TEST(MachineModel, Irq1IsRaisedOnlyWithInterruptsEnabledAndNoneInService) {
    struct Case {
        const char* what;
        bool interrupt_flag;
        uint8_t command;  // written to port 20h after the first byte
        bool second_raised;
    };
    const Case cases[] = {
        {"after its end of interrupt", true, end_of_interrupt, true},
        {"with interrupts disabled, even after the end of interrupt", false, end_of_interrupt, false},
        {"before the end of interrupt (another command)", true, 0x0B, false},
    };
    for (const Case& c : cases) {
        Model m;
        EXPECT_FALSE(m.pc.keyboard.can_raise_irq1(false)) << c.what << ": IF clear at boot";
        ASSERT_TRUE(m.pc.keyboard.can_raise_irq1(true)) << c.what;
        m.pc.keyboard.raise_irq1(0x1E);
        EXPECT_EQ(read(m.pc, keyboard_data_port), 0x1E) << c.what;
        EXPECT_FALSE(m.pc.keyboard.can_raise_irq1(true)) << c.what << ": the first is in service";
        EXPECT_TRUE(m.pc.write_port(interrupt_controller_port, c.command)) << c.what;
        EXPECT_EQ(m.pc.keyboard.can_raise_irq1(c.interrupt_flag), c.second_raised) << c.what;
    }
}

// What the program's handler saw: the byte at port 60h and the interrupt
// flag. It ends the interrupt unless told not to.
struct HandlerProbe {
    pc::MachineModel* model = nullptr;
    const bool* interrupt_flag = nullptr;
    bool sends_eoi = true;
    uint8_t byte = 0;
    bool flag = true;
} probe;

void program_handler() {
    probe.model->read_port(keyboard_data_port, probe.byte);
    probe.flag = *probe.interrupt_flag;
    if (probe.sends_eoi) probe.model->write_port(interrupt_controller_port, end_of_interrupt);
}

TEST(MachineModel, NativeIrq1RunsTheProgramsHandlerOnlyWhenVectorNineLeadsThere) {
    Model m;
    bool interrupt_flag = false;
    probe = {&m.pc, &interrupt_flag};
    EXPECT_EQ(m.pc.take_irq1_natively(0x1E, interrupt_flag, program_handler), pc::Irq1Taken::not_raised);
    interrupt_flag = true;
    EXPECT_EQ(m.pc.take_irq1_natively(0x1E, interrupt_flag, program_handler), pc::Irq1Taken::by_bios);
    EXPECT_EQ(probe.byte, 0) << "the BIOS's vector: the program's handler does not run";
    EXPECT_TRUE(m.pc.keyboard.can_raise_irq1(true)) << "the BIOS's handler ends the interrupt";

    m.pc.vectors.set(keyboard_vector, pc::native_keyboard_entry);
    EXPECT_EQ(m.pc.take_irq1_natively(0x9E, interrupt_flag, program_handler), pc::Irq1Taken::by_program);
    EXPECT_EQ(probe.byte, 0x9E);
    EXPECT_FALSE(probe.flag) << "the handler runs with IF clear";
    EXPECT_TRUE(interrupt_flag) << "its iret sets IF again";

    probe.sends_eoi = false;
    EXPECT_EQ(m.pc.take_irq1_natively(0x01, interrupt_flag, program_handler), pc::Irq1Taken::by_program);
    EXPECT_EQ(m.pc.take_irq1_natively(0x02, interrupt_flag, program_handler), pc::Irq1Taken::not_raised)
        << "without its EOI, IRQ 1 stays in service";
    EXPECT_EQ(probe.byte, 0x01);
}

TEST(MachineModel, Port61hLatchesWhatIsWrittenAndBootsAt30h) {
    Model m;
    EXPECT_EQ(read(m.pc, keyboard_control_port), 0x30);
    EXPECT_TRUE(m.pc.write_port(keyboard_control_port, 0xB0));
    EXPECT_EQ(read(m.pc, keyboard_control_port), 0xB0);
    m.pc.boot(text_mode_03h, pc::FirstStatusRead::in_retrace);
    EXPECT_EQ(read(m.pc, keyboard_control_port), 0x30);
}

TEST(MachineModel, EachStatusReadFlipsTheRetraceBitFromTheChosenStart) {
    for (const auto first : {pc::FirstStatusRead::in_retrace, pc::FirstStatusRead::no_retrace}) {
        Model m;
        m.pc.boot(graphics_mode_13h, first);
        uint8_t expected = first == pc::FirstStatusRead::in_retrace ? vertical_retrace_bit : 0;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(read(m.pc, input_status_port), expected) << i;
            expected ^= vertical_retrace_bit;
        }
    }
}

TEST(MachineModel, OtherPortsAreLeftToEachMachine) {
    Model m;
    uint8_t value = 0x5A;
    EXPECT_FALSE(m.pc.read_port(interrupt_controller_port, value));
    EXPECT_FALSE(m.pc.read_port(0x3C9, value));
    EXPECT_EQ(value, 0x5A);
    EXPECT_FALSE(m.pc.write_port(input_status_port, 0));
    EXPECT_FALSE(m.pc.write_port(keyboard_data_port, 0));
}

TEST(MachineModel, VectorTableBootsWithTheBiosKeyboardHandlerAndKeepsWhatIsSet) {
    Model m;
    EXPECT_EQ(m.pc.vectors.get(keyboard_vector), pc::bios_keyboard_handler);
    EXPECT_EQ(m.pc.vectors.get(8), pc::bios_iret_handler);
    EXPECT_EQ(m.pc.vectors.get(255), pc::bios_iret_handler);
    m.pc.vectors.set(keyboard_vector, pc::native_keyboard_entry);
    EXPECT_EQ(m.pc.vectors.get(keyboard_vector), pc::native_keyboard_entry);
    EXPECT_EQ(m.pc.vectors.get(10), pc::bios_iret_handler);
    m.pc.boot(text_mode_03h, pc::FirstStatusRead::in_retrace);
    EXPECT_EQ(m.pc.vectors.get(keyboard_vector), pc::bios_keyboard_handler);
}

TEST(MachineModel, DacKeepsSixBitsAndStopsAtTheLastEntry) {
    Model m;
    std::array<uint8_t, 3 * 4> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(0xC0 | i);
    m.pc.vga.set_dac_block(254, 4, values.data());
    EXPECT_EQ(m.dac[3 * 253 + 2], 0) << "entries before the first are left";
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(m.dac[3 * 254 + i], i) << i;
    m.pc.vga.set_dac_block(0, 1, values.data() + 3);
    EXPECT_EQ(m.dac[0], 3);
    EXPECT_EQ(m.dac[3], 0) << "one entry only";
}

// The one rule of the three PCs: a mode set, of any mode, puts the same grey
// ramp in the DAC in place of the BIOS's colours.
TEST(MachineModel, ModeSetPutsTheGreyRampInTheDac) {
    for (const uint8_t mode : {graphics_mode_13h, text_mode_03h, uint8_t(graphics_mode_13h | keep_video_memory_bit)}) {
        Model m;
        std::array<uint8_t, palette_size> values{};
        values.fill(0x2A);
        m.pc.vga.set_dac_block(0, palette_entries, values.data());
        m.pc.vga.set_mode(mode);
        for (size_t i = 0; i < palette_size; ++i) ASSERT_EQ(m.dac[i], i / 3 / 4) << "mode " << int{mode} << ", " << i;
    }
}

TEST(MachineModel, ModeSetClearsVideoMemoryUnlessAskedToKeepIt) {
    Model m;
    const std::array<uint8_t, frame_size> frame = [] {
        std::array<uint8_t, frame_size> bytes{};
        bytes.fill(7);
        return bytes;
    }();
    m.pc.vga.present(frame.data());
    m.pc.vga.set_mode(graphics_mode_13h | keep_video_memory_bit);
    EXPECT_EQ(m.video, frame);
    EXPECT_EQ(m.pc.vga.mode(), graphics_mode_13h | keep_video_memory_bit) << "reported as given";
    m.pc.vga.set_mode(graphics_mode_13h);
    EXPECT_EQ(m.video, (std::array<uint8_t, frame_size>{}));
    EXPECT_EQ(m.pc.vga.mode(), graphics_mode_13h);
}

}  // namespace
