// The 386's code-fetch floor. With no cache, a 386 fetches its code over
// the bus that carries its data, 4 bytes in a bus cycle of 2 clocks at 0
// wait states, so a run of straight-line code (from where a transfer of
// control lands to the next transfer) takes at least the bus cycles of the
// code dwords it spans and of its data transfers, whatever the table says:
// prefix-heavy code of 1-clock moves runs at the speed of its fetches.
#pragma once

#include <cstdint>

namespace clock_model {

constexpr uint64_t bus_cycle_clocks_386 = 2;  // one transfer of up to 4 bytes, code or data

class CodeFetchFloor {
public:
    // One executed instruction of `length` bytes at linear `address`, with
    // its 386 clocks and its data transfers: the first of a run, or the
    // one after the last added.
    void add(uint64_t address, uint32_t length, uint64_t clocks, uint64_t data_transfers);
    // Ends the run: the larger of its clocks and its bus clocks.
    uint64_t end_run();
    // The run's bus clocks so far: its code dwords and data transfers.
    uint64_t bus_clocks() const;

private:
    bool in_run_ = false;
    uint64_t first_ = 0, end_ = 0, clocks_ = 0, data_transfers_ = 0;
};

}  // namespace clock_model
