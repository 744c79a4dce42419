// dos_interrupt_21h / dos_interrupt_10h: a software interrupt on a register
// record (real_mode_call.h). Called with `calll`, the record's offset in EAX
// (regparm); SS = DS = the program segment, so BP reaches the record through SS
// whatever DS the call needs.
#include "assembly_prelude.inc"
#include "real_mode_registers.h"

.macro real_mode_call name, vector
    function \name
    pushal                  // all 32-bit registers, upper halves included
    pushw %ds
    pushw %es
    pushw %fs               // some BIOSes change FS and GS
    pushw %gs
    movw %ax, %bp
    pushw %bp               // the record's offset survives the call
    movw REGISTERS_ES(%bp), %es
    movw REGISTERS_AX(%bp), %ax
    movw REGISTERS_BX(%bp), %bx
    movw REGISTERS_CX(%bp), %cx
    movw REGISTERS_DX(%bp), %dx
    movw REGISTERS_SI(%bp), %si
    movw REGISTERS_DI(%bp), %di
    movw REGISTERS_DS(%bp), %ds
    int $\vector
    popw %bp                // leaves the flags of the call alone
    movw %ax, REGISTERS_AX(%bp)
    movw %bx, REGISTERS_BX(%bp)
    movw %cx, REGISTERS_CX(%bp)
    movw %dx, REGISTERS_DX(%bp)
    movw %si, REGISTERS_SI(%bp)
    movw %di, REGISTERS_DI(%bp)
    movw %es, REGISTERS_ES(%bp)
    pushfw
    popw REGISTERS_FLAGS(%bp)
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    cld                     // a BIOS may leave the direction flag set
    retl
    end_function \name
.endm

    real_mode_call dos_interrupt_21h, 0x21
    real_mode_call dos_interrupt_10h, 0x10
