// text_draw_stamp_cells for the DOS build: the twin of text_stamps.cpp (the
// host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ loop's loads and stores a 67h prefix and
// 32-bit displacements, and keeps the stamp's fields in memory: about 25
// bytes of code a piece, which a 386 fetches over the bus that the data
// uses. Here DS is the frame for the routine's length, so the stores carry
// no prefix (a 486 pays a clock for each), and the pieces are read through
// BP (SS, the program's own segment) with 8-bit displacements: 10 bytes a
// piece. The cells and the stamps are read with an SS prefix, once a cell.
//
// Arguments on the stack as the compiled code passes them (32-bit slots
// above the 32-bit return address). EBX, ESI, EDI, EBP and the segment
// registers are kept (only the low halves are written).
    .code16

    .set pieces_per_group, 8    // text_stamps.h
    .set word_piece_size, 8     // sizeof(WordPiece): offset, pixels
    .set byte_piece_size, 3     // sizeof(BytePiece): offset, pixel
    .set cell_size, 4           // sizeof(PageCell): origin, glyph
    .set cell_origin, 0
    .set cell_glyph, 2
    .set stamp_size_shift, 3    // sizeof(GlyphStamp) is 8
    .set stamp_first_word, 0
    .set stamp_word_groups, 2
    .set stamp_first_byte, 4
    .set stamp_byte_count, 6

// BX = the stamp of the glyph of the cell at SS:SI, BP = SP.
    .macro find_stamp
    movzbw %ss:cell_glyph(%si), %bx
    shlw $stamp_size_shift, %bx
    movw %sp, %bp
    addw arg_stamps(%bp), %bx
    .endm

// text_draw_stamp_cells(cells, count, stamps, words, bytes): each cell in
// order, the pieces of its glyph's stamp at frame offset origin + offset.
    .section .text.text_draw_stamp_cells,"ax",@progbits
    .globl text_draw_stamp_cells
    .type text_draw_stamp_cells, @function
text_draw_stamp_cells:
    pushw %bp
    pushw %si
    pushw %di
    pushw %bx
    pushw %ds
    movw %sp, %bp
    // SP is back here between cells' pieces, so BP = SP finds the arguments
    // again.
    .set arg_cells, 14
    .set arg_count, 18
    .set arg_stamps, 22
    .set arg_words, 26
    .set arg_bytes, 30
    movw arg_cells(%bp), %si
    movw arg_count(%bp), %dx
    movw %fs, %ax
    movw %ax, %ds
    testw %dx, %dx
    jz .Ldone
.Lnext_cell:
    movw %ss:cell_origin(%si), %di
    find_stamp
    movw %ss:stamp_word_groups(%bx), %cx
    jcxz .Lbytes
    movw arg_words(%bp), %ax
    movw %ss:stamp_first_word(%bx), %bp
    shlw $3, %bp
    addw %ax, %bp
    pushw %bx                   // the stamp, for its bytes
.Lgroup:
    .set i, 0
    .rept pieces_per_group
    movw (word_piece_size * i)(%bp), %bx
    movl (word_piece_size * i + 4)(%bp), %eax
    movl %eax, (%bx,%di)
    .set i, i + 1
    .endr
    addw $(word_piece_size * pieces_per_group), %bp
    decw %cx
    jnz .Lgroup
    popw %bx
    movw %sp, %bp
.Lbytes:
    movw %ss:stamp_byte_count(%bx), %cx
    jcxz .Lcell_done
    movw arg_bytes(%bp), %ax
    movw %ss:stamp_first_byte(%bx), %bp
    movw %bp, %bx
    addw %bp, %bp
    addw %bx, %bp
    addw %ax, %bp
.Lbyte:
    movw 0(%bp), %bx
    movb 2(%bp), %al
    movb %al, (%bx,%di)
    addw $byte_piece_size, %bp
    decw %cx
    jnz .Lbyte
.Lcell_done:
    addw $cell_size, %si
    decw %dx
    jnz .Lnext_cell
.Ldone:
    popw %ds
    popw %bx
    popw %di
    popw %si
    popw %bp
    retl
    .size text_draw_stamp_cells, . - text_draw_stamp_cells
