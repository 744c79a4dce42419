// One model of the PC that the intros run on, for every machine that stands
// in for one: the host's virtual PC, the page's PC and the emulated test PC
// are this model plus what only each has. It holds the interrupt vector
// table, the keyboard controller with IRQ 1, the retrace source, the BIOS
// video mode, the DAC and video memory, and answers the ports that the
// runtime drives. Freestanding (no heap, no library): the page's module
// compiles it too.
#pragma once

#include <stdint.h>

#include "interrupt_vectors.h"
#include "keyboard_controller.h"
#include "machine_numbers.h"
#include "retrace_source.h"
#include "vga.h"

namespace pc {

// How IRQ 1 was taken on a machine that runs the program natively.
enum class Irq1Taken {
    not_raised,  // IF clear, or IRQ 1 still in service
    by_program,  // vector 9 led to the program's handler
    by_bios,     // vector 9 held another handler: the BIOS's, which took the byte and ended the interrupt
};

class MachineModel {
public:
    // The storage of video memory and the DAC (see Vga), the video mode that
    // DOS left and how the retrace source begins. Constant: a static model
    // is in its boot state before any code runs.
    constexpr MachineModel(uint8_t* video, uint8_t* dac, uint8_t video_mode, FirstStatusRead first_status_read)
        : retrace(first_status_read), vga(video, dac, video_mode) {}

    // Back to the boot state, video memory and the DAC cleared.
    void boot(uint8_t video_mode, FirstStatusRead first_status_read) {
        vectors.boot();
        keyboard.boot();
        retrace.boot(first_status_read);
        vga.boot(video_mode);
    }

    // A read of one of the ports that the model has; false for any other,
    // which each machine answers in its own way.
    bool read_port(uint16_t port, uint8_t& value) {
        switch (port) {
            case input_status_port:
                value = retrace.read_status();
                return true;
            case keyboard_data_port:
                value = keyboard.data();
                return true;
            case keyboard_control_port:
                value = keyboard.control();
                return true;
            default:
                return false;
        }
    }
    bool write_port(uint16_t port, uint8_t value) {
        switch (port) {
            case keyboard_control_port:
                keyboard.set_control(value);
                return true;
            case interrupt_controller_port:
                keyboard.command_interrupt_controller(value);
                return true;
            default:
                return false;
        }
    }

    // IRQ 1 for `code` on a machine that runs the program natively rather
    // than on a processor of its own (the host's virtual PC, the page's PC),
    // taken as the processor takes an interrupt: IF cleared for the handler,
    // set again by its iret. A vector 9 that holds native_keyboard_entry
    // runs `program_handler`.
    Irq1Taken take_irq1_natively(uint8_t code, bool& interrupt_flag, void (*program_handler)()) {
        if (!keyboard.can_raise_irq1(interrupt_flag)) return Irq1Taken::not_raised;
        keyboard.raise_irq1(code);
        if (vectors.get(keyboard_vector) == native_keyboard_entry) {
            interrupt_flag = false;
            program_handler();
            interrupt_flag = true;
            return Irq1Taken::by_program;
        }
        keyboard.command_interrupt_controller(end_of_interrupt);
        return Irq1Taken::by_bios;
    }

    InterruptVectorTable vectors;
    KeyboardController keyboard;
    RetraceSource retrace;
    Vga vga;
};

}  // namespace pc
