// text_draw_stamp_parts for the DOS build: the twin of text_stamps.cpp (the
// host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ loop's loads and stores a 67h prefix and
// 32-bit displacements, and keeps the part's fields in memory: about 25
// bytes of code a piece, which a 386 fetches over the bus that the data
// uses. Here DS is the frame for the routine's length, so the stores carry
// no prefix (a 486 pays a clock for each), and the pieces are read through
// BP (SS, the program's own segment) with 8-bit displacements: 10 bytes a
// piece. The parts are read through SI with an SS prefix, once a part.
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
    pushw %ds
    movw %sp, %bp
    // SP stays here, so BP = SP finds the arguments again.
    .set arg_parts, 14
    .set arg_count, 18
    .set arg_words, 22
    .set arg_bytes, 26
    movw arg_parts(%bp), %si
    movw arg_count(%bp), %dx
    movw %fs, %ax
    movw %ax, %ds
    testw %dx, %dx
    jz .Ldone
.Lnext_part:
    movw %ss:part_origin(%si), %di
    movw %ss:part_word_groups(%si), %cx
    jcxz .Lbytes
    movw %sp, %bp
    movw arg_words(%bp), %bx
    movw %ss:part_first_word(%si), %bp
    shlw $3, %bp
    addw %bx, %bp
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
.Lbytes:
    movw %ss:part_byte_count(%si), %cx
    jcxz .Lpart_done
    movw %sp, %bp
    movw arg_bytes(%bp), %bx
    movw %ss:part_first_byte(%si), %bp
    movw %bp, %ax
    addw %bp, %bp
    addw %ax, %bp
    addw %bx, %bp
.Lbyte:
    movw 0(%bp), %bx
    movb 2(%bp), %al
    movb %al, (%bx,%di)
    addw $byte_piece_size, %bp
    decw %cx
    jnz .Lbyte
.Lpart_done:
    addw $part_size, %si
    decw %dx
    jnz .Lnext_part
.Ldone:
    popw %ds
    popw %bx
    popw %di
    popw %si
    popw %bp
    retl
    .size text_draw_stamp_parts, . - text_draw_stamp_parts
