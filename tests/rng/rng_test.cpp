// The random generator against its worked values: the seeded tables, the
// first draws with the words they read and rewrite, and the index wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "rng.h"

namespace {

// What one draw is expected to see and do; unset fields are not checked.
struct DrawTrace {
    std::optional<uint16_t> result;
    std::optional<uint8_t> head;
    std::optional<uint8_t> tap;
    std::optional<uint16_t> word_at_head;
    std::optional<uint16_t> word_at_tap;
    std::optional<uint16_t> word_at_head_afterwards;
};

struct GeneratorCase {
    const char* label;
    std::optional<uint16_t> seed;  // unset: the all-zero state, never seeded
    std::vector<uint16_t> table_prefix;
    std::vector<DrawTrace> draws;  // draw 1, 2, ... in order
};

DrawTrace result_only(uint16_t result) { return {.result = result}; }
DrawTrace indexes_only(uint8_t head, uint8_t tap) { return {.head = head, .tap = tap}; }

std::vector<DrawTrace> seed_fc39_draws() {
    std::vector<DrawTrace> draws = {
        {0x258A, 16, 4, 0x2D09, 0xF881, 0x0883},
        {0xB0F4, 15, 3, 0xC26A, 0xEE8A, 0x729E},
        {0xFDCE, 14, 2, 0xD195, 0x2C39, 0x2C5B},
        {0xE39C, 13, 1, 0x4047, 0xA355, 0xA3DB},
        {0xC799, 12, 0, 0xCB60, 0xFC39, 0x0CF9},   // tap wraps to 16 next
        {0x164C, 11, 16, 0x0DC9, 0x0883, 0x1B85},  // tap 16 holds what draw 1 rewrote
        {0x2C3E, 10, 15, 0xB9A0, 0x729E, 0x959E},
        {0x299E, 9, 14, 0xFD43, 0x2C5B, 0xD4DD},
        result_only(0x3528),
        result_only(0xC0AD),
        result_only(0xC824),
        result_only(0x5113),
    };
    for (uint8_t head = 4; head >= 1; --head) draws.push_back(indexes_only(head, head + 5));  // draws 13..16
    draws.push_back(indexes_only(0, 5));                                                      // draw 17
    draws.push_back(indexes_only(16, 4));  // draw 18: head wraps from 0 to 16, not 15 or 17
    return draws;
}

std::vector<DrawTrace> zero_draws(uint32_t n) {
    std::vector<DrawTrace> draws;
    for (uint32_t i = 0; i < n; ++i) draws.push_back(result_only(0));
    return draws;
}

const GeneratorCase generator_cases[] = {
    {"seed_FC39",
     0xFC39,
     {0xFC39, 0xA355, 0x2C39, 0xEE8A, 0xF881, 0xBB75, 0xAC9F, 0xB3B4, 0x914D, 0xFD43, 0xB9A0,
      0x0DC9,  // the mix of B9A0h carries: not 0DC8h
      0xCB60, 0x4047, 0xD195, 0xC26A, 0x2D09},
     seed_fc39_draws()},
    {"seed_0",
     0x0000,
     {0x0000, 0x1724, 0x0970, 0x3699},
     {result_only(0x7DD2), result_only(0xCA75), result_only(0xA9D2)}},
    // FFFFh mixes to 1724h like 0 does, through the carry of the increment.
    {"seed_FFFF", 0xFFFF, {0xFFFF, 0x1724, 0x0970, 0x3699}, {}},
    {"all_zero_state", std::nullopt, {}, zero_draws(3 * RandomGenerator::words)},
};

void PrintTo(const GeneratorCase& c, std::ostream* out) { *out << c.label; }

class GeneratorWorkedValues : public testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorWorkedValues, TableAndDraws) {
    const GeneratorCase& c = GetParam();
    if (c.seed) {
        random_generator = RandomGenerator{};
        rng_seed(*c.seed);
        EXPECT_EQ(random_generator.head, 16);
        EXPECT_EQ(random_generator.tap, 4);
    } else {
        random_generator = RandomGenerator{};
    }
    for (size_t i = 0; i < c.table_prefix.size(); ++i) {
        EXPECT_EQ(random_generator.table[i], c.table_prefix[i]) << "table[" << i << "]";
    }
    for (size_t n = 0; n < c.draws.size(); ++n) {
        const DrawTrace& expected = c.draws[n];
        const RandomGenerator before = random_generator;
        const uint16_t result = rng_next();
        SCOPED_TRACE(testing::Message() << "draw " << n + 1);
        if (expected.result) EXPECT_EQ(result, *expected.result);
        if (expected.head) EXPECT_EQ(before.head, *expected.head);
        if (expected.tap) EXPECT_EQ(before.tap, *expected.tap);
        if (expected.word_at_head) EXPECT_EQ(before.table[before.head], *expected.word_at_head);
        if (expected.word_at_tap) EXPECT_EQ(before.table[before.tap], *expected.word_at_tap);
        if (expected.word_at_head_afterwards) {
            EXPECT_EQ(random_generator.table[before.head], *expected.word_at_head_afterwards);
        }
        // Every draw rewrites the word at head only, with the XOR of the sum.
        for (uint8_t i = 0; i < RandomGenerator::words; ++i) {
            const uint16_t rewritten =
                i == before.head ? static_cast<uint16_t>(before.table[i] ^ result) : before.table[i];
            EXPECT_EQ(random_generator.table[i], rewritten) << "table[" << int(i) << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rng, GeneratorWorkedValues, testing::ValuesIn(generator_cases),
                         [](const testing::TestParamInfo<GeneratorCase>& info) { return info.param.label; });

TEST(RngSeeding, SeedsZeroAndFFFFDifferOnlyInTheFirstWord) {
    rng_seed(0x0000);
    const RandomGenerator from_zero = random_generator;
    rng_seed(0xFFFF);
    EXPECT_EQ(random_generator.table[0], 0xFFFF);
    for (uint8_t i = 1; i < RandomGenerator::words; ++i) {
        EXPECT_EQ(random_generator.table[i], from_zero.table[i]) << "table[" << int(i) << "]";
    }
}

TEST(RngSeeding, SeedingAgainRestartsTheSequence) {
    rng_seed(0xFC39);
    std::vector<uint16_t> first;
    for (int i = 0; i < 40; ++i) first.push_back(rng_next());
    rng_seed(0xFC39);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(rng_next(), first[i]) << "draw " << i + 1;
}

// A row of draws through RandomDraws, of every length across the indexes'
// wrap, then rng_next again: the numbers rng_next alone gives, and the
// generator as it leaves it.
TEST(RngDrawsInARow, GiveRngNextsNumbersAndLeaveItsState) {
    for (int row = 0; row <= 40; ++row) {
        rng_seed(0x3A5C);
        std::vector<uint16_t> expected;
        for (int i = 0; i < row + 3; ++i) expected.push_back(rng_next());
        const RandomGenerator after = random_generator;
        rng_seed(0x3A5C);
        std::vector<uint16_t> drawn;
        {
            RandomDraws draws;
            for (int i = 0; i < row; ++i) drawn.push_back(draws.next());
        }
        for (int i = 0; i < 3; ++i) drawn.push_back(rng_next());
        EXPECT_EQ(drawn, expected) << "a row of " << row;
        EXPECT_EQ(random_generator.head, after.head) << "a row of " << row;
        EXPECT_EQ(random_generator.tap, after.tap) << "a row of " << row;
        EXPECT_TRUE(std::equal(std::begin(after.table), std::end(after.table), std::begin(random_generator.table)))
            << "a row of " << row;
    }
}

}  // namespace
