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

// The next number: the sum of the words at head and tap. The word at head
// keeps the XOR of its old value with that sum; both indexes step down.
uint16_t rng_next();
