// The entry of a DOS program. DOS has loaded the image at the segment in CS
// (the header's CS is 0), left DS = ES = the PSP and SS:SP at the end of the
// frame buffer. The start-up code first makes sure that the whole image is
// in memory (see below), then moves the asset block from its stored place
// (right after the initialised data) up to its run place (after the stack),
// makes the program's own segment CS = DS = ES = SS with its own stack, points
// GS at the asset block and FS at the frame buffer, clears the zero-filled
// data and the frame buffer (the loader clears nothing), and calls
// intro_entry().
#include "assembly_prelude.inc"
#include "machine_numbers.h"

    .code16

    .section .data
    .balign 2
    .globl dos_program_segment
    .globl dos_asset_segment
    .globl dos_frame_segment
dos_program_segment:    .word 0
dos_asset_segment:      .word 0
dos_frame_segment:      .word 0

    .section .text.dos_start,"ax",@progbits
    .globl dos_start
    .type dos_start,@function
dos_start:
    // DOS loads a file shorter than its header says without complaint, and
    // the memory beyond holds whatever was there: code, the asset marker and
    // the block could all be leftovers. The image therefore ends with a copy
    // of dos_image_end_mark (written there by tools/mzimage); only when the
    // two agree is anything beyond the start-up's own bytes trusted. (The
    // block's copy below writes over the end's place, so a later, shorter
    // load at the same segment does not find this run's mark there.)
    movw %cs, %ax
    addw $dos_image_end_paragraph, %ax
    movw %ax, %es
    movl %cs:dos_image_end_mark, %eax
    cmpl %es:0, %eax
    jne dos_image_short

    // The block's two places overlap and the run place is the higher one, so
    // the copy goes backwards, from the last byte, one segment each.
    movw %cs, %ax
    addw $dos_asset_stored_paragraph, %ax
    movw %ax, %ds
    movw %cs, %ax
    addw $dos_asset_paragraph, %ax
    movw %ax, %es
    movw $(INTRO_ASSET_BLOCK_SIZE - 1), %si
    movw %si, %di
    movw $INTRO_ASSET_BLOCK_SIZE, %cx
    std
    rep movsb

    cli
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl $dos_stack_top, %esp  // upper half zero: the compiled code addresses through ESP
    sti
    cld

    // Zero-filled data: bss and the keyboard entry's stack (over the block's
    // stored place, so only after the copy).
    movw $dos_bss_start, %di
    movw $dos_bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb

    movw %cs, %ax
    movw %ax, dos_program_segment
    movw %ax, dos_keyboard_stack_segment
    addw $dos_asset_paragraph, %ax
    movw %ax, dos_asset_segment
    movw %ax, %gs
    movw %cs, %ax
    addw $dos_frame_paragraph, %ax
    movw %ax, dos_frame_segment
    movw %ax, %fs

    // The frame buffer, a double word at a time from FS:0.
    movw %ax, %es
    xorw %di, %di
    movw $(INTRO_FRAME_SIZE / 4), %cx
    xorl %eax, %eax
    rep stosl
    movw %ds, %ax
    movw %ax, %es

    calll intro_entry  // intro_entry() ends the process itself
1:  hlt
    jmp 1b

    // A short image: the program's loading message, from the start-up's own
    // bytes, on the page on view, and return code 1; nothing else touched.
dos_image_short:
    movb $0x0F, %ah  // BIOS: the video mode, and in BH the active page
    int $0x10
    movb $1, %bl     // the colour of the program's own message
    movw $dos_short_image_message, %si
2:  movb %cs:(%si), %al
    testb %al, %al
    jz 3f
    movb $0x0E, %ah  // BIOS teletype
    int $0x10
    incw %si
    jmp 2b
3:  movw $0x4C01, %ax  // DOS: end with return code 1
    int $0x21
    jmp 3b

    .globl dos_image_end_mark
dos_image_end_mark:
    .ascii "END!"
    // The same text as the runtime's error_message (a test holds them equal).
    .globl dos_short_image_message
dos_short_image_message:
    .asciz "ERROR! WHILE LOADING FONT....\r"
    .size dos_start, . - dos_start
