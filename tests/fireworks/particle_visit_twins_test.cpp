// The particle visit of the fireworks' DOS build (dos/particle_visit.S),
// called alone on the emulated PC's CPU, against its C++ twin
// (portable/particle_visit.cpp) over random tables of particles and random
// generators: the frame, every particle, the plotted offsets, the counts and
// the generator must come out the same, and the registers that the compiled
// code keeps must be kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "frame_buffer.h"
#include "particle_visit.h"
#include "particles.h"
#include "rng.h"
#include "routine_runner.h"

namespace {

constexpr int cases_per_shape = 40;
constexpr uint16_t system_offset = RoutineRunner::near_data_start;
constexpr uint16_t system_bytes = offsetof(ParticleSystem, plotted_count) + sizeof(uint16_t);
constexpr uint16_t generator_offset = (system_offset + system_bytes + 3) & ~3;
static_assert(generator_offset + sizeof(RandomGenerator) <= RoutineRunner::near_data_end);

// The kind of table a case draws.
struct Shape {
    const char* label;
    uint16_t min_count, max_count;
    int dying_percent;   // the share of particles whose frames have run out
    int rocket_percent;  // the share without the spark flag
    bool near_screen;    // positions about the screen, or anywhere
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.label; }

class ParticleVisitTwins : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override { ASSERT_EQ(runner_.error(), "") << "loading " << TWINS_EXECUTABLE; }

    uint32_t below(uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random_); }
    bool percent(int share) { return static_cast<int>(below(100)) < share; }

    // A coordinate in 16.16: from two pixels before the edge to two past it
    // (both edges' pixels and the fractions that round onto them), or any.
    int32_t coordinate(uint16_t extent, bool near_screen) {
        if (!near_screen) return static_cast<int32_t>(random_());
        return static_cast<int32_t>(below((extent + 4u) << 16)) - (2 << 16);
    }

    Particle random_particle(const Shape& shape) {
        Particle particle{};
        particle.x = coordinate(FrameBuffer::width, shape.near_screen);
        particle.y = coordinate(FrameBuffer::height, shape.near_screen);
        // Velocities of any size: the additions wrap.
        particle.vx = percent(50) ? static_cast<int32_t>(below(0x60000)) - 0x30000 : static_cast<int32_t>(random_());
        particle.vy = percent(50) ? static_cast<int32_t>(below(0x60000)) - 0x30000 : static_cast<int32_t>(random_());
        const uint16_t frames = percent(shape.dying_percent) ? 0 : static_cast<uint16_t>(1 + below(0x7FFF));
        particle.life = static_cast<uint16_t>((percent(shape.rocket_percent) ? 0 : particle_life::spark_flag) | frames);
        particle.colour = static_cast<uint8_t>(random_());
        return particle;
    }

    // A random system (the slots past the count and the plotted offsets hold
    // random records too) and generator, the same on both sides.
    void make_case(const Shape& shape) {
        std::memset(&host_system_, 0, sizeof host_system_);
        for (Particle& particle : host_system_.particles) particle = random_particle(shape);
        host_system_.count = static_cast<uint16_t>(shape.min_count + below(shape.max_count - shape.min_count + 1u));
        host_system_.launch_timer = static_cast<uint16_t>(random_());
        for (uint16_t& offset : host_system_.plotted) offset = static_cast<uint16_t>(random_());
        host_system_.plotted_count = static_cast<uint16_t>(random_());
        for (uint16_t& word : host_generator_.table) word = static_cast<uint16_t>(random_());
        host_generator_.head = static_cast<uint8_t>(below(RandomGenerator::words));
        host_generator_.tap = static_cast<uint8_t>(below(RandomGenerator::words));
        frame_.resize(FrameBuffer::size);
        for (uint8_t& pixel : frame_) pixel = static_cast<uint8_t>(random_());
    }

    static std::vector<uint8_t> bytes_of(const void* object, size_t size) {
        const auto* first = static_cast<const uint8_t*>(object);
        return {first, first + size};
    }

    // Both twins from the case; then the DOS results read back into
    // dos_system_ and dos_generator_.
    void run_both(int case_number) {
        runner_.write_frame(frame_);
        runner_.write_near(system_offset, bytes_of(&host_system_, system_bytes));
        runner_.write_near(generator_offset, bytes_of(&host_generator_, sizeof host_generator_));
        ASSERT_EQ(runner_.call("particles_visit", {}, {system_offset, generator_offset, 0x2A2B2C2D}), "")
            << "case " << case_number;
        std::memset(&dos_system_, 0, sizeof dos_system_);
        const std::vector<uint8_t> system = runner_.near(system_offset, system_bytes);
        std::memcpy(&dos_system_, system.data(), system_bytes);
        const std::vector<uint8_t> generator = runner_.near(generator_offset, sizeof dos_generator_);
        std::memcpy(&dos_generator_, generator.data(), sizeof dos_generator_);

        std::copy(frame_.begin(), frame_.end(), FrameBuffer::pixels());
        particles_visit(&host_system_, &host_generator_);
        std::copy_n(FrameBuffer::pixels(), FrameBuffer::size, frame_.begin());
    }

    void expect_same(int case_number) {
        const ParticleSystem& dos = dos_system_;
        const ParticleSystem& host = host_system_;
        EXPECT_EQ(dos.count, host.count) << "case " << case_number;
        EXPECT_EQ(dos.launch_timer, host.launch_timer) << "case " << case_number;
        EXPECT_EQ(dos.plotted_count, host.plotted_count) << "case " << case_number;
        for (uint16_t slot = 0; slot < ParticleSystem::slots; ++slot) {
            const Particle& a = dos.particles[slot];
            const Particle& b = host.particles[slot];
            if (a.x != b.x || a.y != b.y || a.vx != b.vx || a.vy != b.vy || a.life != b.life || a.colour != b.colour) {
                ADD_FAILURE() << "case " << case_number << ": particle " << slot << " is (" << a.x << ", " << a.y
                              << ", " << a.vx << ", " << a.vy << ", " << a.life << ", " << int{a.colour}
                              << ") on DOS, (" << b.x << ", " << b.y << ", " << b.vx << ", " << b.vy << ", " << b.life
                              << ", " << int{b.colour} << ") by the C++ twin";
                break;
            }
        }
        for (uint16_t i = 0; i < ParticleSystem::slots; ++i) {
            if (dos.plotted[i] != host.plotted[i]) {
                ADD_FAILURE() << "case " << case_number << ": plotted offset " << i << " is " << dos.plotted[i]
                              << " on DOS, " << host.plotted[i] << " by the C++ twin";
                break;
            }
        }
        EXPECT_EQ(std::memcmp(&dos_generator_, &host_generator_, sizeof host_generator_), 0)
            << "case " << case_number << ": the generator differs (head " << int{dos_generator_.head} << "/"
            << int{host_generator_.head} << ", tap " << int{dos_generator_.tap} << "/" << int{host_generator_.tap}
            << ")";
        const std::vector<uint8_t> dos_frame = runner_.frame(FrameBuffer::size);
        for (uint16_t offset = 0; offset < FrameBuffer::size; ++offset) {
            if (dos_frame[offset] != frame_[offset]) {
                ADD_FAILURE() << "case " << case_number << ": frame byte " << offset << " is " << int{dos_frame[offset]}
                              << " on DOS, " << int{frame_[offset]} << " by the C++ twin";
                break;
            }
        }
    }

    RoutineRunner runner_{TWINS_EXECUTABLE, TWINS_ELF};
    std::mt19937 random_{20270103};
    ParticleSystem host_system_{};
    ParticleSystem dos_system_{};
    RandomGenerator host_generator_{};
    RandomGenerator dos_generator_{};
    std::vector<uint8_t> frame_;
};

TEST_P(ParticleVisitTwins, LeaveTheSameFrameParticlesAndGenerator) {
    const Shape& shape = GetParam();
    for (int c = 0; c < cases_per_shape; ++c) {
        make_case(shape);
        run_both(c);
        if (HasFatalFailure()) return;
        expect_same(c);
        if (HasFailure()) return;
    }
}

// Each shape in turn: none or one particle; the live table with few deaths;
// many rockets dying, bursting (and the sparks that move into their holes
// visited at once); tables at the burst limit and full, where dying rockets
// burst or not by the count they leave; positions anywhere (the
// additions' wrap, rows and columns far off the frame).
INSTANTIATE_TEST_SUITE_P(Fireworks, ParticleVisitTwins,
                         testing::Values(Shape{"empty_or_one", 0, 1, 50, 50, true},
                                         Shape{"few_deaths", 1, 500, 3, 10, true},
                                         Shape{"rockets_bursting", 1, 200, 20, 80, true},
                                         Shape{"at_the_burst_limit", 470, 482, 2, 100, true},
                                         Shape{"full_table", 495, 500, 5, 50, true},
                                         Shape{"anywhere", 1, 500, 10, 50, false}),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.label; });

}  // namespace
