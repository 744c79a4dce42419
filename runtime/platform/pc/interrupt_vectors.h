// The interrupt vector table, as the BIOS leaves it at boot: vector 9 holds
// the BIOS's own keyboard handler, every other vector a bare iret.
#pragma once

#include <stdint.h>

#include "far_address.h"
#include "machine_numbers.h"

namespace pc {

constexpr uint16_t bios_segment = 0xF000;
constexpr FarAddress bios_keyboard_handler{0xE987, bios_segment};
constexpr FarAddress bios_iret_handler{0xFF53, bios_segment};
constexpr uint16_t interrupt_vector_count = 256;
// On a machine that runs the program natively rather than on a processor of
// its own (the host's virtual PC, the page's PC): the far address that
// keyboard_entry_address() gives. A vector 9 that holds it leads to
// keyboard_interrupt().
constexpr FarAddress native_keyboard_entry{0x0100, 0x1000};

class InterruptVectorTable {
public:
    constexpr InterruptVectorTable() { boot(); }
    constexpr void boot() {
        for (FarAddress& entry : entries_) entry = bios_iret_handler;
        entries_[keyboard_vector] = bios_keyboard_handler;
    }
    FarAddress get(uint8_t vector) const { return entries_[vector]; }
    void set(uint8_t vector, FarAddress handler) { entries_[vector] = handler; }

private:
    FarAddress entries_[interrupt_vector_count]{};
};

}  // namespace pc
