// One step's visit of the particles: each is moved, aged and plotted, the
// dead are removed and a dying rocket bursts into sparks; the hot loop of
// the fireworks. Two twins do the same work: portable/particle_visit.cpp
// (C++, for the host and the web) and dos/particle_visit.S (16-bit assembly,
// for DOS), which the build chooses as it chooses the platform layers; each
// twin's folder holds its particle_visit_call.h with the calling convention
// it takes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "particle_visit_call.h"
#include "particles.h"
#include "rng.h"

namespace particle_visit {
constexpr uint16_t burst_limit = 480;  // a rocket that dies with more particles live does not burst
constexpr uint16_t sparks_per_burst = 20;
constexpr uint16_t draws_per_spark = 5;
constexpr int32_t gravity = 0x800;  // 1/32 pixel per step per step
constexpr uint16_t spark_life = particle_life::spark_flag | 40;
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
PARTICLE_VISIT_CALL void particles_visit(ParticleSystem* system, RandomGenerator* generator);
}

// The layout that the DOS twin addresses with its own offsets.
static_assert(sizeof(Particle) == 20 && offsetof(Particle, y) == 4 && offsetof(Particle, vx) == 8 &&
              offsetof(Particle, vy) == 12 && offsetof(Particle, life) == 16 && offsetof(Particle, colour) == 18);
static_assert(offsetof(ParticleSystem, particles) == 0 && offsetof(ParticleSystem, count) == 10000 &&
              offsetof(ParticleSystem, plotted) == 10004 && offsetof(ParticleSystem, plotted_count) == 11004);
static_assert(offsetof(RandomGenerator, table) == 0 && offsetof(RandomGenerator, head) == 34 &&
              offsetof(RandomGenerator, tap) == 35);
