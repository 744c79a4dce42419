#include "cost_model.h"

namespace clock_model {

ProcessorModel i386_isa() { return {"386DX, ISA VGA", 0.50e-6, 0.25e-6}; }

ProcessorModel i486_vlb() { return {"486DX, VLB VGA", 0.12e-6, 0.12e-6}; }

namespace {

double bus_seconds(const ProcessorModel& model, const VideoWrites& video) {
    return static_cast<double>(video.dwords) * model.bus_seconds_per_dword +
           static_cast<double>(video.narrow) * model.bus_seconds_per_narrow_write;
}

}  // namespace

FrameWork frame_work_386(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video) {
    return {cpu_clocks, video.repeated_clocks_386, bus_seconds(model, video)};
}

FrameWork frame_work_486(const ProcessorModel& model, uint64_t cpu_clocks, const VideoWrites& video) {
    return {cpu_clocks, video.repeated_clocks_486, bus_seconds(model, video)};
}

double frame_seconds(const FrameWork& work, double hertz) {
    const double copy = static_cast<double>(work.copy_clocks) / hertz;
    return static_cast<double>(work.cpu_clocks) / hertz + (copy > work.bus_seconds ? copy : work.bus_seconds);
}

std::optional<double> slowest_clock(const FrameWork& work, int refresh_periods) {
    // The frame takes cpu/f + max(bus, copy/f), which falls as f grows:
    // either the bus bounds the copy at the answer, or the processor does.
    const double period = refresh_periods / refresh_hz;
    const double cpu = static_cast<double>(work.cpu_clocks);
    const double copy = static_cast<double>(work.copy_clocks);
    if (work.bus_seconds < period) {
        const double bus_bound = cpu / (period - work.bus_seconds);
        if (copy <= bus_bound * work.bus_seconds) return bus_bound;
    }
    const double processor_bound = (cpu + copy) / period;
    if (copy >= processor_bound * work.bus_seconds) return processor_bound;
    return std::nullopt;
}

}  // namespace clock_model
