// The keyboard controller and its line to the interrupt controller: the
// byte at port 60h, the latch at port 61h (whose top bit a handler pulses
// to acknowledge the byte), and IRQ 1, which is in service from the moment
// it is raised until the end of interrupt on port 20h.
#pragma once

#include <stdint.h>

#include "machine_numbers.h"

namespace pc {

// Port 61h at boot: the speaker off, parity and channel checks disabled.
constexpr uint8_t keyboard_control_at_boot = 0x30;

class KeyboardController {
public:
    constexpr void boot() {
        data_ = 0;
        control_ = keyboard_control_at_boot;
        irq1_in_service_ = false;
    }

    // A waiting byte is raised as IRQ 1 only while the processor takes
    // interrupts (IF set) and the interrupt controller has no IRQ 1 in
    // service, so a handler never interrupts itself and bytes come one at a
    // time.
    bool can_raise_irq1(bool interrupt_flag) const { return interrupt_flag && !irq1_in_service_; }
    // The byte is at port 60h and IRQ 1 is in service; the caller runs the
    // handler that vector 9 names.
    void raise_irq1(uint8_t code) {
        data_ = code;
        irq1_in_service_ = true;
    }
    bool irq1_in_service() const { return irq1_in_service_; }

    uint8_t data() const { return data_; }
    uint8_t control() const { return control_; }
    void set_control(uint8_t value) { control_ = value; }
    // A write to the interrupt controller's command port: the EOI command
    // ends IRQ 1's service; anything else leaves it in service.
    void command_interrupt_controller(uint8_t value) {
        if (value == end_of_interrupt) irq1_in_service_ = false;
    }

private:
    uint8_t data_ = 0;
    uint8_t control_ = keyboard_control_at_boot;
    bool irq1_in_service_ = false;
};

}  // namespace pc
