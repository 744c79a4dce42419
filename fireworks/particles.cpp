#include "particles.h"

#include "frame_buffer.h"
#include "particle_visit.h"
#include "rng.h"

ParticleSystem particle_system;

namespace {

constexpr int32_t rocket_start_y = 0xC80000;  // one row below the bottom row
constexpr int32_t rocket_vy = -0x30000;
constexpr uint16_t first_launch = 5;
constexpr uint16_t launch_interval = 2;

void launch_rocket() {
    ParticleSystem& system = particle_system;
    Particle& rocket = system.particles[system.count];
    RandomDraws draws;
    rocket.x = static_cast<int32_t>((draws.next_two() & 0xFFFFFF) + 0x200000);  // 32.0 <= x < 288.0
    rocket.y = rocket_start_y;
    rocket.vx = static_cast<int32_t>(draws.next_two() & 0x1FFFF) - 0x8000;  // -0.5 <= vx < +1.5
    rocket.vy = rocket_vy;
    rocket.life = draws.next() & 0xFF;
    const uint16_t d = draws.next();
    const uint16_t e = draws.next();
    rocket.colour = static_cast<uint8_t>(d ^ (d >> 8) ^ (e >> 8) ^ e);
    ++system.count;
}

void attempt_launch() {
    ParticleSystem& system = particle_system;
    if (--system.launch_timer != 0) return;
    system.launch_timer = launch_interval;
    if (system.count == ParticleSystem::slots) return;
    launch_rocket();
}

}  // namespace

void particles_reset() {
    particle_system.count = 0;
    particle_system.plotted_count = 0;
    particle_system.launch_timer = first_launch;
}

void particles_step() {
    particles_visit(&particle_system, &random_generator);
    attempt_launch();
}

void particles_erase() {
    const FramePixels frame = FrameBuffer::pixels();
    const uint16_t* offset = particle_system.plotted;
#pragma clang loop unroll_count(4)
    for (uint16_t n = particle_system.plotted_count; n != 0; --n) frame[*offset++] = 0;
}
