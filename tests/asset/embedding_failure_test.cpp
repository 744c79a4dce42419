// Fault injection into the first run of small made-up layouts, and the
// states an interrupted embedding leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "embedding_faults.h"
#include "test_artwork.h"

namespace {

const FreshExecutable small_layout = make_fresh_executable(64, 8, 16);

TEST(EmbeddingFaults, EveryCallOfASmallLayout) { check_every_fault(small_layout, make_test_artwork(11), {}); }

TEST(EmbeddingFaults, EveryCallWithAnArtworkHoldingWild) {
    // WILD at offset 8 of the artwork, and at its start.
    check_every_fault(small_layout, artwork_holding_wild_at(8), {});
    check_every_fault(small_layout, artwork_holding_wild_at(0), {});
}

// The embedding cut short after the whole block was written: the marker
// write failed, or moved fewer than its four bytes.
TEST(EmbeddingFaults, AnEmbeddingCutShortAfterTheBlockIsFinishedInItsPlace) {
    for (size_t wild_at : {size_t{8}, size_t{64764}}) {
        const auto artwork = artwork_holding_wild_at(wild_at);
        for (size_t marker_bytes_zeroed = 0; marker_bytes_zeroed < 4; ++marker_bytes_zeroed) {
            std::vector<uint8_t> cut_short = embedded(small_layout, artwork);
            std::copy_n(&"WILD"[marker_bytes_zeroed], 4 - marker_bytes_zeroed,
                        cut_short.begin() + static_cast<long>(small_layout.marker_at + marker_bytes_zeroed));
            const FirstRun next = first_run(small_layout, cut_short, artwork);
            EXPECT_EQ(next.executable_after, embedded(small_layout, artwork))
                << "WILD at artwork offset " << wild_at << ", " << marker_bytes_zeroed << " marker bytes zeroed";
            EXPECT_EQ(next.embed_answer, true);
        }
    }
}

TEST(EmbeddingFaults, AShortMarkerWriteIsAFailure) {
    const auto artwork = make_test_artwork(4);
    const FirstRun clean = first_run(small_layout, small_layout.bytes, artwork);
    // The last write is the marker's, four bytes.
    const auto last_write = std::find_if(clean.file_calls.rbegin(), clean.file_calls.rend(), [](const vpc::Call& call) {
        return call.service == vpc::Service::dos_write || call.service == vpc::Service::dos_write_asset_block;
    });
    ASSERT_NE(last_write, clean.file_calls.rend()) << "the clean run wrote nothing";
    ASSERT_EQ(*last_write, (vpc::Call{.service = vpc::Service::dos_write, .count = 4}));
    const auto call = static_cast<uint32_t>(clean.file_calls.rend() - last_write);
    for (uint16_t count = 0; count < 4; ++count) {
        const FirstRun run =
            first_run(small_layout, small_layout.bytes, artwork, {std::nullopt, pc::ShortFileCall{call, count}});
        EXPECT_EQ(run.embed_answer, false) << count << " of 4 marker bytes written";
    }
}

}  // namespace
