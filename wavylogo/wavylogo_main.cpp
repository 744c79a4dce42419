#include "intro.h"
#include "wavylogo_steps.h"

void intro_entry() { run_intro(wavylogo_init_steps, wavylogo_frame_steps); }
