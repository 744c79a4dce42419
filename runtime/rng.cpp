#include "rng.h"

RandomGenerator random_generator;

namespace {

constexpr uint16_t mix_multiplier = 0xAB7;
constexpr uint16_t mix_increment = 0x1723;
constexpr uint8_t seeded_head = 16;
constexpr uint8_t seeded_tap = 4;

// One step of the seeding sequence. The carry of the increment is added
// back in, as an add-with-carry would: FFFFh and 0 both mix to 1724h.
uint16_t mix(uint16_t value) {
    const uint32_t product = static_cast<uint32_t>(value) * mix_multiplier;
    const uint16_t folded = static_cast<uint16_t>(product) ^ static_cast<uint16_t>(product >> 16);
    const uint16_t sum = static_cast<uint16_t>(folded + mix_increment);
    const uint16_t carry = sum < folded ? 1 : 0;
    return static_cast<uint16_t>(sum + 1 + carry);
}

}  // namespace

void rng_seed(uint16_t seed) {
    uint16_t value = seed;
    for (uint8_t i = 0; i < RandomGenerator::words; ++i) {
        random_generator.table[i] = value;
        value = mix(value);
    }
    random_generator.head = seeded_head;
    random_generator.tap = seeded_tap;
}
