// The random generator: a lagged generator over 17 words with add-and-XOR
// feedback. Seeded once from a 16-bit value, it gives the same sequence on
// every run and every machine.
#pragma once

#include <stdint.h>

struct RandomGenerator {
    static constexpr uint8_t words = 17;

    uint16_t table[words];
    uint8_t head;  // the word the next draw reads and rewrites
    uint8_t tap;   // the second word the next draw reads
};

// The one generator of the run; all zero before the first seeding.
extern RandomGenerator random_generator;

// Refills the table from `seed`; head 16, tap 4.
void rng_seed(uint16_t seed);

// Indexes walk down 16, 15, ..., 0 and wrap back to 16.
inline uint8_t rng_step_down(uint8_t index) { return index == 0 ? RandomGenerator::words - 1 : index - 1; }

// The next number: the sum of the words at head and tap. The word at head
// keeps the XOR of its old value with that sum; both indexes step down.
// Inline, so that a loop of draws (a burst's sparks) pays no call for each.
inline uint16_t rng_next() {
    RandomGenerator& rng = random_generator;
    const uint16_t sum = static_cast<uint16_t>(rng.table[rng.head] + rng.table[rng.tap]);
    rng.table[rng.head] ^= sum;
    rng.head = rng_step_down(rng.head);
    rng.tap = rng_step_down(rng.tap);
    return sum;
}

// Draws in a row from one generator (the run's, unless told), the same
// numbers as rng_next's, with the indexes held in locals for the row's
// length: the compiler must reload a byte in memory after every store of a
// word, since a byte may alias anything. The indexes go back to the
// generator when the row ends.
class RandomDraws {
public:
    explicit RandomDraws(RandomGenerator& generator = random_generator)
        : generator_(generator), head_(generator.head), tap_(generator.tap) {}
    ~RandomDraws() {
        generator_.head = head_;
        generator_.tap = tap_;
    }
    RandomDraws(const RandomDraws&) = delete;
    RandomDraws& operator=(const RandomDraws&) = delete;

    uint16_t next() {
        uint16_t* const table = generator_.table;
        const uint16_t sum = static_cast<uint16_t>(table[head_] + table[tap_]);
        table[head_] ^= sum;
        head_ = rng_step_down(head_);
        tap_ = rng_step_down(tap_);
        return sum;
    }

    // Two draws as one 32-bit value, the first in the high half.
    __attribute__((always_inline)) uint32_t next_two() {
        const uint32_t high = next();
        const uint32_t low = next();
        return (high << 16) | low;
    }

private:
    RandomGenerator& generator_;
    uint8_t head_;
    uint8_t tap_;
};
