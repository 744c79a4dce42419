// logo_copy_blocks for the DOS build: the twin of logo_blocks.cpp (the
// host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives each of the C++ copy's moves a segment override, a 67h
// prefix and a 32-bit displacement: about nine bytes of code a move, which
// a 386 fetches over the bus that the data uses, and prefixes that a 486
// pays a clock each for. Here DS is the picture for the routine's length (no
// prefix on the loads), the list is read through BP (SS, the program's own
// segment) and a move is at most six bytes.
//
// Arguments on the stack as the compiled code passes them (32-bit slots
// above the 32-bit return address). EBX, ESI, EDI, EBP and the segment
// registers are kept (only the low halves are written).
    .code16

    .set width, 320
    .set block_rows, 50
    .set block_size, 6          // sizeof(LogoBlock)

// Block row r (1..50) of a block: from DS:SI + (r - 1) * 320 to
// FS:DI + (r - 1) * 320 + r / 2, in units of \register.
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
    .section .text.logo_copy_blocks,"ax",@progbits
    .globl logo_copy_blocks
    .type logo_copy_blocks, @function
logo_copy_blocks:
    pushw %bp
    pushw %si
    pushw %di
    pushw %ds
    movw %sp, %bp
    movw 16(%bp), %cx           // count
    movw 20(%bp), %dx           // top_offset
    movw 12(%bp), %bp           // blocks, in SS
    movw %gs, %ax
    movw %ax, %ds
    testw %cx, %cx
    jz .Ldone
.Lnext_block:
    movw 0(%bp), %si            // source
    movw 2(%bp), %di            // destination
    addw %dx, %di
    movw 4(%bp), %ax            // width
    addw $block_size, %bp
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
    .size logo_copy_blocks, . - logo_copy_blocks
