// One step's visit of the particles: each is moved, aged and plotted, the
// dead are removed and a dying rocket bursts into sparks; the hot loop of
// the fireworks. An assembly twin: portable/particle_visit.cpp (C++, for the
// host and the web) and dos/particle_visit.S (16-bit assembly, for DOS),
// which the build chooses as it chooses the platform layers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "field_count.h"
#include "particle_visit_layout.h"
#include "particles.h"
#include "platform_twins.h"
#include "rng.h"

namespace particle_visit {
constexpr uint16_t burst_limit = PARTICLE_VISIT_BURST_LIMIT;
constexpr uint16_t sparks_per_burst = PARTICLE_VISIT_SPARKS_PER_BURST;
constexpr uint16_t draws_per_spark = PARTICLE_VISIT_DRAWS_PER_SPARK;
constexpr int32_t gravity = PARTICLE_VISIT_GRAVITY;
constexpr uint16_t spark_life = PARTICLE_VISIT_SPARK_LIFE;
}  // namespace particle_visit

extern "C" {

// Every particle of `system` that is live when the visit starts is visited
// once: moved (x += vx, y += vy, then vy += gravity, each a 32-bit addition
// that wraps); then, if its frames have run out, removed (the last record
// moves into its slot and is visited there, within the same budget, and a
// rocket below the burst limit appends sparks_per_burst sparks at the
// position where it died, five draws from `generator` each: vx, vy as two
// draws each, high half first, (draw & 3FFFFh) - 20000h; the colour from
// the low byte of the fifth), else aged by a frame and, when its pixel (the
// floor of its position) is on the FrameBuffer, plotted there, the pixel's
// offset appended to `plotted`. Ends with plotted_count set.
INTRO_TWIN_CALL void particles_visit(ParticleSystem* system, RandomGenerator* generator);
}

// The DOS twin reads the records by particle_visit_layout.h.
static_assert(field_count<Particle>() == 6 && sizeof(Particle) == PARTICLE_SIZE &&
                  offsetof(Particle, x) == PARTICLE_X && offsetof(Particle, y) == PARTICLE_Y &&
                  offsetof(Particle, vx) == PARTICLE_VX && offsetof(Particle, vy) == PARTICLE_VY &&
                  offsetof(Particle, life) == PARTICLE_LIFE && offsetof(Particle, colour) == PARTICLE_COLOUR &&
                  particle_life::spark_flag == PARTICLE_SPARK_FLAG &&
                  particle_life::frames_mask == PARTICLE_FRAMES_MASK,
              "dos/particle_visit.S reads a Particle as particle_visit_layout.h lays it out: change the two together");
static_assert(offsetof(ParticleSystem, particles) == PARTICLE_SYSTEM_PARTICLES &&
                  offsetof(ParticleSystem, count) == PARTICLE_SYSTEM_COUNT &&
                  offsetof(ParticleSystem, plotted) == PARTICLE_SYSTEM_PLOTTED &&
                  offsetof(ParticleSystem, plotted_count) == PARTICLE_SYSTEM_PLOTTED_COUNT,
              "dos/particle_visit.S reads the ParticleSystem as particle_visit_layout.h lays it out: change the two "
              "together");
static_assert(RandomGenerator::words == RANDOM_GENERATOR_WORDS &&
                  offsetof(RandomGenerator, table) == RANDOM_GENERATOR_TABLE &&
                  offsetof(RandomGenerator, head) == RANDOM_GENERATOR_HEAD &&
                  offsetof(RandomGenerator, tap) == RANDOM_GENERATOR_TAP,
              "dos/particle_visit.S reads the RandomGenerator as particle_visit_layout.h lays it out: change the two "
              "together");
