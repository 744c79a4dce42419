// The virtual PC's call log: one record for each call that a program makes
// of the machine, with the service it called and the arguments it gave, so
// that tests match calls by field. describe() gives the line that a person
// reads (gtest prints records with it).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "far_address.h"

namespace vpc {

enum class Service : uint8_t {
    dos_open,               // 3Dh: name, access
    dos_read,               // 3Fh: count
    dos_read_asset_block,   // 3Fh into the asset block: count
    dos_write,              // 40h: count
    dos_write_asset_block,  // 40h from the asset block: offset, count
    dos_seek,               // 42h: origin, distance
    dos_close,              // 3Eh
    dos_get_vector,         // 35h: vector
    dos_set_vector,         // 25h: vector, handler
    dos_terminate,          // 4Ch: return_code
    bios_get_mode,          // 10h 0Fh, the mode
    bios_get_active_page,   // 10h 0Fh, the page
    bios_set_mode,          // 10h 00h: mode
    bios_set_dac_block,     // 10h 10h/12h: first, count
    bios_teletype,          // 10h 0Eh: character, page, colour
    port_in,                // port, value (what the read gave)
    port_out,               // port, value
    interrupts_enable,      // sti
    interrupts_disable,     // cli
    present,                // the frame buffer copied to video memory
};

// The fields that a service has (see Service); the others stay zero, so
// that a record written with only those fields compares equal.
struct Call {
    Service service;
    std::string name;
    uint8_t access = 0;
    uint16_t count = 0;
    uint16_t offset = 0;
    uint8_t origin = 0;
    int32_t distance = 0;
    uint8_t vector = 0;
    FarAddress handler{};
    uint8_t return_code = 0;
    uint8_t mode = 0;
    uint16_t first = 0;
    uint8_t character = 0;
    uint8_t page = 0;
    uint8_t colour = 0;
    uint16_t port = 0;
    uint8_t value = 0;

    bool operator==(const Call&) const = default;
};

// A DOS file call: open, read, write (either kind), seek or close.
bool is_file_call(const Call& call);
// A read or a write, either kind: `count` is the bytes it asks for.
bool is_transfer(const Call& call);

// As DOS documentation writes the call: "int21 3Dh open font.raw access 0",
// "out 61h B0h", "present".
std::string describe(const Call& call);
inline std::ostream& operator<<(std::ostream& out, const Call& call) { return out << describe(call); }

}  // namespace vpc
