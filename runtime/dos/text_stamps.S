// text_draw_stamp_parts for the DOS build: the twin of text_stamps.cpp (the
// host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ loop's loads and stores a 67h prefix and
// 32-bit displacements, and keeps the part's fields in memory: about 25
// bytes of code a piece, which a 386 fetches over the bus that the data
// uses. Here the lists are read with DS (the program's own segment) and
// 8-bit displacements, the frame written through FS: 10 bytes a piece.
//
// Arguments on the stack as the compiled code passes them (32-bit slots
// above the 32-bit return address). EBX, ESI, EDI, EBP and the segment
// registers are kept (only the low halves are written).
    .code16

    .set pieces_per_group, 8    // text_stamps.h
    .set word_piece_size, 8     // sizeof(WordPiece): offset, pixels
    .set byte_piece_size, 3     // sizeof(BytePiece): offset, pixel
    .set part_size, 10          // sizeof(StampPart)
    .set part_origin, 0
    .set part_first_word, 2
    .set part_word_groups, 4
    .set part_first_byte, 6
    .set part_byte_count, 8

// text_draw_stamp_parts(parts, count, words, bytes): each part in order, its
// pieces at frame offset origin + offset.
    .section .text.text_draw_stamp_parts,"ax",@progbits
    .globl text_draw_stamp_parts
    .type text_draw_stamp_parts, @function
text_draw_stamp_parts:
    pushw %bp
    pushw %si
    pushw %di
    pushw %bx
    movw %sp, %bp
    // 12(%bp): parts, moved on a part at a time; 16: count; 20: words; 24: bytes
    movw 16(%bp), %dx
    testw %dx, %dx
    jz .Ldone
.Lnext_part:
    movw 12(%bp), %bx
    movw part_origin(%bx), %di
    movw part_first_word(%bx), %si
    shlw $3, %si
    addw 20(%bp), %si
    movw part_word_groups(%bx), %cx
    jcxz .Lbytes
.Lgroup:
    .set i, 0
    .rept pieces_per_group
    movw (word_piece_size * i)(%si), %bx
    movl (word_piece_size * i + 4)(%si), %eax
    movl %eax, %fs:(%bx,%di)
    .set i, i + 1
    .endr
    addw $(word_piece_size * pieces_per_group), %si
    decw %cx
    jnz .Lgroup
.Lbytes:
    movw 12(%bp), %bx
    movw part_first_byte(%bx), %si
    movw part_byte_count(%bx), %cx
    addw $part_size, 12(%bp)
    jcxz .Lpart_done
    movw %si, %ax
    addw %si, %si
    addw %ax, %si
    addw 24(%bp), %si
.Lbyte:
    movw (%si), %bx
    movb 2(%si), %al
    movb %al, %fs:(%bx,%di)
    addw $byte_piece_size, %si
    decw %cx
    jnz .Lbyte
.Lpart_done:
    decw %dx
    jnz .Lnext_part
.Ldone:
    popw %bx
    popw %di
    popw %si
    popw %bp
    retl
    .size text_draw_stamp_parts, . - text_draw_stamp_parts
