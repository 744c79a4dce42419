/*
 * Follows the emulated processor one instruction at a time and works out what each costs on a 386
 * and a 486. For each new instruction the caller first calls finish_previous() and then start(),
 * since start() overwrites the state that finish_previous() reads. start() saves what the
 * instruction may destroy, such as its repeat count, its multiplier and its destination address.
 * While it runs, the data hook adds up its bus transfers, and finish_previous() hands all of this
 * to the clock rules. Decodings are kept by code offset, so a loop is decoded only once.
 */
#include "instruction_clocks.h"

#include <cstdio>
#include <string_view>

namespace clock_model {

namespace {

constexpr uint32_t segment_size = 0x10000;

// In the order of the processor's own register numbers, so that a number from an instruction's
// encoding is the index.
constexpr int register_ids[8] = {UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX,
                                 UC_X86_REG_ESP, UC_X86_REG_EBP, UC_X86_REG_ESI, UC_X86_REG_EDI};
constexpr int cx_register = 1, di_register = 7;

bool writes_destination_string(const DecodedInstruction& instruction) {
    // Dropping the lowest bit joins the byte form with the wider one: A4h and A5h are MOVS, AAh
    // and ABh are STOS.
    const uint16_t opcode_row = instruction.form->opcode & 0xFE;
    return instruction.form->flow == Flow::string && (opcode_row == 0xA4 || opcode_row == 0xAA);
}

int operand_bits(const DecodedInstruction& instruction) {
    return instruction.form->byte_operands ? 8 : instruction.operand32 ? 32 : 16;
}

}  // namespace

InstructionClocksMeter::InstructionClocksMeter(uc_engine* engine, uint64_t code_base)
    : engine_(engine), code_base_(code_base), index_by_offset_(segment_size, -1) {}

void InstructionClocksMeter::add_hooks() {
    // Every data access in the whole address space (begin above end).
    uc_hook hook;
    // Unicorn takes a range whose begin is above its end, here 1 and 0, as all addresses.
    uc_hook_add(engine_, &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                reinterpret_cast<void*>(&InstructionClocksMeter::on_data_access), this, 1, 0);
}

void InstructionClocksMeter::on_data_access(uc_engine*, int, uint64_t address, int size, int64_t, void* self) {
    auto& meter = *static_cast<InstructionClocksMeter*>(self);
    // A doubleword at an address ending in 2 crosses a 4-byte boundary: it adds two transfers and
    // one misaligned access.
    const uint64_t transfers = bus_transfers(address, static_cast<uint64_t>(size));
    meter.data_transfers_ += transfers;
    if (transfers > 1) ++meter.misaligned_accesses_;
}

const DecodedInstruction* InstructionClocksMeter::decoded_at(uint32_t offset) {
    if (offset >= segment_size) return nullptr;
    int32_t& index = index_by_offset_[offset];
    // An entry of 0 or more is an index into decoded_, -1 means not tried yet, and -2 - n stands
    // for error n, so the third error is stored as -4. A failure is remembered as well and not
    // decoded again. The code bytes must not change after their first decoding.
    if (index == -1) {
        uint8_t bytes[longest_instruction] = {};
        uc_mem_read(engine_, code_base_ + offset, bytes, sizeof bytes);
        std::string reason;
        if (const auto decoded = decode_instruction(bytes, reason)) {
            index = static_cast<int32_t>(decoded_.size());
            decoded_.push_back(*decoded);
        } else {
            index = -2 - static_cast<int32_t>(decode_errors_.size());
            decode_errors_.push_back(reason);
        }
    }
    return index >= 0 ? &decoded_[static_cast<size_t>(index)] : nullptr;
}

uint32_t InstructionClocksMeter::read_register(int number) {
    uint32_t value = 0;
    uc_reg_read(engine_, register_ids[number], &value);
    return value;
}

uint64_t InstructionClocksMeter::repeat_count(const DecodedInstruction& instruction) {
    const uint32_t count = read_register(cx_register);
    // With 16-bit addressing the processor counts in CX alone, and the upper half of ECX may hold
    // anything.
    return instruction.address32 ? count : count & 0xFFFF;
}

bool InstructionClocksMeter::continues_previous(uint32_t offset) const {
    // The offset alone is not enough: a jump to itself also comes back to the same offset, but
    // each time as a new execution.
    return current_ != nullptr && offset == current_offset_ && current_->rep && current_->form->flow == Flow::string;
}

std::optional<TimedInstruction> InstructionClocksMeter::finish_previous(uint32_t next_offset) {
    if (current_ == nullptr || !current_timed_) return std::nullopt;
    const DecodedInstruction& instruction = *current_;
    ExecutionFacts facts;
    // A two-byte jump at 0100h was not taken if the next instruction is at 0102h; any other offset
    // means that control went elsewhere.
    facts.taken = next_offset != current_offset_ + instruction.length;
    facts.next = decoded_at(next_offset);
    facts.previous_writes = writes_before_current_;
    facts.multiplier = multiplier_;
    facts.misaligned_accesses = misaligned_accesses_;
    if (instruction.rep && instruction.form->flow == Flow::string) {
        // The count register now holds what is left: from 100 down to 0 gives 100 iterations,
        // while a compare that stops early with 40 left gives 60.
        facts.iterations = count_before_ - repeat_count(instruction);
    }
    TimedInstruction timed;
    timed.offset = current_offset_;
    timed.instruction = current_;
    timed.i386 = clocks_386(instruction, facts);
    timed.i486 = clocks_486(instruction, facts);
    timed.misaligned_accesses = misaligned_accesses_;
    timed.data_transfers = data_transfers_;
    timed.flow_leaves = facts.taken;
    if (writes_video_) {
        // A REP that starts with a count of zero writes nothing, so its iterations are used even
        // when they are 0.
        const uint64_t writes = instruction.rep ? facts.iterations : 1;
        (operand_bits(instruction) == 32 ? timed.video.dwords : timed.video.narrow) = writes;
        // Only MOVS reads memory for each write; STOS stores from a register.
        if (instruction.form->opcode == 0xA4 || instruction.form->opcode == 0xA5) timed.video.copied_reads = writes;
        timed.video.repeated_clocks_386 = timed.i386.repeated;
        timed.video.repeated_clocks_486 = timed.i486.repeated;
    }
    return timed;
}

bool InstructionClocksMeter::start(uint32_t offset, uint32_t size, bool timed) {
    // Taken before current_ is replaced, as the clock rules need to know which registers the
    // preceding instruction wrote.
    const RegisterSet writes_before = current_ != nullptr ? current_->writes : 0;
    current_ = decoded_at(offset);
    current_offset_ = offset;
    current_timed_ = timed && current_ != nullptr;
    writes_before_current_ = writes_before;
    // An untimed instruction may be undecodable without an error. It is still recorded above, so
    // that a timed one after it sees its register writes.
    if (!timed) return true;
    if (current_ == nullptr || current_->length != size) {
        char where[32];
        std::snprintf(where, sizeof where, "at offset %04Xh: ", offset);
        if (current_ == nullptr) {
            const int32_t index = offset < segment_size ? index_by_offset_[offset] : -2;
            error_ =
                where + (index <= -2 ? decode_errors_[static_cast<size_t>(-2 - index)] : "outside the code segment");
        } else {
            error_ = where + std::string("decoded as ") + std::to_string(current_->length) + " bytes, executed as " +
                     std::to_string(size);
            // Keeps finish_previous() from giving clocks for an instruction whose length is in
            // dispute.
            current_timed_ = false;
        }
        return false;
    }
    const DecodedInstruction& instruction = *current_;
    if (instruction.rep && instruction.form->flow == Flow::string) count_before_ = repeat_count(instruction);
    misaligned_accesses_ = 0;
    data_transfers_ = 0;
    writes_video_ = false;
    if (writes_destination_string(instruction)) {
        uint32_t es = 0;
        uc_reg_read(engine_, UC_X86_REG_ES, &es);
        const uint32_t di = read_register(di_register);
        // The real-mode address before the first iteration: ES A000h and DI 0140h give A0140h,
        // which is video memory. A whole REP run is classed by this starting address.
        const uint32_t linear = ((es & 0xFFFF) << 4) + (instruction.address32 ? di : di & 0xFFFF);
        writes_video_ = linear >= video_memory_begin && linear < video_memory_end;
    }
    multiplier_ = 0;
    if (instruction.form->flow == Flow::multiply) {
        const int bits = operand_bits(instruction);
        // The multiplier is settled before the instruction runs, because the product may overwrite
        // its register. Immediate and memory forms keep this value; a register operand is read
        // below.
        multiplier_ = static_multiplier(instruction, bits);
        if (!instruction.immediate && !instruction.memory) {
            const int number = instruction.rm_register;
            // Byte registers 4 to 7 are the high halves of registers 0 to 3: number 5 is CH, read
            // as bits 8 to 15 of ECX.
            uint32_t value = read_register(bits == 8 ? (number & 3) : number);
            if (bits == 8) value = (number >= 4 ? value >> 8 : value) & 0xFF;
            if (bits == 16) value &= 0xFFFF;
            const bool is_signed = std::string_view(instruction.form->name) == "imul";
            int64_t signed_value = bits == 8    ? static_cast<int8_t>(value)
                                   : bits == 16 ? static_cast<int16_t>(value)
                                                : static_cast<int32_t>(value);
            if (!is_signed) signed_value = static_cast<int64_t>(value);
            // The magnitude is kept: a byte of FFh counts as 1 for imul, being -1, but as 255 for
            // mul. In 64 bits even 80000000h can be negated.
            multiplier_ = static_cast<uint64_t>(signed_value < 0 ? -signed_value : signed_value);
        }
    }
    return true;
}

}  // namespace clock_model
