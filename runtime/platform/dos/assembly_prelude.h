// The opening of every assembly file of the DOS build (#include it first):
// 16-bit code, one frame for every routine and block of data, and names for
// a twin's arguments. How a twin is called, and which registers it keeps, is
// platform_twins.h's rule.
#ifndef INTRO_ASSEMBLY_PRELUDE_H
#define INTRO_ASSEMBLY_PRELUDE_H

    .code16

// function NAME ... end_function NAME: a routine that the C++ calls, in a
// section of its own (.text.NAME), so that the linker drops it when nothing
// calls it; its size is in the symbol table for the map, objdump and the
// clock model.
    .macro function name
    .section .text.\name,"ax",@progbits
    .globl \name
    .type \name, @function
\name:
    .endm

    .macro end_function name
    .size \name, . - \name
    .endm

// helper NAME, OWNER: a routine of the file alone (callw, retw), in the
// section of the routine OWNER, which the linker then keeps or drops with it.
    .macro helper name, owner
    .section .text.\owner,"ax",@progbits
\name:
    .endm

// variables NAME / constants NAME: the zeroed data / the constants of
// routine NAME, in a section of their own.
    .macro variables name
    .section .bss.\name,"aw",@nobits
    .endm

    .macro constants name
    .section .rodata.\name,"a",@progbits
    .endm

// The arguments of a twin past the third (the first three come in EAX, EDX
// and ECX), as offsets from SP once the routine has pushed `pushed` bytes:
// argument_4(%esp), argument_5(%esp), ...
    .macro stack_arguments pushed
    .set argument_4, 4 + (\pushed)
    .set argument_5, 8 + (\pushed)
    .set argument_6, 12 + (\pushed)
    .endm

#endif
