// The DOS services of the platform seam, through interrupt 21h.
#include "machine_numbers.h"
#include "platform.h"
#include "real_mode_call.h"

namespace {

uint16_t near_offset(const void* data) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)); }

DosResult call_dos(RealModeRegisters& registers) {
    dos_interrupt_21h(&registers);
    const bool failed = carry_set(registers);
    return DosResult{failed, failed ? uint16_t{0} : registers.ax};
}

// 3Fh read and 40h write move `count` bytes at DS:DX.
DosResult transfer(uint8_t function, uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count) {
    RealModeRegisters registers = registers_with_ax(function_with_al(function, 0));
    registers.bx = handle;
    registers.cx = count;
    registers.dx = offset;
    registers.ds = segment;
    return call_dos(registers);
}

}  // namespace

DosResult dos_open(const char* name, uint8_t access, uint16_t& handle) {
    RealModeRegisters registers = registers_with_ax(function_with_al(dos_function::open, access));
    registers.dx = near_offset(name);
    const DosResult result = call_dos(registers);
    if (!result.failed) handle = registers.ax;
    return DosResult{result.failed, 0};
}

DosResult dos_read(uint16_t handle, void* buffer, uint16_t count) {
    return transfer(dos_function::read, handle, dos_program_segment, near_offset(buffer), count);
}

DosResult dos_write(uint16_t handle, const void* buffer, uint16_t count) {
    return transfer(dos_function::write, handle, dos_program_segment, near_offset(buffer), count);
}

DosResult dos_read_asset_block(uint16_t handle, uint16_t count) {
    return transfer(dos_function::read, handle, dos_asset_segment, 0, count);
}

DosResult dos_write_asset_block(uint16_t handle, uint16_t offset, uint16_t count) {
    return transfer(dos_function::write, handle, dos_asset_segment, offset, count);
}

DosResult dos_seek(uint16_t handle, uint8_t origin, int32_t distance) {
    const uint32_t bits = static_cast<uint32_t>(distance);
    RealModeRegisters registers = registers_with_ax(function_with_al(dos_function::seek, origin));
    registers.bx = handle;
    registers.cx = static_cast<uint16_t>(bits >> 16);
    registers.dx = static_cast<uint16_t>(bits);
    dos_interrupt_21h(&registers);
    return DosResult{carry_set(registers), 0};
}

DosResult dos_close(uint16_t handle) {
    RealModeRegisters registers = registers_with_ax(function_with_al(dos_function::close, 0));
    registers.bx = handle;
    dos_interrupt_21h(&registers);
    return DosResult{carry_set(registers), 0};
}

FarAddress dos_get_vector(uint8_t vector) {
    RealModeRegisters registers = registers_with_ax(function_with_al(dos_function::get_vector, vector));
    dos_interrupt_21h(&registers);
    return FarAddress{registers.bx, registers.es};
}

void dos_set_vector(uint8_t vector, FarAddress handler) {
    RealModeRegisters registers = registers_with_ax(function_with_al(dos_function::set_vector, vector));
    registers.dx = handler.offset;
    registers.ds = handler.segment;
    dos_interrupt_21h(&registers);
}

void dos_terminate(uint8_t return_code) {
    RealModeRegisters registers = registers_with_ax(function_with_al(dos_function::terminate, return_code));
    dos_interrupt_21h(&registers);
    for (;;) {
    }
}

extern "C" void dos_keyboard_entry();

FarAddress keyboard_entry_address() {
    return FarAddress{near_offset(reinterpret_cast<const void*>(&dos_keyboard_entry)), dos_program_segment};
}
