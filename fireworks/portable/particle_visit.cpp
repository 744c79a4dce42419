// The particle visit in C++, for the host and the web: the twin of
// dos/particle_visit.S.
#include "particle_visit.h"

#include "frame_buffer.h"

namespace {

using namespace particle_visit;

// Positions move with 32-bit additions that wrap.
int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A velocity component of a spark: -2.0 <= v < +2.0.
__attribute__((always_inline)) int32_t spark_velocity(RandomDraws& draws) {
    return static_cast<int32_t>(draws.next_two() & 0x3FFFF) - 0x20000;
}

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
void burst(ParticleSystem& system, RandomGenerator& generator, int32_t x, int32_t y) {
    RandomDraws draws(generator);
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
__attribute__((noinline)) void remove(ParticleSystem& system, RandomGenerator& generator, Particle& particle) {
    const bool was_spark = (particle.life & particle_life::spark_flag) != 0;
    const int32_t x = particle.x;
    const int32_t y = particle.y;
    Particle& last = system.particles[system.count - 1];
    if (&particle != &last) particle = last;
    --system.count;
    if (!was_spark && system.count < burst_limit) burst(system, generator, x, y);
}

}  // namespace

// A removal moves the last record into the hole and visits it there, so the
// budget, fixed up front, may end before the table does.
void particles_visit(ParticleSystem* system, RandomGenerator* generator) {
    uint16_t* plotted = system->plotted;
    Particle* particle = system->particles;
    for (uint16_t budget = system->count; budget != 0; --budget) {
        move(*particle);
        if (__builtin_expect((particle->life & particle_life::frames_mask) == 0, 0)) {
            remove(*system, *generator, *particle);
        } else {
            --particle->life;  // frames left is not 0, so the spark flag stays
            plot(*particle, plotted);
            ++particle;
        }
    }
    system->plotted_count = static_cast<uint16_t>(plotted - system->plotted);
}
