/* The memory of a DOS program, as the MZ image writer turns it into a file.
 *
 * The program's own segment (CS = DS = ES = SS) starts at offset 0 of the
 * load image: code, constants, initialised data, zero-filled data and the
 * stack, all below 64 KiB. The asset block runs at a paragraph of its own
 * (GS) after the stack, but is stored in the file straight after the
 * initialised data (its load address), so the file carries no zero-filled
 * data; the start-up code moves it up to its run place before it clears the
 * zero-filled data over its stored place. The frame buffer (FS) lies beyond
 * everything, in memory that the loader allocates and the start-up code
 * clears; DOS starts the program with its stack at the frame buffer's end,
 * clear of the block's two places, and the start-up code then switches to
 * the program's own stack.
 * The build runs this file through the C preprocessor, for the sizes. */
#include "machine_numbers.h"

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_start)

DOS_STACK_SIZE = 0x2000;
DOS_ASSET_BLOCK_SIZE = INTRO_ASSET_BLOCK_SIZE;
DOS_FRAME_BUFFER_SIZE = INTRO_FRAME_SIZE;

SECTIONS
{
    . = 0;
    .text : {
        KEEP(*(.text.dos_start))  /* the entry is the first byte of the image */
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    /* The asset marker is here, so it comes before the asset block. */
    .data : { *(.data .data.*) }
    /* Sections the linker always makes; the code is position dependent and
     * static, so they must stay empty. */
    .got : { *(.got .got.plt .igot.plt .iplt .plt) }
    .rel.dyn : { *(.rel.*) }
    ASSERT(SIZEOF(.got) == 0 && SIZEOF(.rel.dyn) == 0, "the DOS code must not need a GOT, PLT or relocations")
    dos_asset_block_stored = ALIGN(16);  /* the block's place in the load image */
    .bss (NOLOAD) : ALIGN(4) {
        dos_bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(4);
        dos_bss_end = .;
    }
    dos_bss_size = dos_bss_end - dos_bss_start;
    .stack (NOLOAD) : ALIGN(16) {
        . += DOS_STACK_SIZE;
        dos_stack_top = .;
    }
    ASSERT(dos_stack_top <= 0xFFF0, "the program segment (code, data, bss, stack) exceeds 64 KiB")

    .asset_block : AT(dos_asset_block_stored) ALIGN(16) {
        dos_asset_block = .;
        KEEP(*(.asset_block))
        dos_asset_block_end = .;
    }
    ASSERT(dos_asset_block_end - dos_asset_block == DOS_ASSET_BLOCK_SIZE, "the asset block must be INTRO_ASSET_BLOCK_SIZE (machine_numbers.h) bytes")
    /* The start-up code copies it backwards, which needs the run place above. */
    ASSERT(dos_asset_block >= dos_asset_block_stored, "the asset block must run above its stored place")

    /* The image's last stored byte ends the block; tools/mzimage writes the
     * start-up's end mark here, after it, and the start-up looks for it. */
    dos_image_end = dos_asset_block_stored + DOS_ASSET_BLOCK_SIZE;
    ASSERT(dos_image_end % 16 == 0, "the image's end must lie at a paragraph")
    dos_image_end_paragraph = dos_image_end >> 4;

    .frame_buffer (NOLOAD) : ALIGN(16) {
        dos_frame_buffer = .;
        . += DOS_FRAME_BUFFER_SIZE;
    }

    /* Paragraph numbers relative to the program segment. */
    dos_asset_paragraph = dos_asset_block >> 4;
    dos_asset_stored_paragraph = dos_asset_block_stored >> 4;
    dos_frame_paragraph = dos_frame_buffer >> 4;
    /* The stack DOS starts the program with (the header's SS:SP). */
    dos_entry_stack_paragraph = dos_frame_paragraph;
    dos_entry_stack_top = DOS_FRAME_BUFFER_SIZE & ~15;

    /* Static constructors and destructors would never run. KEEP: else
     * --gc-sections drops the table (nothing refers to it) before the check,
     * and the object is used unconstructed. */
    .init_array : { KEEP(*(.init_array .init_array.* .ctors .ctors.*)) }
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported on DOS: a global object with a constructor would never be constructed; make its constructor constexpr (constinit), or set it up in the program's init steps")

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.* .dtors .dtors.*)
    }
}
