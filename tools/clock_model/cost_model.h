// From a frame's clocks to the slowest processor clock that shows it in
// time. The CPU part of a frame is every instruction's clocks except the
// REP iterations that write video memory; those writes go at the video
// card's bus speed, and the processor waits for the bus whenever its own
// string-move clocks are shorter (the copy takes the longer of the two).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "instruction_clocks.h"

namespace clock_model {

struct ProcessorModel {
    std::string name;
    double bus_seconds_per_dword;         // one 32-bit write into video memory
    double bus_seconds_per_narrow_write;  // one 8- or 16-bit write
};

// 386DX on a 16-bit ISA VGA card: a 32-bit write is two bus cycles of
// 0.25 us. i486DX on a VESA local bus card: 0.12 us a write.
ProcessorModel i386_isa();
ProcessorModel i486_vlb();

constexpr double refresh_hz = 70.0;

// The two kinds of board. With posted writes the board takes a write to the
// card off the processor's hands, so the copy's read of the next element
// overlaps the card's bus time; without them each read is a bus cycle of
// its own after the write before it is done.
enum class Board { posted_writes, no_posted_writes };
constexpr Board boards[] = {Board::posted_writes, Board::no_posted_writes};
const char* board_name(Board board);
// A read's bus cycle, 386DX and 486 alike: 2 clocks.
constexpr uint64_t copy_read_clocks = 2;

struct FrameWork {
    uint64_t cpu_clocks = 0;   // all but the video writes' REP iterations
    uint64_t copy_clocks = 0;  // those iterations
    double bus_seconds = 0;    // the card's time for the video writes
    uint64_t read_clocks = 0;  // without posted writes, the copy's reads, which the bus time does not hide
};

FrameWork frame_work_386(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video,
                         Board board = Board::posted_writes);
FrameWork frame_work_486(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video,
                         Board board = Board::posted_writes);

// How long the frame takes at `hertz`.
double frame_seconds(const FrameWork& work, double hertz);

// The retraces that a frame taking `seconds` is shown for: a frame that
// misses a retrace waits for the next, and the first frame is shown for one.
uint32_t retraces(double seconds);

// The slowest clock in hertz at which the frame fits `refresh_periods`
// periods of the 70 Hz refresh; nothing when the bus alone takes longer.
std::optional<double> slowest_clock(const FrameWork& work, int refresh_periods);

// The most CPU clocks (FrameWork::cpu_clocks) a frame with the copy of
// `work` may take at `hertz` and still fit `refresh_periods` periods; 0
// when the copy alone takes longer.
uint64_t cpu_budget(const FrameWork& work, double hertz, int refresh_periods);

}  // namespace clock_model
