// Fault injection into a first run on the virtual PC: each file call in
// turn fails with DOS's error flag, or, for a read or a write, moves fewer
// bytes than asked without an error.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fresh_executable.h"
#include "virtual_pc.h"

struct Fault {
    std::optional<uint32_t> fail_call;
    std::optional<pc::ShortFileCall> short_call;
};

struct FirstRun {
    std::optional<bool> embed_answer;  // empty when the load failed
    std::vector<uint8_t> executable_after;
    std::vector<vpc::Call> file_calls;  // the DOS file calls, in order
};

// The start-up's asset steps on `executable` as "quarn.exe" beside
// `artwork` as "font.raw", in the program layout of `layout`.
FirstRun first_run(const FreshExecutable& layout, const std::vector<uint8_t>& executable,
                   const std::vector<uint8_t>& artwork, const Fault& fault = {});

// Runs the first run with every fault at each of `calls_to_fault` (all of
// the clean run's calls when empty). Whatever the fault, the executable
// never grows, never changes outside the marker and the block, never claims
// artwork it lacks, and embed_asset answers success exactly when the
// artwork is in; the next clean run then leaves it exactly embedded.
void check_every_fault(const FreshExecutable& layout, const std::vector<uint8_t>& artwork,
                       const std::set<uint32_t>& calls_to_fault);

// make_test_artwork(11) with the bytes WILD at `offset`.
std::vector<uint8_t> artwork_holding_wild_at(size_t offset);
