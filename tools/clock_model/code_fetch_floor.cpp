/*
 * Sums a run's clocks and data transfers as its instructions are added, and at its end returns the
 * larger of that sum and the run's bus time.
 */
#include "code_fetch_floor.h"

#include <algorithm>

#include "clock_rules.h"

namespace clock_model {

void CodeFetchFloor::add(uint64_t address, uint32_t length, uint64_t clocks, uint64_t data_transfers) {
    if (!in_run_) {
        in_run_ = true;
        first_ = end_ = address;
        clocks_ = data_transfers_ = 0;
    }
    // Only the last instruction's end is kept, so instructions must come in address order.
    end_ = address + length;
    clocks_ += clocks;
    data_transfers_ += data_transfers;
}

uint64_t CodeFetchFloor::bus_clocks() const {
    // The code is fetched in aligned dwords: every dword the run touches.
    return bus_cycle_clocks_386 * (bus_transfers(first_, end_ - first_) + data_transfers_);
}

uint64_t CodeFetchFloor::end_run() {
    if (!in_run_) return 0;
    in_run_ = false;
    return std::max(clocks_, bus_clocks());
}

}  // namespace clock_model
