// Times each instruction that the emulated PC executes, by the 386 and 486
// rules of clock_rules.h. An instruction's clocks are known once the next
// one starts: whether a jump was taken, the next instruction's components
// (the 386's refetch after a transfer) and how many times a REP string
// instruction repeated. The engine calls a code hook once per repetition;
// those calls continue the same instruction. A hook on every data access
// counts the instruction's bus transfers and its misaligned accesses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <deque>
#include <vector>

#include <unicorn/unicorn.h>

#include "clock_rules.h"
#include "x86_decoder.h"

namespace clock_model {

constexpr uint32_t video_memory_begin = 0xA0000, video_memory_end = 0xC0000;

// Writes into video memory (A0000h-BFFFFh) by string instructions, which a
// video card takes at its own bus speed.
struct VideoWrites {
    uint64_t dwords = 0;
    uint64_t narrow = 0;               // bytes and words
    uint64_t repeated_clocks_386 = 0;  // the REP iterations that made them
    uint64_t repeated_clocks_486 = 0;
    uint64_t copied_reads = 0;  // of the writes, a MOVS's: each read from memory first
};

struct TimedInstruction {
    uint32_t offset = 0;
    const DecodedInstruction* instruction = nullptr;
    InstructionClocks i386;
    InstructionClocks i486;
    VideoWrites video;
    uint64_t misaligned_accesses = 0;  // data accesses across a 4-byte boundary
    uint64_t data_transfers = 0;       // 32-bit bus transfers of its data (a misaligned access two)
    bool flow_leaves = false;          // the next instruction executed is not the next in memory
};

class InstructionClocksMeter {
public:
    // `code_base` is the linear address of offset 0 of the code segment.
    InstructionClocksMeter(uc_engine* engine, uint64_t code_base);
    // Adds the hook that sees the data accesses, before the first start().
    void add_hooks();

    // Whether the instruction at `offset` is the previous one repeating.
    bool continues_previous(uint32_t offset) const;
    // The clocks of the previous instruction, now that the one at
    // `next_offset` runs; nothing when there was none or it was not timed.
    std::optional<TimedInstruction> finish_previous(uint32_t next_offset);
    // Starts the instruction at `offset`, of `size` bytes by the engine's
    // decoding, to be timed when `timed`; false (and error()) when a timed
    // instruction has no timing or the two decodings disagree on its length.
    bool start(uint32_t offset, uint32_t size, bool timed);
    const std::string& error() const { return error_; }

private:
    static void on_data_access(uc_engine* engine, int type, uint64_t address, int size, int64_t value, void* self);
    const DecodedInstruction* decoded_at(uint32_t offset);
    uint32_t read_register(int number);
    uint64_t repeat_count(const DecodedInstruction& instruction);

    uc_engine* engine_;
    uint64_t code_base_;
    std::vector<int32_t> index_by_offset_;    // into decoded_, -1 unknown, -2 undecodable
    std::deque<DecodedInstruction> decoded_;  // a deque: current_ points into it while it grows
    std::vector<std::string> decode_errors_;  // by offset of undecodable instructions, when asked
    std::string error_;

    // The instruction running now.
    const DecodedInstruction* current_ = nullptr;
    uint32_t current_offset_ = 0;
    bool current_timed_ = false;
    uint64_t count_before_ = 0;
    uint64_t multiplier_ = 0;
    bool writes_video_ = false;
    RegisterSet writes_before_current_ = 0;
    uint64_t misaligned_accesses_ = 0;  // of the instruction running now, all its repeats
    uint64_t data_transfers_ = 0;
};

}  // namespace clock_model
