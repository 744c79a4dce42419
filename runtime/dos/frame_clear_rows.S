// clear_frame_rows for the DOS build: the twin of frame_clear_rows.cpp (the
// host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ loop's stores a segment override, a 67h
// and a 66h prefix: on a 386, whose code fetch shares the bus with the data,
// and on a 486, which pays a clock per prefix, the prefixes cost more than
// the stores. Here the stack is the frame for the routine's length, SP at
// the end of the last row, and each double word of a row is a PUSH of EAX:
// two bytes of code for four of data (a MOV to memory takes four). With the
// interrupts masked meanwhile, nothing else pushes onto it; the flags come
// back as they were.
//
// Arguments on the stack as the compiled code passes them (32-bit slots
// above the 32-bit return address). EBX, ESI, EDI, EBP and the segment
// registers are kept (only the low halves are written).
    .code16

    .set width, 320
    .set words_per_row, width / 4

    .section .bss.clear_frame_rows,"aw",@nobits
    .p2align 1
program_sp:                     // the program's stack while SS is the frame
    .space 2
program_ss:
    .space 2

// clear_frame_rows(first_row, row_count): rows first_row ..
// first_row + row_count - 1 of the frame (FS) to colour 0, the last row
// first.
    .section .text.clear_frame_rows,"ax",@progbits
    .globl clear_frame_rows
    .type clear_frame_rows, @function
clear_frame_rows:
    pushw %bp
    movw %sp, %bp
    movw 10(%bp), %cx           // row_count
    testw %cx, %cx
    jz 2f
    movw 6(%bp), %ax            // first_row
    addw %cx, %ax
    movw $width, %dx
    mulw %dx                    // the end of the last row, at most 64000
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
    popw %bp
    retl
    .size clear_frame_rows, . - clear_frame_rows
