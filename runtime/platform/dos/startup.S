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

// "END!", the image's last four bytes.
#define DOS_IMAGE_END_MARK 0x21444E45
// The start-up's message: its length, and its last four characters, "...\r".
#define DOS_MESSAGE_LENGTH 30
#define DOS_MESSAGE_TAIL 0x0D2E2E2E

    .section .data
    .balign 2
    .globl dos_program_segment
    .globl dos_asset_segment
    .globl dos_frame_segment
dos_program_segment:    .word 0
dos_asset_segment:      .word 0
dos_frame_segment:      .word 0

    function dos_start
    // DOS loads a file shorter than its header says without complaint, and
    // the memory beyond holds whatever was there (zeros, on a fresh
    // machine). Nothing beyond the bytes an instruction has already proved
    // loaded is trusted, and every check compares with a constant of the
    // code, never with memory against memory (two zeros agree).
    //
    // First: are the start-up's message and the code that prints it, the
    // image's first bytes, all loaded? The image is loaded from its start,
    // so the message's last four bytes being there says so. If not, end
    // with return code 1 at once, saying nothing.
    cmpl $DOS_MESSAGE_TAIL, %cs:dos_short_image_message_end - 4
    je 1f
dos_end_short:
    movw $0x4C01, %ax  // DOS: end with return code 1
    int $0x21

    // Then: is the image's end loaded? It ends with the end mark, which
    // tools/mzimage copies from this instruction's constant. (The block's
    // copy below writes over the end's place, so a later, shorter load at
    // the same segment does not find this run's mark there.)
    .globl dos_message_loaded  // (global, for the tests: a jump to it would not be short)
dos_message_loaded:
1:  movw %cs, %ax
    addw $dos_image_end_paragraph, %ax
    movw %ax, %es
    cmpl $DOS_IMAGE_END_MARK, %es:0
    .globl dos_image_end_mark
    dos_image_end_mark = . - 4
    je dos_image_whole

    // A short image: the program's loading message, from the start-up's own
    // bytes, on the page on view, and return code 1; nothing else touched.
    movb $0x0F, %ah  // BIOS: the video mode, and in BH the active page
    int $0x10
    movb $1, %bl     // the colour of the program's own message
    // SI counts up from minus the message's length, so that it reaches zero
    // after the last character.
    movw $-DOS_MESSAGE_LENGTH, %si
2:  movb %cs:dos_short_image_message_end(%si), %al
    movb $0x0E, %ah  // BIOS teletype
    int $0x10
    incw %si
    jnz 2b
    jmp dos_end_short

    // The same text as the runtime's error_message (a test holds them equal).
    .globl dos_short_image_message
dos_short_image_message:
    .ascii "ERROR! WHILE LOADING FONT....\r"
    .globl dos_short_image_message_end
dos_short_image_message_end:
    .if dos_short_image_message_end - dos_short_image_message != DOS_MESSAGE_LENGTH
    .error "the start-up's message is not DOS_MESSAGE_LENGTH characters"
    .endif

dos_image_whole:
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
    movw $dos_bss_size, %cx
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
    pushw %ds
    popw %es

    calll intro_entry  // intro_entry() ends the process itself
1:  hlt
    jmp 1b

    end_function dos_start
