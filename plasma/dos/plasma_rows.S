// The plasma's row loops for the DOS build, in 16-bit addressing.
//
// clang -m16 addresses memory with 32-bit registers, so each of its lookups
// carries a 67h prefix that a 486 pays a clock for; these loops are the same
// as their C++ twins in portable/plasma_rows.cpp (plasma_rows.h says what
// each does), with the column terms as displacements. They are called as
// every twin is (platform_twins.h). A loop that sets DS to the frame reaches
// the program's data through BP, which addresses SS, and sets DS back from
// SS.
#include "assembly_prelude.inc"
#include "machine_numbers.h"
#include "plasma_rows_layout.h"

    .set width, INTRO_FRAME_WIDTH
    .set entry_mask, PLASMA_ENTRY_MASK
    .set layer2_row_entries, PLASMA_LAYER2_ROW_ENTRIES
    .if width % 16
    .error "dos/plasma_rows.S steps ES a row at a time in paragraphs: INTRO_FRAME_WIDTH must be a multiple of 16"
    .endif
    .if LAYER2_ROW_START != 0 || LAYER2_ROW_FROM != 2 || LAYER2_ROW_SIZE != 4
    .error "dos/plasma_rows.S reads a Layer2Row as start at 0, from at 2, 4 bytes: rewrite its row steps"
    .endif

// x (x - 1) / 2 as a 16-bit value, as the C++ computes it.
    .macro pair_term out, x
    .set \out, ((\x) * ((\x) - 1) / 2) & 0xFFFF
    .endm

// plasma_fill_layer2_rows(values, rows, count, phase): for each of the
// `count` rows (a Layer2Row of 4 bytes: start, from), the row at `start`
// gets values[index + 16 x + pair_term(x) / 2 mod 2048 + (x & 2 ? carry :
// 0)], index = (from + phase) mod 2048, carry = bit 15 of from; two pixels
// a store. `phase` is the fourth argument, on the stack. DS is on the frame
// and BP on the values (SS, the program segment), so no instruction of a
// row needs a segment prefix; a carry of 1 takes a copy of the row's loop
// whose columns 2 and 3 of each four read one entry on. Both bases are 128
// bytes on, so that more displacements fit in a byte.
    .macro layer2_row carry
    .set x, 0
    .rept width / 4
    pair_term p0, x
    pair_term p1, x + 1
    pair_term p2, x + 2
    pair_term p3, x + 3
    movb ((layer2_row_entries * 2 * (x) + p0 / 2) & entry_mask) - 128(%bp), %al
    movb ((layer2_row_entries * 2 * (x + 1) + p1 / 2) & entry_mask) - 128(%bp), %ah
    movw %ax, x - 128(%di)
    movb ((layer2_row_entries * 2 * (x + 2) + p2 / 2) & entry_mask) + \carry - 128(%bp), %al
    movb ((layer2_row_entries * 2 * (x + 3) + p3 / 2) & entry_mask) + \carry - 128(%bp), %ah
    movw %ax, x + 2 - 128(%di)
    .set x, x + 4
    .endr
    .endm

// Each routine starts on a double word: the 386 fetches code by double words,
// and the unrolled rows' runs then span the fewest (the cost table's
// code-fetch floor).
    function plasma_fill_layer2_rows, 4
    pushw %bx
    pushw %si
    pushw %di
    pushw %bp
    stack_arguments 8
    movw argument_4(%esp), %si  // phase
    leaw 128(%eax), %bx
    movw %fs, %ax
    movw %ax, %ds
    testw %cx, %cx
    jz 4f
1:
    movw %ss:(%edx), %di
    subw $-128, %di
    movw %ss:2(%edx), %bp
    addw %si, %bp
    js 2f
    andw $entry_mask, %bp
    addw %bx, %bp
    layer2_row 0
    jmp 3f
2:
    andw $entry_mask, %bp
    addw %bx, %bp
    layer2_row 1
3:
    addl $4, %edx
    decw %cx
    jnz 1b
4:
    movw %ss, %ax
    movw %ax, %ds
    popw %bp
    popw %di
    popw %si
    popw %bx
    retl
    end_function plasma_fill_layer2_rows

// plasma_add_layer1_rows(values, rows, count): to each row of the frame at
// the offsets rows[0 .. count - 1] (row starts, in increasing order, count
// >= 1), the 32-bit words of the layer-1 row values[pair_term(x) mod 2048].
// The four pixels of a word are looked up into EAX once and added to up to
// four rows: DI, SI, BX on the first three (DS on the frame) and ES:DI on the
// fourth, ES that many paragraphs on from the frame (row starts are 320 bytes
// apart, a multiple of 16). BP is on the values (SS), so only the fourth
// row's adds carry a segment prefix; all bases 128 bytes on.
    .macro layer1_to_rows rows
    .set x, 0
    .rept width / 4
    pair_term p0, x
    pair_term p1, x + 1
    pair_term p2, x + 2
    pair_term p3, x + 3
    movb (p2 & entry_mask) - 128(%bp), %al
    movb (p3 & entry_mask) - 128(%bp), %ah
    shll $16, %eax
    movb (p0 & entry_mask) - 128(%bp), %al
    movb (p1 & entry_mask) - 128(%bp), %ah
    addl %eax, x - 128(%di)
    .if \rows >= 2
    addl %eax, x - 128(%si)
    .endif
    .if \rows >= 3
    addl %eax, x - 128(%bx)
    .endif
    .if \rows >= 4
    addl %eax, %es:x - 128(%di)
    .endif
    .set x, x + 4
    .endr
    .endm

    function plasma_add_layer1_rows, 4
    pushw %bx
    pushw %si
    pushw %di
    pushw %bp
    pushw %es
    leaw 128(%eax), %bp
    movw %fs, %ax
    movw %ax, %ds
1:
    movw %ss:(%edx), %di
    subw $-128, %di
    cmpw $2, %cx
    jb 6f
    movw %ss:2(%edx), %si
    subw $-128, %si
    cmpw $2, %cx
    je 5f
    movw %ss:4(%edx), %bx
    subw $-128, %bx
    cmpw $3, %cx
    je 4f
    movw %ss:6(%edx), %ax
    subw %ss:(%edx), %ax
    shrw $4, %ax
    pushw %cx
    movw %fs, %cx
    addw %cx, %ax
    movw %ax, %es
    popw %cx
    layer1_to_rows 4
    addl $8, %edx
    subw $4, %cx
    jnz 1b
    jmp 7f
4:
    layer1_to_rows 3
    jmp 7f
5:
    layer1_to_rows 2
    jmp 7f
6:
    layer1_to_rows 1
7:
    movw %ss, %ax
    movw %ax, %ds
    popw %es
    popw %bp
    popw %di
    popw %si
    popw %bx
    retl
    end_function plasma_add_layer1_rows

// plasma_copy_rows(rows, count): for each of the `count` rows (a Layer2Row:
// start, from), the row at `from` copied to the row at `start`, as words.
// DS and ES are on the frame.
    function plasma_copy_rows, 4
    pushw %es
    pushw %si
    pushw %di
    pushw %bx
    movw %ax, %bx
    movw %fs, %ax
    movw %ax, %ds
    movw %ax, %es
    testw %dx, %dx
    jz 2f
1:
    movw %ss:(%bx), %di
    movw %ss:2(%bx), %si
    movw $width / 4, %cx
    rep movsl (%si), %es:(%di)
    addw $4, %bx
    decw %dx
    jnz 1b
2:
    movw %ss, %ax
    movw %ax, %ds
    popw %bx
    popw %di
    popw %si
    popw %es
    retl
    end_function plasma_copy_rows
