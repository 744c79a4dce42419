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

struct FrameWork {
    uint64_t cpu_clocks = 0;   // all but the video writes' REP iterations
    uint64_t copy_clocks = 0;  // those iterations
    double bus_seconds = 0;    // the card's time for the video writes
};

FrameWork frame_work_386(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video);
FrameWork frame_work_486(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video);

// How long the frame takes at `hertz`.
double frame_seconds(const FrameWork& work, double hertz);

// The slowest clock in hertz at which the frame fits `refresh_periods`
// periods of the 70 Hz refresh; nothing when the bus alone takes longer.
std::optional<double> slowest_clock(const FrameWork& work, int refresh_periods);

}  // namespace clock_model
