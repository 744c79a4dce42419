// What dos/particle_visit.S reads, written once for both twins: the layouts
// of a Particle, the ParticleSystem and the RandomGenerator, and the rules
// of a visit. particle_visit.h checks the C++ against these at compile time.
#pragma once

#define PARTICLE_X 0
#define PARTICLE_Y 4
#define PARTICLE_VX 8
#define PARTICLE_VY 12
#define PARTICLE_LIFE 16
#define PARTICLE_COLOUR 18
#define PARTICLE_SIZE 20
#define PARTICLE_SPARK_FLAG 0x8000  // of life; the rest of it is the frames left
#define PARTICLE_FRAMES_MASK 0x7FFF

#define PARTICLE_SYSTEM_PARTICLES 0
#define PARTICLE_SYSTEM_COUNT 10000
#define PARTICLE_SYSTEM_PLOTTED 10004
#define PARTICLE_SYSTEM_PLOTTED_COUNT 11004

#define RANDOM_GENERATOR_TABLE 0
#define RANDOM_GENERATOR_WORDS 17
#define RANDOM_GENERATOR_HEAD 34
#define RANDOM_GENERATOR_TAP 35

#define PARTICLE_VISIT_GRAVITY 0x800    // 1/32 pixel per step per step
#define PARTICLE_VISIT_BURST_LIMIT 480  // a rocket that dies with more particles live does not burst
#define PARTICLE_VISIT_SPARKS_PER_BURST 20
#define PARTICLE_VISIT_DRAWS_PER_SPARK 5
#define PARTICLE_VISIT_SPARK_LIFE (PARTICLE_SPARK_FLAG | 40)
