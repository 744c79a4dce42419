// SCRDUMP.COM: writes the BIOS data area (0040h:0000, 256 bytes) and the text
// video memory (B800h:0000, all 32 KiB of its pages) into D:\SCREEN.BIN, so
// the harness can read what a program left on the text screen, and where the
// cursor is. It prints nothing, so the screen stays as it was.
    .code16
    .section .text
    .globl _start
_start:
    movw $0x3C00, %ax           // create the file, normal attributes
    xorw %cx, %cx
    movw $dump_name, %dx
    int $0x21
    jc 1f
    movw %ax, %bx               // the handle, for the writes and the close

    pushw %ds
    movw $0x0040, %ax
    movw %ax, %ds
    xorw %dx, %dx
    movw $256, %cx
    movb $0x40, %ah
    int $0x21
    movw $0xB800, %ax
    movw %ax, %ds
    xorw %dx, %dx
    movw $0x8000, %cx
    movb $0x40, %ah
    int $0x21
    popw %ds

    movb $0x3E, %ah
    int $0x21
1:  movw $0x4C00, %ax
    int $0x21

dump_name:
    .asciz "D:\\SCREEN.BIN"
