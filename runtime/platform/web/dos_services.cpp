// DOS on the page's PC: the interrupt vectors, and no files at all. The
// artwork is in the module from the build, so a run never opens one; a
// program that tried would find none and say so, as on a DOS PC without
// "font.raw".
#include "platform.h"
#include "web_machine.h"

namespace {

constexpr DosResult no_such_file{true, 0};

}  // namespace

DosResult dos_open(const char*, uint8_t, uint16_t&) { return no_such_file; }
DosResult dos_read(uint16_t, void*, uint16_t) { return no_such_file; }
DosResult dos_write(uint16_t, const void*, uint16_t) { return no_such_file; }
DosResult dos_read_asset_block(uint16_t, uint16_t) { return no_such_file; }
DosResult dos_write_asset_block(uint16_t, uint16_t, uint16_t) { return no_such_file; }
DosResult dos_seek(uint16_t, uint8_t, int32_t) { return no_such_file; }
DosResult dos_close(uint16_t) { return no_such_file; }

FarAddress dos_get_vector(uint8_t vector) { return web_machine.vectors.get(vector); }
void dos_set_vector(uint8_t vector, FarAddress handler) { web_machine.vectors.set(vector, handler); }

// The page runs the stages of the program frame itself and ends a run by
// dropping the module's instance, so nothing calls this; should anything
// do so, the module stops with a trap, which the page reports.
void dos_terminate(uint8_t) { __builtin_trap(); }

FarAddress keyboard_entry_address() { return pc::native_keyboard_entry; }

// The module's image is laid out as the host's: the marker, then the block.
// No file is ever written, so these are never asked in practice.
uint32_t asset_marker_file_offset() { return 0; }
uint32_t asset_block_file_offset() { return 4; }
