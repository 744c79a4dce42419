// Each row routine of the plasma's DOS build (dos/plasma_rows.S), called
// alone on the emulated PC's CPU, against its C++ twin
// (portable/plasma_rows.cpp) over random inputs: the whole frame and the near
// data must come out byte for byte the same, and the registers that the
// compiled code keeps must be kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "frame_buffer.h"
#include "plasma_rows.h"
#include "routine_runner.h"

namespace {

constexpr uint16_t width = FrameBuffer::width;
constexpr uint16_t height = FrameBuffer::height;
constexpr uint32_t frame_bytes = 0x10000;  // the frame segment, past the frame too
constexpr int cases = 100;
// Near data of a call: a value table (two turns of entries, as the plasma's)
// and a row or a list of rows.
constexpr uint16_t values_offset = RoutineRunner::near_data_start;
constexpr uint16_t values_size = 4096;
constexpr uint16_t row_offset = values_offset + values_size;
constexpr uint16_t list_offset = row_offset;  // a list of rows

class PlasmaTwins : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(runner_.error(), "") << "loading " << TWINS_EXECUTABLE; }

    std::vector<uint8_t> random_bytes(size_t size) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random_());
        return bytes;
    }
    // A list's bytes as the DOS program holds them.
    template <class Entry>
    static std::vector<uint8_t> list_bytes(const std::vector<Entry>& list) {
        std::vector<uint8_t> bytes(list.size() * sizeof(Entry));
        std::copy_n(reinterpret_cast<const uint8_t*>(list.data()), bytes.size(), bytes.begin());
        return bytes;
    }
    uint16_t random_below(uint32_t bound) { return static_cast<uint16_t>(random_() % bound); }
    // A row's first byte: a row of the frame, or (for the byte loops) any
    // byte from which a whole row stays in the frame.
    uint16_t random_row_start() { return static_cast<uint16_t>(random_below(height) * width); }

    // The emulated frame against the host's, with the first difference.
    static void expect_same(const std::vector<uint8_t>& dos, const std::vector<uint8_t>& host, const char* what,
                            int case_number) {
        for (size_t i = 0; i < host.size(); ++i) {
            if (dos[i] != host[i]) {
                ADD_FAILURE() << what << ", case " << case_number << ": byte " << i << " is " << int{dos[i]}
                              << " on DOS, " << int{host[i]} << " by the C++ twin";
                return;
            }
        }
    }

    RoutineRunner runner_{TWINS_EXECUTABLE, TWINS_ELF};
    std::mt19937 random_{20261230};
};

// 1 to 9 rows from any byte of the frame (overlapping too, filled in
// order), from any entry with either carry, at any phase.
TEST_F(PlasmaTwins, FillLayer2Rows) {
    for (int c = 0; c < cases; ++c) {
        std::vector<uint8_t> frame = random_bytes(frame_bytes);
        const std::vector<uint8_t> values = random_bytes(values_size);
        std::vector<Layer2Row> rows(1 + random_below(9));
        for (Layer2Row& row : rows) {
            row.start = random_below(FrameBuffer::size - width + 1);
            row.from = static_cast<uint16_t>(random_below(2048) | random_below(2) << 15);
        }
        const uint16_t phase = random_below(2048);
        runner_.write_frame(frame);
        runner_.write_near(values_offset, values);
        runner_.write_near(list_offset, list_bytes(rows));
        ASSERT_EQ(runner_.call("plasma_fill_layer2_rows", {phase},
                               {values_offset, list_offset, static_cast<uint32_t>(rows.size())}),
                  "")
            << "case " << c;
        std::copy_n(frame.begin(), FrameBuffer::size, FrameBuffer::pixels());
        plasma_fill_layer2_rows(values.data(), rows.data(), rows.size(), phase);
        std::copy_n(FrameBuffer::pixels(), FrameBuffer::size, frame.begin());
        expect_same(runner_.frame(frame_bytes), frame, "plasma_fill_layer2_rows", c);
    }
}

// 1 to 9 rows, as the groups of rows that share a layer-1 term, anywhere in
// the FrameBuffer in increasing order, the same row even twice; the values
// from anywhere in the first turn of the table.
TEST_F(PlasmaTwins, AddLayer1Rows) {
    for (int c = 0; c < cases; ++c) {
        std::vector<uint8_t> frame = random_bytes(FrameBuffer::size);
        const std::vector<uint8_t> values = random_bytes(values_size);
        const uint16_t start = random_below(2048);
        const uint16_t count = 1 + random_below(9);
        std::vector<uint16_t> rows(count);
        for (uint16_t& row : rows) row = random_row_start();
        std::sort(rows.begin(), rows.end());
        runner_.write_frame(frame);
        runner_.write_near(values_offset, values);
        runner_.write_near(list_offset, list_bytes(rows));
        ASSERT_EQ(runner_.call("plasma_add_layer1_rows", {},
                               {static_cast<uint32_t>(values_offset + start), list_offset, count}),
                  "")
            << "case " << c;
        std::copy(frame.begin(), frame.end(), FrameBuffer::pixels());
        plasma_add_layer1_rows(values.data() + start, rows.data(), count);
        std::copy_n(FrameBuffer::pixels(), FrameBuffer::size, frame.begin());
        expect_same(runner_.frame(FrameBuffer::size), frame, "plasma_add_layer1_rows", c);
    }
}

// 1 to 9 copies between rows of the frame, in order: a row copied, then
// copied on, or onto itself.
TEST_F(PlasmaTwins, CopyRows) {
    for (int c = 0; c < cases; ++c) {
        std::vector<uint8_t> frame = random_bytes(frame_bytes);
        std::vector<Layer2Row> rows(1 + random_below(9));
        for (Layer2Row& row : rows) row = {random_row_start(), random_row_start()};
        runner_.write_frame(frame);
        runner_.write_near(list_offset, list_bytes(rows));
        ASSERT_EQ(runner_.call("plasma_copy_rows", {}, {list_offset, static_cast<uint32_t>(rows.size()), 0}), "")
            << "case " << c;
        std::copy_n(frame.begin(), FrameBuffer::size, FrameBuffer::pixels());
        plasma_copy_rows(rows.data(), rows.size());
        std::copy_n(FrameBuffer::pixels(), FrameBuffer::size, frame.begin());
        expect_same(runner_.frame(frame_bytes), frame, "plasma_copy_rows", c);
    }
}

}  // namespace
