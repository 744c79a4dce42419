// logo_copy_blocks for the DOS build: the twin of portable/logo_blocks.cpp
// (the host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ copy's moves a segment override, a 67h
// prefix and a 32-bit displacement: about nine bytes of code a move, which
// a 386 fetches over the bus that the data uses, and prefixes that a 486
// pays a clock each for. Here DS is the picture for the routine's length (no
// prefix on the loads), the list is read through BP (SS, the program's own
// segment) and a move is at most six bytes.
#include "assembly_prelude.inc"
#include "logo_blocks_layout.h"
#include "machine_numbers.h"

    .set width, INTRO_FRAME_WIDTH
    .set block_rows, INTRO_BANNER_HEIGHT
    .if (block_rows - 1) * width + block_rows / 2 + 4 > 0xFFFF
    .error "dos/logo_blocks.S reaches a block's rows by 16-bit displacements: they no longer fit"
    .endif

// Block row r (1..block_rows) of a block: from DS:SI + (r - 1) * width to
// FS:DI + (r - 1) * width + r / 2, in units of \register.
    .macro copy_block_rows register
    .set r, 1
    .rept block_rows
    mov ((r - 1) * width)(%si), \register
    mov \register, %fs:((r - 1) * width + r / 2)(%di)
    .set r, r + 1
    .endr
    .endm

// logo_copy_blocks(blocks, count, top_offset): each block of the list in
// order, its destination top_offset + destination.
//   BP  the next block (blocks comes in AX)
//   CX  the blocks left (count comes in DX)
//   DX  top_offset (comes in CX)
//   SI, DI  the block's source in DS (the picture), its destination in FS
    function logo_copy_blocks
    pushw %bp
    pushw %si
    pushw %di
    pushw %ds
    movw %ax, %bp               // blocks, in SS
    xchgw %cx, %dx
    movw %gs, %ax
    movw %ax, %ds
    testw %cx, %cx
    jz .Ldone
.Lnext_block:
    movw LOGO_BLOCK_SOURCE(%bp), %si
    movw LOGO_BLOCK_DESTINATION(%bp), %di
    addw %dx, %di
    movw LOGO_BLOCK_WIDTH(%bp), %ax
    addw $LOGO_BLOCK_SIZE, %bp
    cmpw $2, %ax
    jb .Lone_column
    je .Ltwo_columns
    copy_block_rows %eax
    decw %cx
    jnz .Lnext_block
    jmp .Ldone
.Ltwo_columns:
    copy_block_rows %ax
    decw %cx
    jnz .Lnext_block
    jmp .Ldone
.Lone_column:
    copy_block_rows %al
    decw %cx
    jnz .Lnext_block
.Ldone:
    popw %ds
    popw %di
    popw %si
    popw %bp
    retl
    end_function logo_copy_blocks
