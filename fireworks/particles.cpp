#include "particles.h"

#include "frame_buffer.h"
#include "rng.h"

ParticleSystem particle_system;

namespace {

constexpr uint16_t burst_limit = 480;
constexpr uint16_t sparks_per_burst = 20;
constexpr int32_t gravity = 0x800;            // 1/32 pixel per step per step
constexpr int32_t rocket_start_y = 0xC80000;  // one row below the bottom row
constexpr int32_t rocket_vy = -0x30000;
constexpr uint16_t spark_life = particle_life::spark_flag | 40;
constexpr uint16_t first_launch = 5;
constexpr uint16_t launch_interval = 2;

// Positions move with 32-bit additions that wrap.
int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Two draws as one 32-bit value, the first in the high half.
__attribute__((always_inline)) uint32_t combined_draw(RandomDraws& draws) {
    const uint32_t high = draws.next();
    const uint32_t low = draws.next();
    return (high << 16) | low;
}

// A velocity component of a spark: -2.0 <= v < +2.0.
__attribute__((always_inline)) int32_t spark_velocity(RandomDraws& draws) { return static_cast<int32_t>(combined_draw(draws) & 0x3FFFF) - 0x20000; }

void move(Particle& particle) {
    particle.x = wrapping_add(particle.x, particle.vx);
    particle.y = wrapping_add(particle.y, particle.vy);
    particle.vy = wrapping_add(particle.vy, gravity);
}

// The pixel is the floor of the position; off-screen particles are skipped.
// Each plotted pixel's offset goes to `plotted`, which moves on.
void plot(const Particle& particle, uint16_t*& plotted) {
    const int32_t row = particle.y >> 16;
    if (row < 0 || row >= FrameBuffer::height) return;
    const int32_t column = particle.x >> 16;
    if (column < 0 || column >= FrameBuffer::width) return;
    const uint16_t offset = static_cast<uint16_t>(row * FrameBuffer::width + column);
    FrameBuffer::pixels()[offset] = particle.colour;
    *plotted++ = offset;
}

// Twenty sparks appended at the dying rocket's position: a hundred draws,
// the hottest loop of a frame in which several rockets die.
void burst(int32_t x, int32_t y) {
    ParticleSystem& system = particle_system;
    RandomDraws draws;
    Particle* spark = system.particles + system.count;
    for (uint16_t n = 0; n < sparks_per_burst; ++n, ++spark) {
        spark->vx = spark_velocity(draws);
        spark->vy = spark_velocity(draws);
        spark->x = x;
        spark->y = y;
        spark->life = spark_life;
        spark->colour = static_cast<uint8_t>(draws.next());
    }
    system.count += sparks_per_burst;
}

// A particle whose frames have run out: the last record moves into its
// slot, and a rocket bursts where it died.
__attribute__((noinline)) void remove(Particle& particle) {
    ParticleSystem& system = particle_system;
    const bool was_spark = (particle.life & particle_life::spark_flag) != 0;
    const int32_t x = particle.x;
    const int32_t y = particle.y;
    Particle& last = system.particles[system.count - 1];
    if (&particle != &last) particle = last;
    --system.count;
    if (!was_spark && system.count < burst_limit) burst(x, y);
}

// Every particle that was live at the start of the step is visited once,
// except that a removal moves the last record into the hole and visits it
// there, so the budget, fixed up front, may end before the table does.
void visit_particles() {
    uint16_t* plotted = particle_system.plotted;
    Particle* particle = particle_system.particles;
    for (uint16_t budget = particle_system.count; budget != 0; --budget) {
        move(*particle);
        if (__builtin_expect((particle->life & particle_life::frames_mask) == 0, 0)) {
            remove(*particle);
        } else {
            --particle->life;  // frames left is not 0, so the spark flag stays
            plot(*particle, plotted);
            ++particle;
        }
    }
    particle_system.plotted_count = static_cast<uint16_t>(plotted - particle_system.plotted);
}

void launch_rocket() {
    ParticleSystem& system = particle_system;
    Particle& rocket = system.particles[system.count];
    RandomDraws draws;
    rocket.x = static_cast<int32_t>((combined_draw(draws) & 0xFFFFFF) + 0x200000);  // 32.0 <= x < 288.0
    rocket.y = rocket_start_y;
    rocket.vx = static_cast<int32_t>(combined_draw(draws) & 0x1FFFF) - 0x8000;  // -0.5 <= vx < +1.5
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
    visit_particles();
    attempt_launch();
}

void particles_erase() {
    const FramePixels frame = FrameBuffer::pixels();
    const uint16_t* offset = particle_system.plotted;
#pragma clang loop unroll_count(4)
    for (uint16_t n = particle_system.plotted_count; n != 0; --n) frame[*offset++] = 0;
}
