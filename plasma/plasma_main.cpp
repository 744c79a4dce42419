#include "intro.h"
#include "plasma_steps.h"

void intro_entry() { run_intro(plasma_init_steps, plasma_frame_steps); }
