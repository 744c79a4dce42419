// The seam between the portable runtime and the machine it runs on.
//
// Exactly the services the runtime calls: DOS (int 21h), the video BIOS
// (int 10h), port I/O, the interrupt flag and the copy of the FrameBuffer
// into video memory. The DOS target implements them for real; the host has
// its own virtual PC behind the same declarations. No result of a BIOS call,
// a vector call or a port access is ever tested by the runtime.
#pragma once

#include <stdint.h>

#include "far_address.h"
#include "target.h"

// The outcome of a DOS call: `failed` mirrors DOS's error flag (carry);
// `count` is the number of bytes transferred by a read or a write.
struct DosResult {
    bool failed;
    uint16_t count;
};

namespace dos_access {
constexpr uint8_t read_only = 0;
constexpr uint8_t read_write = 2;
}  // namespace dos_access

namespace dos_origin {
constexpr uint8_t start = 0;
constexpr uint8_t current = 1;
}  // namespace dos_origin

// --- DOS, interrupt 21h ----------------------------------------------------
// 3Dh open: `name` is zero-terminated; the handle is stored on success.
DosResult dos_open(const char* name, uint8_t access, uint16_t& handle);
// 3Fh read / 40h write of near data (the program's own segment).
DosResult dos_read(uint16_t handle, void* buffer, uint16_t count);
DosResult dos_write(uint16_t handle, const void* buffer, uint16_t count);
// 3Fh read of the asset block, from its first byte; 40h write of it from its
// byte `offset`.
DosResult dos_read_asset_block(uint16_t handle, uint16_t count);
DosResult dos_write_asset_block(uint16_t handle, uint16_t offset, uint16_t count);
// 42h seek by a signed 32-bit distance from `origin`.
DosResult dos_seek(uint16_t handle, uint8_t origin, int32_t distance);
// 3Eh close.
DosResult dos_close(uint16_t handle);
// 35h get / 25h set interrupt vector.
FarAddress dos_get_vector(uint8_t vector);
void dos_set_vector(uint8_t vector, FarAddress handler);
// 4Ch terminate with a return code.
[[noreturn]] void dos_terminate(uint8_t return_code);

// The far address of the IRQ 1 entry, which ends up in keyboard_interrupt.
FarAddress keyboard_entry_address();

// Where the program's own layout puts the asset marker and the asset block
// in its executable file, as offsets from the file's first byte.
uint32_t asset_marker_file_offset();
uint32_t asset_block_file_offset();

// --- Video BIOS, interrupt 10h ---------------------------------------------
uint8_t bios_get_video_mode();           // 0Fh, AL only
uint8_t bios_get_active_page();          // 0Fh, BH only
void bios_set_video_mode(uint8_t mode);  // 00h
// 10h/12h: set `count` DAC registers from `first`, three bytes each, taken
// from the asset block's palette.
void bios_set_dac_block_from_asset(uint16_t first, uint16_t count);
void bios_teletype(uint8_t character, uint8_t page, uint8_t colour);  // 0Eh

// --- Ports and the interrupt flag ------------------------------------------
uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);
void interrupts_enable();   // sti
void interrupts_disable();  // cli

// --- Video memory ------------------------------------------------------------
// Copy the 64000-byte FrameBuffer to A000h:0000 as 16000 32-bit transfers,
// lowest address first.
void video_copy_frame();
