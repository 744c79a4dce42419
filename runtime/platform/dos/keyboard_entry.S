// dos_keyboard_entry: the IRQ 1 handler that interrupt vector 9 points at.
//
// The interrupted code may be anything (DOS, the BIOS, a TSR) with any DS and
// any stack, so the entry reaches its variables through CS (CS is the program
// segment) and runs on a stack of its own: only the CPU's own 6-byte interrupt
// frame lands on the interrupted stack. It preserves every register it touches,
// clears the direction flag for the compiled code, calls keyboard_interrupt()
// (which sends the end of interrupt last, with interrupts disabled, so the entry
// is never re-entered) and returns with a real-mode iret.
#include "assembly_prelude.inc"

    .section .data
    .balign 4
dos_interrupted_stack:          // SS:ESP of the interrupted code, as lss reads it
    .long 0
    .word 0
dos_keyboard_stack:             // SS:ESP of the entry's own stack
    .long dos_keyboard_stack_top
    .globl dos_keyboard_stack_segment
dos_keyboard_stack_segment:     // the program segment, set at start-up
    .word 0

    .section .bss
    .balign 16
dos_keyboard_stack_bottom:
    .skip 2048
dos_keyboard_stack_top:

    function dos_keyboard_entry
    movl %esp, %cs:dos_interrupted_stack
    movw %ss, %cs:dos_interrupted_stack+4
    lssl %cs:dos_keyboard_stack, %esp
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %ss, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    calll keyboard_interrupt
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    lssl %cs:dos_interrupted_stack, %esp
    iretw
    end_function dos_keyboard_entry
