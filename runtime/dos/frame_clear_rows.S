// clear_frame_rows for the DOS build: the twin of portable/frame_clear_rows.cpp
// (the host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ loop's stores a segment override, a 67h
// and a 66h prefix: on a 386, whose code fetch shares the bus with the data,
// and on a 486, which pays a clock per prefix, the prefixes cost more than
// the stores. Here the stack is the frame for the routine's length, SP at
// the end of the last row, and each double word of a row is a PUSH of EAX:
// two bytes of code for four of data (a MOV to memory takes four). With the
// interrupts masked meanwhile, nothing else pushes onto it; the flags come
// back as they were.
#include "assembly_prelude.inc"
#include "machine_numbers.h"

    .set width, INTRO_FRAME_WIDTH
    .set words_per_row, width / 4
    .if width % 4
    .error "dos/frame_clear_rows.S pushes whole double words: INTRO_FRAME_WIDTH must be a multiple of 4"
    .endif
    .if INTRO_FRAME_SIZE > 0xFFFF
    .error "dos/frame_clear_rows.S finds a row's end in 16 bits: INTRO_FRAME_SIZE must be below 64 KiB"
    .endif

    variables clear_frame_rows
    .p2align 1
program_sp:                     // the program's stack while SS is the frame
    .space 2
program_ss:
    .space 2

// clear_frame_rows(first_row, row_count): rows first_row ..
// first_row + row_count - 1 of the frame (FS) to colour 0, the last row
// first.
//   AX  first_row, then the end of the last row
//   DX  row_count
//   CX  the rows left
    function clear_frame_rows
    movw %dx, %cx
    testw %cx, %cx
    jz 2f
    addw %cx, %ax
    movw $width, %dx
    mulw %dx                    // the end of the last row, at most INTRO_FRAME_SIZE
    pushfw
    cli
    movw %sp, program_sp
    movw %ss, program_ss
    movw %fs, %dx
    movw %dx, %ss
    movw %ax, %sp
    xorl %eax, %eax
1:
    .rept words_per_row
    pushl %eax
    .endr
    decw %cx
    jnz 1b
    movw program_ss, %ss
    movw program_sp, %sp
    popfw
2:
    retl
    end_function clear_frame_rows
