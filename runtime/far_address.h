// A real-mode far address, as stored in the interrupt vector table: what the
// platform seam's vector calls take and give, and what the machine model's
// table holds.
#pragma once

#include <stdint.h>

struct FarAddress {
    uint16_t offset;
    uint16_t segment;
};

constexpr bool operator==(FarAddress a, FarAddress b) { return a.offset == b.offset && a.segment == b.segment; }
