// particles_visit for the DOS build: the twin of portable/particle_visit.cpp
// (the host's and the page's), held to it by a test on the emulated PC.
//
// clang -m16 gives the C++ visit's loads and stores 67h prefixes and keeps
// a burst's draws in a chain of table lookups, index steps and wraps: about
// 320 clocks a spark on a 386, 20 sparks a burst, and in the worst frames
// six rockets burst at once. Here a burst's hundred draws run down a
// straight buffer instead: the generator's 17 words go in, in the order the
// head reads them, each draw reads the word 17 back and the word at the
// tap's fixed distance and appends the head's new word, and the last 17 go
// back to the table (about 110 clocks a spark). The visit itself reads the
// particles through BP (SS, the program's own segment) with DS on the frame,
// so that neither needs a prefix: about 75 clocks a particle against 86.
//
// The system comes in EAX and the generator in EDX, as every twin is called
// (platform_twins.h).
#include "assembly_prelude.inc"
#include "machine_numbers.h"
#include "particle_visit_layout.h"

    .set width, INTRO_FRAME_WIDTH
    .set height, INTRO_FRAME_HEIGHT
    .set particle_size, PARTICLE_SIZE
    .set p_x, PARTICLE_X
    .set p_y, PARTICLE_Y
    .set p_vx, PARTICLE_VX
    .set p_vy, PARTICLE_VY
    .set p_life, PARTICLE_LIFE
    .set p_colour, PARTICLE_COLOUR
    .set system_count, PARTICLE_SYSTEM_COUNT
    .set system_plotted, PARTICLE_SYSTEM_PLOTTED
    .set system_plotted_count, PARTICLE_SYSTEM_PLOTTED_COUNT
    .set generator_words, RANDOM_GENERATOR_WORDS
    .set generator_head, RANDOM_GENERATOR_HEAD
    .set generator_tap, RANDOM_GENERATOR_TAP
    .set gravity, PARTICLE_VISIT_GRAVITY
    .set frames_mask, PARTICLE_FRAMES_MASK
    .set spark_flag_high, PARTICLE_SPARK_FLAG >> 8  // the spark flag in the high byte of life
    .set burst_limit, PARTICLE_VISIT_BURST_LIMIT
    .set sparks_per_burst, PARTICLE_VISIT_SPARKS_PER_BURST
    .set draws_per_spark, PARTICLE_VISIT_DRAWS_PER_SPARK
    .set draws_per_burst, sparks_per_burst * draws_per_spark
    .set spark_life, PARTICLE_VISIT_SPARK_LIFE
    .if particle_size != 20 || draws_per_spark != 5 || PARTICLE_SYSTEM_PARTICLES != 0 || RANDOM_GENERATOR_TABLE != 0
    .error "dos/particle_visit.S finds the last particle as count * 5 * 4 and draws five words a spark from the tables' starts: rewrite those steps"
    .endif
    .if PARTICLE_SPARK_FLAG & 0xFF
    .error "dos/particle_visit.S tests the spark flag in the high byte of life"
    .endif
    // The generator's index after draws_per_burst steps down: index + this
    // modulo 17.
    .set burst_index_step, generator_words - draws_per_burst % generator_words

// The buffer of a burst's draws: the 17 words of the table as the head
// reads them, then the head's new word of each draw.
    variables particle_draws
    .p2align 2
draw_buffer:
    .zero 2 * (generator_words + draws_per_burst)

// step_down[2 i] = 2 (i - 1 modulo 17): an index of the table times 2,
// stepped down once.
    constants particle_step_down
    .p2align 1
step_down:
    .short 2 * (generator_words - 1)
    .set i, 1
    .rept generator_words - 1
    .short 2 * (i - 1)
    .set i, i + 1
    .endr

// row_offsets[r] = 320 r, for the rows of the frame.
    constants particle_row_offsets
    .p2align 1
row_offsets:
    .set r, 0
    .rept height
    .short r * width
    .set r, r + 1
    .endr

// One draw, the buffer's n-th, with SI = &draw_buffer[n - \at / 2] and
// BX = SI + the tap's distance: the sum in AX; BP is written.
    .macro draw at
    movw \at(%si), %bp
    movw \at(%bx), %ax
    addw %bp, %ax
    xorw %ax, %bp
    movw %bp, \at + 2 * generator_words(%si)
    .endm

// The generator's index \field (at SI) stepped down draws_per_burst times;
// the new index also in AL.
    .macro step_past_burst field
    movb \field(%si), %al
    addb $burst_index_step, %al
    cmpb $generator_words, %al
    jb 1f
    subb $generator_words, %al
1:
    movb %al, \field(%si)
    .endm

    function particles_visit
    pushl %ebp
    pushl %edi
    pushl %esi
    pushl %ebx
    pushw %es
    pushw %ds
    pushw %dx                   // the generator, at 0(%esp) in the visit loop
    movw %ax, %si               // the system, for the routine's length
    movw %ss, %ax
    movw %ax, %es               // the plotted offsets go through ES:DI
    leaw system_plotted(%si), %di
    movw system_count(%si), %dx // the budget
    movw %si, %bp               // the first particle
    xorl %ebx, %ebx             // only BX is written below: EBX = BX
    movw %fs, %ax
    movw %ax, %ds
    testw %dx, %dx
    jz .Ldone

// One visit, of the particle at SS:BP, with DS the frame, ES:DI the next
// plotted offset, DX the visits left; four in a row, so that three of four
// go on to the next without a jump.
    .macro visit last
    movl p_vx(%bp), %eax
    addl %eax, p_x(%bp)
    movl p_vy(%bp), %eax
    addl %eax, p_y(%bp)
    addl $gravity, %eax
    movl %eax, p_vy(%bp)
    movw p_life(%bp), %ax
    testw $frames_mask, %ax
    jz .Lremove
    decw %ax
    movw %ax, p_life(%bp)
    movw p_y + 2(%bp), %bx      // the row: y's high half, unsigned below 200
    cmpw $height, %bx
    jae .Lnext\@
    movw p_x + 2(%bp), %ax      // the column
    cmpw $width, %ax
    jae .Lnext\@
    movw %ss:row_offsets(,%ebx,2), %bx
    addw %ax, %bx
    movb p_colour(%bp), %al
    movb %al, (%bx)
    movw %bx, %es:(%di)
    addw $2, %di
.Lnext\@:
    addw $particle_size, %bp
    decw %dx
    .if \last
    jnz .Lvisit
    .else
    jz .Ldone
    .endif
    .endm

.Lvisit:
    visit 0
    visit 0
    visit 0
    visit 1

.Ldone:
    movw %ss, %ax
    movw %ax, %ds
    movw %di, %ax
    subw %si, %ax
    subw $system_plotted, %ax
    shrw $1, %ax
    movw %ax, system_plotted_count(%si)
    popw %dx
    popw %ds
    popw %es
    popl %ebx
    popl %esi
    popl %edi
    popl %ebp
    retl

// The particle at BP has no frames left (AX = its life). DS is the program
// for the removal's length.
.Lremove:
    pushw %dx
    movw %ss, %bx
    movw %bx, %ds
    movw system_count(%si), %bx
    decw %bx
    movw %bx, system_count(%si)
    leaw (%ebx,%ebx,4), %bx
    shlw $2, %bx
    addw %si, %bx               // the last record (count * 20 on), where sparks go
    movl p_x(%bp), %ecx
    movl p_y(%bp), %edx
    cmpw %bx, %bp
    je 1f
    pushw %ax
    .set at, 0
    .rept particle_size / 4
    movl at(%bx), %eax
    movl %eax, at(%bp)
    .set at, at + 4
    .endr
    popw %ax
1:
    testb $spark_flag_high, %ah
    jnz .Lremoved
    cmpw $burst_limit, system_count(%si)
    jae .Lremoved

// A burst at (ECX, EDX): sparks from DS:BX on.
    addw $sparks_per_burst, system_count(%si)
    pushw %bp
    pushw %di
    pushw %si
    movw 8(%esp), %si           // the generator
    movzwl %bx, %edi
    orl $(0x10000 - sparks_per_burst) << 16, %edi  // EDI's high half counts the sparks up to 10000h
    movzbw generator_head(%si), %bx
    addw %bx, %bx
    .set at, 0
    .rept generator_words
    movw (%bx,%si), %ax
    movw %ax, draw_buffer + at
    movw step_down(%bx), %bx
    .set at, at + 2
    .endr
    // The tap reads the word (head - tap) modulo 17 on from the head's.
    movb generator_head(%si), %al
    subb generator_tap(%si), %al
    jnc 2f
    addb $generator_words, %al
2:
    movzbw %al, %bx
    addw %bx, %bx
    addw $draw_buffer, %bx
    movw $draw_buffer, %si
.Lspark:
    draw 0
    andw $3, %ax
    subw $2, %ax
    movw %ax, p_vx + 2(%di)
    draw 2
    movw %ax, p_vx(%di)
    draw 4
    andw $3, %ax
    subw $2, %ax
    movw %ax, p_vy + 2(%di)
    draw 6
    movw %ax, p_vy(%di)
    movl %ecx, p_x(%di)
    movl %edx, p_y(%di)
    movw $spark_life, p_life(%di)
    draw 8
    movb %al, p_colour(%di)
    addw $10, %si
    addw $10, %bx
    addl $0x10000 + particle_size, %edi
    jnc .Lspark
    // The indexes after the burst, and the last 17 words back to the
    // table in the order the head reads them from there.
    movw 8(%esp), %si
    step_past_burst generator_tap
    step_past_burst generator_head
    movzbw %al, %bx
    addw %bx, %bx
    .set at, 2 * draws_per_burst
    .rept generator_words
    movw draw_buffer + at, %ax
    movw %ax, (%bx,%si)
    movw step_down(%bx), %bx
    .set at, at + 2
    .endr
    popw %si
    popw %di
    popw %bp
.Lremoved:
    popw %dx
    movw %fs, %ax
    movw %ax, %ds
    decw %dx
    jnz .Lvisit
    jmp .Ldone
    end_function particles_visit
