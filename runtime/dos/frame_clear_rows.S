// clear_frame_rows for the DOS build: the twin of frame_clear_rows.cpp (the
// host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ loop's stores a segment override, a 67h
// and a 66h prefix: on a 386, whose code fetch shares the bus with the data,
// and on a 486, which pays a clock per prefix, the prefixes cost more than
// the stores. Here DS is the frame for the routine's length, so a store is
// 66h 89h with an 8-bit displacement for most of a row.
//
// Arguments on the stack as the compiled code passes them (32-bit slots
// above the 32-bit return address). EBX, ESI, EDI, EBP and the segment
// registers are kept (only the low halves are written).
    .code16

    .set width, 320
    .set words_per_row, width / 4
    // DI points this far into the row, so that most stores reach their word
    // with an 8-bit displacement (-128..127).
    .set row_bias, 128

// clear_frame_rows(first_row, row_count): rows first_row ..
// first_row + row_count - 1 of the frame (FS) to colour 0.
    .section .text.clear_frame_rows,"ax",@progbits
    .globl clear_frame_rows
    .type clear_frame_rows, @function
clear_frame_rows:
    pushw %bp
    pushw %di
    pushw %ds
    movw %sp, %bp
    movw 10(%bp), %ax           // first_row
    movw $width, %dx
    mulw %dx
    movw %ax, %di
    addw $row_bias, %di
    movw 14(%bp), %cx           // row_count
    movw %fs, %ax
    movw %ax, %ds
    xorl %eax, %eax
    testw %cx, %cx
    jz 2f
1:
    .set w, 0
    .rept words_per_row
    movl %eax, (4 * w - row_bias)(%di)
    .set w, w + 1
    .endr
    addw $width, %di
    decw %cx
    jnz 1b
2:
    popw %ds
    popw %di
    popw %bp
    retl
    .size clear_frame_rows, . - clear_frame_rows
