/*
 * Turns a frame's clocks and video writes into seconds, and solves the same timing backwards for
 * the slowest clock or the largest CPU budget. The frame_work functions gather the inputs into a
 * FrameWork, and the rest work from that alone: CPU clocks plus the longer of the copy's own
 * clocks and its bus time.
 */
#include "cost_model.h"

#include <cmath>

namespace clock_model {

ProcessorModel i386_isa() { return {"386DX, ISA VGA", 0.50e-6, 0.25e-6}; }

ProcessorModel i486_vlb() { return {"486DX, VLB VGA", 0.12e-6, 0.12e-6}; }

namespace {

double bus_seconds(const ProcessorModel& model, const VideoWrites& video) {
    return static_cast<double>(video.dwords) * model.bus_seconds_per_dword +
           static_cast<double>(video.narrow) * model.bus_seconds_per_narrow_write;
}

uint64_t read_clocks(const VideoWrites& video, Board board) {
    return board == Board::no_posted_writes ? copy_read_clocks * video.copied_reads : 0;
}

}  // namespace

const char* board_name(Board board) { return board == Board::posted_writes ? "posted writes" : "no posted writes"; }

FrameWork frame_work_386(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video, Board board) {
    return {cpu_clocks, video.repeated_clocks_386, bus_seconds(model, video), read_clocks(video, board)};
}

FrameWork frame_work_486(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video, Board board) {
    return {cpu_clocks, video.repeated_clocks_486, bus_seconds(model, video), read_clocks(video, board)};
}

namespace {

// The copy takes the longer of the processor's own clocks and the card's
// bus time (with the reads that the board does not overlap).
double copy_seconds(const FrameWork& work, double hertz) {
    const double own = static_cast<double>(work.copy_clocks) / hertz;
    const double bus = work.bus_seconds + static_cast<double>(work.read_clocks) / hertz;
    return own > bus ? own : bus;
}

}  // namespace

double frame_seconds(const FrameWork& work, double hertz) {
    return static_cast<double>(work.cpu_clocks) / hertz + copy_seconds(work, hertz);
}

uint32_t retraces(double seconds) {
    // The 1e-9 keeps a frame that takes exactly two periods at 2 when rounding makes the product
    // slightly more than 2.
    const double periods = std::ceil(seconds * refresh_hz - 1e-9);
    return periods < 1 ? 1 : static_cast<uint32_t>(periods);
}

std::optional<double> slowest_clock(const FrameWork& work, int refresh_periods) {
    // The frame takes cpu/f + max(bus + reads/f, copy/f), which falls as f
    // grows: either the bus bounds the copy at the answer, or the processor
    // does.
    const double period = refresh_periods / refresh_hz;
    const double cpu = static_cast<double>(work.cpu_clocks);
    const double copy = static_cast<double>(work.copy_clocks);
    const double reads = static_cast<double>(work.read_clocks);
    // At a full period or more of bus time the divisor below would be zero or negative.
    if (work.bus_seconds < period) {
        // With 100,000 CPU clocks, no reads, 4 ms of bus and a 14.29 ms period this gives 9.72
        // MHz, which holds while the copy's own clocks are at most 9.72 MHz * 4 ms = 38,889.
        const double bus_bound = (cpu + reads) / (period - work.bus_seconds);
        if (copy <= bus_bound * work.bus_seconds + reads) return bus_bound;
    }
    const double processor_bound = (cpu + copy) / period;
    if (copy >= processor_bound * work.bus_seconds + reads) return processor_bound;
    return std::nullopt;
}

uint64_t cpu_budget(const FrameWork& work, double hertz, int refresh_periods) {
    // The sign is tested before the cast because a negative double does not convert to uint64_t;
    // the cast rounds down, so the budget still fits.
    const double left = (refresh_periods / refresh_hz - copy_seconds(work, hertz)) * hertz;
    return left > 0 ? static_cast<uint64_t>(left) : 0;
}

}  // namespace clock_model
