// The glyph stamps for the DOS build: the twin of portable/text_stamps.cpp
// (the host's and the page's), held to it by a test on the emulated PC.
//
// Each stamp is kept as a routine of its own, written at start-up into
// text_stamp_code: one store a piece, its offset the store's displacement
// from DI (the cell's origin) and its pixels in the instruction or, for the
// commonest pieces, in a register, then a jump back to the loop over the
// cells, which goes on with the next cell. A list of pieces read by a
// loop costs a 386 two loads a piece besides the store; here a piece is the
// store alone, 5 bytes of code (9 with its pixels in it), and with DS on the
// frame the stores carry no segment prefix.
//
// While the stamps run: DS = the frame, DI = the cell's origin and
//   EAX = 0000FFFFh  pixels 255, 255, 0, 0: a glyph's stroke of two pixels
//                    and its shadow (AL = 255 for a single glyph pixel)
//   ECX = 00FFFFFFh  255, 255, 255, 0
//   EDX = FFFFFFFFh  255, 255, 255, 255
//   BH = 0           a single shadow pixel (BX is twice a glyph index)
// Any other pixels are written as immediates.
#include "assembly_prelude.inc"
#include "machine_numbers.h"
#include "text_stamps_layout.h"

    .set glyph_count, INTRO_GLYPH_COUNT
    .set code_capacity, 12288     // bytes for all the stamps' routines
    .set cell_shift, 2            // PAGE_CELL_SIZE = 1 << cell_shift
    .if (1 << cell_shift) != PAGE_CELL_SIZE
    .error "dos/text_stamps.S steps through the cells by a shift: set cell_shift for PAGE_CELL_SIZE"
    .endif
    .if glyph_count > 128
    .error "dos/text_stamps.S keeps BH 0 by doubling a glyph index below 128: INTRO_GLYPH_COUNT is larger"
    .endif

    .set word_in_eax, 0x0000FFFF
    .set word_in_ecx, 0x00FFFFFF
    .set word_in_edx, 0xFFFFFFFF
    // ModR/M bytes of [DI + disp16] with each register, and of the
    // immediate forms (C7 /0, C6 /0).
    .set modrm_eax, 0x85
    .set modrm_ecx, 0x8D
    .set modrm_edx, 0x95
    .set modrm_al, 0x85
    .set modrm_bh, 0xBD
    .set modrm_immediate, 0x85
    .set opcode_jmp, 0xE9         // JMP rel16
    .set jump_size, 3

    variables text_stamps
// The routines; the first, a jump alone, is every empty stamp's.
    .globl text_stamp_code
    .type text_stamp_code, @function
text_stamp_code:
    .space code_capacity
    .size text_stamp_code, . - text_stamp_code
code_limit:
    .p2align 1
stamp_routines:                   // each glyph's routine
    .space 2 * glyph_count
code_end:                         // where the next instruction goes
    .space 2
stamp_start:                      // the routine of the stamp being made
    .space 2
stamp_fits:                       // 0 once a piece of it was refused
    .space 2

    function text_stamps_clear
    pushw %di
    movw $text_stamp_code, %di
    callw write_jump
    movw %di, code_end
    movw %di, stamp_start
    movw $1, stamp_fits
    movw $stamp_routines, %di
    movw $text_stamp_code, %ax
    movw $glyph_count, %cx
    cld
    rep stosw
    popw %di
    retl
    end_function text_stamps_clear

// text_stamp_add_word(offset, pixels): a 32-bit store, from a register or
// of an immediate. The offset comes in AX, the pixels in EDX.
    function text_stamp_add_word
    pushw %di
    cmpw $0, stamp_fits
    je .Lword_refused
    movw code_end, %di
    movb $modrm_eax, %cl
    cmpl $word_in_eax, %edx
    je .Lword_register
    movb $modrm_ecx, %cl
    cmpl $word_in_ecx, %edx
    je .Lword_register
    movb $modrm_edx, %cl
    cmpl $word_in_edx, %edx
    je .Lword_register
    // 66 C7 modrm disp16 imm32, and room for the stamp's jump after it.
    cmpw $(code_limit - 9 - jump_size), %di
    ja .Lword_full
    movw $0xC766, (%di)
    movb $modrm_immediate, 2(%di)
    movw %ax, 3(%di)
    movl %edx, 5(%di)
    addw $9, %di
    jmp .Lword_stored
.Lword_register:
    // 66 89 modrm disp16
    cmpw $(code_limit - 5 - jump_size), %di
    ja .Lword_full
    movw $0x8966, (%di)
    movb %cl, 2(%di)
    movw %ax, 3(%di)
    addw $5, %di
.Lword_stored:
    movw %di, code_end
    movl $1, %eax
    popw %di
    retl
.Lword_full:
    movw $0, stamp_fits
.Lword_refused:
    xorl %eax, %eax
    popw %di
    retl
    end_function text_stamp_add_word

// text_stamp_add_byte(offset, pixel): an 8-bit store, from a register or of
// an immediate. The offset comes in AX, the pixel in DL.
    function text_stamp_add_byte
    pushw %di
    cmpw $0, stamp_fits
    je .Lbyte_refused
    movw code_end, %di
    movb $modrm_al, %cl
    cmpb $0xFF, %dl
    je .Lbyte_register
    movb $modrm_bh, %cl
    testb %dl, %dl
    jz .Lbyte_register
    // C6 modrm disp16 imm8
    cmpw $(code_limit - 5 - jump_size), %di
    ja .Lbyte_full
    movw $(modrm_immediate * 256 + 0xC6), (%di)
    movw %ax, 2(%di)
    movb %dl, 4(%di)
    addw $5, %di
    jmp .Lbyte_stored
.Lbyte_register:
    // 88 modrm disp16
    cmpw $(code_limit - 4 - jump_size), %di
    ja .Lbyte_full
    movb $0x88, (%di)
    movb %cl, 1(%di)
    movw %ax, 2(%di)
    addw $4, %di
.Lbyte_stored:
    movw %di, code_end
    movl $1, %eax
    popw %di
    retl
.Lbyte_full:
    movw $0, stamp_fits
.Lbyte_refused:
    xorl %eax, %eax
    popw %di
    retl
    end_function text_stamp_add_byte

// text_stamp_finish(glyph): the stamp's jump, or its room back. The glyph
// comes in AL.
    function text_stamp_finish
    pushw %bx
    pushw %di
    movzbw %al, %bx
    addw %bx, %bx
    movw stamp_start, %cx
    movw code_end, %di
    cmpw $0, stamp_fits
    je .Lfinish_drop
    cmpw %cx, %di
    je .Lfinish_empty_kept
    // Each piece kept room for this.
    callw write_jump
    movw %cx, stamp_routines(%bx)
    movl $1, %eax
    jmp .Lfinish_next
.Lfinish_drop:
    xorl %eax, %eax
    movw %cx, %di
    jmp .Lfinish_empty
.Lfinish_empty_kept:
    movl $1, %eax
.Lfinish_empty:
    movw $text_stamp_code, stamp_routines(%bx)
.Lfinish_next:
    movw %di, code_end
    movw %di, stamp_start
    movw $1, stamp_fits
    popw %di
    popw %bx
    retl
    end_function text_stamp_finish

// write_jump: at DI, the jump from the end of a stamp to the next cell;
// DI after it. AX is lost.
    helper write_jump, text_stamps_clear
    movb $opcode_jmp, (%di)
    movw $after_stamp, %ax
    subw %di, %ax
    subw $jump_size, %ax
    movw %ax, 1(%di)
    addw $jump_size, %di
    retw

// text_draw_stamp_cells(cells, count): each cell in order, a jump to its
// glyph's routine with DI on the cell; the routine jumps back to
// after_stamp.
//   SI  the cell, in SS (cells comes in AX)
//   BP  the end of the cells (count comes in DX)
//   BX  twice the cell's glyph; the stamps' own registers are above
    function text_draw_stamp_cells
    pushl %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    pushw %ds
    movw %ax, %si
    movw %dx, %cx
    shlw $cell_shift, %cx         // * PAGE_CELL_SIZE
    jz .Ldone
    movw %si, %bp
    addw %cx, %bp                 // the end of the cells
    movw %fs, %ax
    movw %ax, %ds
    movl $word_in_eax, %eax
    movl $word_in_ecx, %ecx
    movl $word_in_edx, %edx
    xorw %bx, %bx
    jmp .Lcell
after_stamp:
    addw $PAGE_CELL_SIZE, %si
    cmpw %bp, %si
    je .Ldone
.Lcell:
    movw %ss:PAGE_CELL_ORIGIN(%si), %di
    movb %ss:PAGE_CELL_GLYPH(%si), %bl
    addw %bx, %bx                 // BH stays 0: a glyph index is below 128
    jmpw *%ss:stamp_routines(%bx)
.Ldone:
    popw %ds
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    retl
    end_function text_draw_stamp_cells
