// The video BIOS, the ports, the interrupt flag and video memory of the
// page's PC (see web_pc.h): the machine model (runtime/platform/pc), with
// the teletype text that the page shows.
#include "web_pc.h"

#include "keyboard.h"
#include "machine_numbers.h"
#include "platform.h"
#include "platform_segments.h"
#include "web_machine.h"

alignas(4) uint8_t web_frame_buffer[frame_size];  // also filled as FrameWords

namespace {

constexpr uint8_t no_port = 0xFF;  // what a read of an unused port gives

uint8_t screen[frame_size];
uint8_t colours[palette_size];
char teletype_text[web_pc::text_capacity];
uint16_t teletype_length;

bool interrupt_flag = true;

}  // namespace

// The page calls one frame for each retrace that its clock has just begun,
// so the first read of the status port finds it.
constinit pc::MachineModel web_machine{screen, colours, text_mode_03h, pc::FirstStatusRead::in_retrace};

namespace web_pc {

// A byte that the BIOS's handler takes is kept where nothing here reads it.
void deliver_scan_code(uint8_t code) { web_machine.take_irq1_natively(code, interrupt_flag, keyboard_interrupt); }

const uint8_t* video_memory() { return web_machine.vga.video_memory(); }
const uint8_t* dac() { return web_machine.vga.dac(); }
uint8_t video_mode() { return web_machine.vga.mode(); }
const char* text() { return teletype_text; }
uint16_t text_length() { return teletype_length; }

}  // namespace web_pc

uint8_t bios_get_video_mode() { return web_machine.vga.mode(); }
uint8_t bios_get_active_page() { return 0; }

void bios_set_video_mode(uint8_t new_mode) { web_machine.vga.set_mode(new_mode); }

void bios_set_dac_block_from_asset(uint16_t first, uint16_t count) {
    web_machine.vga.set_dac_block(first, count, asset_block + palette_offset);
}

void bios_teletype(uint8_t character, uint8_t, uint8_t) {
    if (teletype_length == web_pc::text_capacity) {
        __builtin_memmove(teletype_text, teletype_text + 1, web_pc::text_capacity - 1);
        --teletype_length;
    }
    teletype_text[teletype_length++] = static_cast<char>(character);
}

uint8_t port_in(uint16_t port) {
    uint8_t value = no_port;
    web_machine.read_port(port, value);
    return value;
}

void port_out(uint16_t port, uint8_t value) { web_machine.write_port(port, value); }

void interrupts_enable() { interrupt_flag = true; }
void interrupts_disable() { interrupt_flag = false; }

void video_copy_frame() { web_machine.vga.present(web_frame_buffer); }
