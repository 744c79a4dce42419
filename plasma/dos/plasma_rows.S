// The plasma's row loops for the DOS build, in 16-bit addressing.
//
// clang -m16 addresses memory with 32-bit registers, so each of its lookups
// carries a 67h prefix that a 486 pays a clock for; these loops are the same
// as their C++ twins in portable/plasma_rows.cpp (plasma_rows.h says what
// each does), with the column terms as displacements. Arguments come in EAX,
// EDX, ECX (regparm(3)); near pointers are offsets in DS (= SS, the program
// segment), frame pointers offsets in FS. EBX, ESI, EDI, EBP and the segment
// registers are kept (only the low halves are written); DF is clear. A loop
// that sets DS to the frame reaches the program's data through BP, which
// addresses SS.
    .code16

    .set width, 320
    .set entry_mask, 2047
    .set layer2_row_entries, 8

// x (x - 1) / 2 as a 16-bit value, as the C++ computes it.
    .macro pair_term out, x
    .set \out, ((\x) * ((\x) - 1) / 2) & 0xFFFF
    .endm

// plasma_fill_layer2_row(row: frame offset, values, carry): row[x] =
// values[16 x + pair_term(x) / 2 mod 2048 + (x & 2 ? carry : 0)], two pixels
// a store. DS is on the frame and BP on the values (SS, the program
// segment), so no instruction needs a segment prefix; a carry of 1 takes a
// copy of the loop whose columns 2 and 3 of each four read one entry on.
// Both bases are 128 bytes on, so that more displacements fit in a byte.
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

    .section .text.plasma_fill_layer2_row,"ax",@progbits
    .globl plasma_fill_layer2_row
    .type plasma_fill_layer2_row, @function
plasma_fill_layer2_row:
    pushw %ds
    pushw %di
    pushw %bp
    leaw 128(%eax), %di
    leaw 128(%edx), %bp
    movw %fs, %ax
    movw %ax, %ds
    testw %cx, %cx
    jnz 1f
    layer2_row 0
    jmp 2f
1:
    layer2_row 1
2:
    popw %bp
    popw %di
    popw %ds
    retl
    .size plasma_fill_layer2_row, . - plasma_fill_layer2_row

// plasma_fill_layer1_row(values, row): row[x] = values[pair_term(x) mod 2048].
    .section .text.plasma_fill_layer1_row,"ax",@progbits
    .globl plasma_fill_layer1_row
    .type plasma_fill_layer1_row, @function
plasma_fill_layer1_row:
    pushw %si
    pushw %di
    movw %ax, %si
    movw %dx, %di
    .set x, 0
    .rept width / 2
    pair_term p0, x
    pair_term p1, x + 1
    movb (p0 & entry_mask)(%si), %al
    movb (p1 & entry_mask)(%si), %ah
    movw %ax, x(%di)
    .set x, x + 2
    .endr
    popw %di
    popw %si
    retl
    .size plasma_fill_layer1_row, . - plasma_fill_layer1_row

// plasma_add_layer1_row(row: frame offset, values): the row's 32-bit words
// plus the values' words. DS is on the frame and BP on the values (SS), so
// no instruction needs a segment prefix; both bases 128 bytes on.
    .section .text.plasma_add_layer1_row,"ax",@progbits
    .globl plasma_add_layer1_row
    .type plasma_add_layer1_row, @function
plasma_add_layer1_row:
    pushw %ds
    pushw %di
    pushw %bp
    leaw 128(%eax), %di
    leaw 128(%edx), %bp
    movw %fs, %ax
    movw %ax, %ds
    .set x, 0
    .rept width / 4
    movl x - 128(%bp), %eax
    addl %eax, x - 128(%di)
    .set x, x + 4
    .endr
    popw %bp
    popw %di
    popw %ds
    retl
    .size plasma_add_layer1_row, . - plasma_add_layer1_row

// plasma_copy_row(destination, source: frame offsets): one row, as words.
    .section .text.plasma_copy_row,"ax",@progbits
    .globl plasma_copy_row
    .type plasma_copy_row, @function
plasma_copy_row:
    pushw %es
    pushw %si
    pushw %di
    movw %fs, %cx
    movw %cx, %es
    movw %ax, %di
    movw %dx, %si
    movw $width / 4, %cx
    rep movsl %fs:(%si), %es:(%di)
    popw %di
    popw %si
    popw %es
    retl
    .size plasma_copy_row, . - plasma_copy_row
