// The video BIOS services of the platform seam (interrupt 10h) and the copy
// of the frame buffer into video memory.
#include "machine_numbers.h"
#include "platform.h"
#include "real_mode_call.h"

uint8_t bios_get_video_mode() {
    RealModeRegisters registers = registers_with_ax(function_with_al(video_function::get_mode, 0));
    dos_interrupt_10h(&registers);
    return static_cast<uint8_t>(registers.ax);
}

uint8_t bios_get_active_page() {
    RealModeRegisters registers = registers_with_ax(function_with_al(video_function::get_mode, 0));
    dos_interrupt_10h(&registers);
    return static_cast<uint8_t>(registers.bx >> 8);
}

void bios_set_video_mode(uint8_t mode) {
    RealModeRegisters registers = registers_with_ax(function_with_al(video_function::set_mode, mode));
    dos_interrupt_10h(&registers);
}

// ES:DX is the palette of the asset block, three bytes a register.
void bios_set_dac_block_from_asset(uint16_t first, uint16_t count) {
    RealModeRegisters registers =
        registers_with_ax(function_with_al(video_function::palette, video_function::set_dac_block));
    registers.bx = first;
    registers.cx = count;
    registers.es = dos_asset_segment;
    registers.dx = palette_offset;
    dos_interrupt_10h(&registers);
}

void bios_teletype(uint8_t character, uint8_t page, uint8_t colour) {
    RealModeRegisters registers = registers_with_ax(function_with_al(video_function::teletype, character));
    registers.bx = static_cast<uint16_t>((page << 8) | colour);
    dos_interrupt_10h(&registers);
}

// FS:0 to A000h:0, a double word at a time upwards (the direction flag is
// clear throughout the compiled code).
void video_copy_frame() {
    asm volatile(
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "movw %%fs, %%ax\n\t"
        "movw %%ax, %%ds\n\t"
        "movw $0xA000, %%ax\n\t"
        "movw %%ax, %%es\n\t"
        "xorw %%si, %%si\n\t"
        "xorw %%di, %%di\n\t"
        "movw %[double_words], %%cx\n\t"
        "rep movsl (%%si), %%es:(%%di)\n\t"
        "popw %%es\n\t"
        "popw %%ds"
        :
        : [double_words] "i"(frame_size / 4)
        : "eax", "ecx", "esi", "edi", "memory");
}
