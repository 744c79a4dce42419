// dos_interrupt_21h / dos_interrupt_10h: a software interrupt on a register
// record (real_mode_call.h). Called with `calll`, the record's offset in EAX
// (regparm); SS = DS = the program segment, so BP reaches the record through SS
// whatever DS the call needs.
    .code16

    // Field offsets of RealModeRegisters.
    .set REG_AX, 0
    .set REG_BX, 2
    .set REG_CX, 4
    .set REG_DX, 6
    .set REG_SI, 8
    .set REG_DI, 10
    .set REG_DS, 12
    .set REG_ES, 14
    .set REG_FLAGS, 16

.macro real_mode_call name, vector
    .section .text.\name,"ax",@progbits
    .globl \name
    .type \name,@function
\name:
    pushal                  // all 32-bit registers, upper halves included
    pushw %ds
    pushw %es
    pushw %fs               // some BIOSes change FS and GS
    pushw %gs
    movw %ax, %bp
    pushw %bp               // the record's offset survives the call
    movw REG_ES(%bp), %es
    movw REG_AX(%bp), %ax
    movw REG_BX(%bp), %bx
    movw REG_CX(%bp), %cx
    movw REG_DX(%bp), %dx
    movw REG_SI(%bp), %si
    movw REG_DI(%bp), %di
    movw REG_DS(%bp), %ds
    int $\vector
    popw %bp                // leaves the flags of the call alone
    movw %ax, REG_AX(%bp)
    movw %bx, REG_BX(%bp)
    movw %cx, REG_CX(%bp)
    movw %dx, REG_DX(%bp)
    movw %si, REG_SI(%bp)
    movw %di, REG_DI(%bp)
    movw %es, REG_ES(%bp)
    pushfw
    popw REG_FLAGS(%bp)
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    cld                     // a BIOS may leave the direction flag set
    retl
    .size \name, . - \name
.endm

    real_mode_call dos_interrupt_21h, 0x21
    real_mode_call dos_interrupt_10h, 0x10
