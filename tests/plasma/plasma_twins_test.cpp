// Each row routine of the plasma's DOS build (dos/plasma_rows.S), called
// alone on the emulated PC's CPU, against its C++ twin
// (portable/plasma_rows.cpp) over random inputs: the whole frame and the near
// data must come out byte for byte the same, and the registers that the
// compiled code keeps must be kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "frame_buffer.h"
#include "plasma_rows.h"
#include "row_routine_runner.h"

namespace {

constexpr uint16_t width = FrameBuffer::width;
constexpr uint16_t height = FrameBuffer::height;
constexpr uint32_t frame_bytes = 0x10000;  // the frame segment, past the frame too
constexpr int cases = 100;
// Near data of a call: a value table (two turns of entries, as the plasma's)
// and a row.
constexpr uint16_t values_offset = RowRoutineRunner::near_data_start;
constexpr uint16_t values_size = 4096;
constexpr uint16_t row_offset = values_offset + values_size;

class PlasmaTwins : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(runner_.error(), "") << "loading " << TWINS_EXECUTABLE; }

    std::vector<uint8_t> random_bytes(size_t size) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random_());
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

    RowRoutineRunner runner_{TWINS_EXECUTABLE, TWINS_ELF};
    std::mt19937 random_{20261230};
};

TEST_F(PlasmaTwins, FillLayer2Row) {
    for (int c = 0; c < cases; ++c) {
        std::vector<uint8_t> frame = random_bytes(frame_bytes);
        const std::vector<uint8_t> values = random_bytes(values_size);
        const uint16_t start = random_below(2048);  // where the row's entries start in the table
        const uint16_t row = random_below(frame_bytes - width + 1);
        const uint16_t carry = random_below(2);
        runner_.write_frame(frame);
        runner_.write_near(values_offset, values);
        ASSERT_EQ(runner_.call("plasma_fill_layer2_row", row, values_offset + start, carry), "") << "case " << c;
        plasma_fill_layer2_row(frame.data() + row, values.data() + start, carry);
        expect_same(runner_.frame(frame_bytes), frame, "plasma_fill_layer2_row", c);
    }
}

TEST_F(PlasmaTwins, FillLayer1Row) {
    for (int c = 0; c < cases; ++c) {
        const std::vector<uint8_t> values = random_bytes(values_size);
        std::vector<uint8_t> row = random_bytes(width + 16);  // 8 bytes either side
        const uint16_t start = random_below(2048);
        runner_.write_near(values_offset, values);
        runner_.write_near(row_offset, row);
        ASSERT_EQ(runner_.call("plasma_fill_layer1_row", values_offset + start, row_offset + 8, 0), "") << "case " << c;
        plasma_fill_layer1_row(values.data() + start, row.data() + 8);
        expect_same(runner_.near(row_offset, row.size()), row, "plasma_fill_layer1_row", c);
    }
}

TEST_F(PlasmaTwins, AddLayer1Row) {
    for (int c = 0; c < cases; ++c) {
        std::vector<uint8_t> frame = random_bytes(frame_bytes);
        const std::vector<uint8_t> values = random_bytes(width);
        const uint16_t row = random_row_start();
        runner_.write_frame(frame);
        runner_.write_near(row_offset, values);
        ASSERT_EQ(runner_.call("plasma_add_layer1_row", row, row_offset, 0), "") << "case " << c;
        alignas(4) uint8_t host_values[width];
        std::copy(values.begin(), values.end(), host_values);
        plasma_add_layer1_row(reinterpret_cast<FrameWords>(frame.data() + row), host_values);
        expect_same(runner_.frame(frame_bytes), frame, "plasma_add_layer1_row", c);
    }
}

TEST_F(PlasmaTwins, CopyRow) {
    for (int c = 0; c < cases; ++c) {
        std::vector<uint8_t> frame = random_bytes(frame_bytes);
        const uint16_t destination = random_row_start();
        const uint16_t source = random_row_start();
        runner_.write_frame(frame);
        ASSERT_EQ(runner_.call("plasma_copy_row", destination, source, 0), "") << "case " << c;
        plasma_copy_row(reinterpret_cast<FrameWords>(frame.data() + destination),
                        reinterpret_cast<FrameWords>(frame.data() + source));
        expect_same(runner_.frame(frame_bytes), frame, "plasma_copy_row", c);
    }
}

}  // namespace
