// The DOS twin of the particle visit (particle_visit.S) takes its arguments
// in EAX and EDX.
#pragma once

#define PARTICLE_VISIT_CALL __attribute__((regparm(3)))
