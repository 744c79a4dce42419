#include "call_log.h"

#include "machine_numbers.h"
#include "real_mode.h"

namespace vpc {

using pc::hex;

bool is_file_call(const Call& call) {
    switch (call.service) {
        case Service::dos_open:
        case Service::dos_read:
        case Service::dos_read_asset_block:
        case Service::dos_write:
        case Service::dos_write_asset_block:
        case Service::dos_seek:
        case Service::dos_close:
            return true;
        default:
            return false;
    }
}

bool is_transfer(const Call& call) {
    return call.service == Service::dos_read || call.service == Service::dos_read_asset_block ||
           call.service == Service::dos_write || call.service == Service::dos_write_asset_block;
}

std::string describe(const Call& call) {
    const auto number = [](auto value) { return std::to_string(value); };
    switch (call.service) {
        case Service::dos_open:
            return "int21 3Dh open " + call.name + " access " + number(call.access);
        case Service::dos_read:
            return "int21 3Fh read " + number(call.count);
        case Service::dos_read_asset_block:
            return "int21 3Fh read asset block " + number(call.count);
        case Service::dos_write:
            return "int21 40h write " + number(call.count);
        case Service::dos_write_asset_block:
            return "int21 40h write asset block " + number(call.offset) + " " + number(call.count);
        case Service::dos_seek:
            return "int21 42h seek " + number(call.origin) + " " + number(call.distance);
        case Service::dos_close:
            return "int21 3Eh close";
        case Service::dos_get_vector:
            return "int21 35h get vector " + hex(call.vector, 2);
        case Service::dos_set_vector:
            return "int21 25h set vector " + hex(call.vector, 2) + " " + hex(call.handler.segment, 4) + ":" +
                   hex(call.handler.offset, 4);
        case Service::dos_terminate:
            return "int21 4Ch terminate " + number(call.return_code);
        case Service::bios_get_mode:
            return "int10 0Fh get mode";
        case Service::bios_get_active_page:
            return "int10 0Fh get active page";
        case Service::bios_set_mode:
            return "int10 00h set mode " + hex(call.mode, 2);
        case Service::bios_set_dac_block:
            return "int10 10h/12h set DAC block " + number(call.first) + " " + number(call.count);
        case Service::bios_teletype:
            return "int10 0Eh teletype " + hex(call.character, 2) + " page " + number(call.page) + " colour " +
                   number(call.colour);
        case Service::port_in:
            return "in " + hex(call.port, 2) + " " + hex(call.value, 2);
        case Service::port_out:
            return "out " + hex(call.port, 2) + " " + hex(call.value, 2);
        case Service::interrupts_enable:
            return "sti";
        case Service::interrupts_disable:
            return "cli";
        case Service::present:
            return "present";
    }
    return "unknown call";
}

}  // namespace vpc
