#include "fireworks_steps.h"
#include "intro.h"

void intro_entry() { run_intro(fireworks_init_steps, fireworks_frame_steps); }
