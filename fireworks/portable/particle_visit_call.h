// The C++ twin of the particle visit (particle_visit.cpp) is called as any
// function.
#pragma once

#define PARTICLE_VISIT_CALL
