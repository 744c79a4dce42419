/*
 * Turns the bytes at one code address into a DecodedInstruction in a single forward pass:
 * prefixes, opcode, ModR/M with its memory operand, then the immediate. The order is fixed because
 * each stage decides what the next one reads: prefixes set the operand and address sizes, and the
 * table form, picked with the ModR/M reg field, tells which immediate follows. One ByteReader
 * serves the whole pass, so its final position is the instruction's length. The written registers
 * are worked out last, from the form. Missing bytes or a missing form end the pass with a reason
 * in `error`.
 */
#include "x86_decoder.h"

#include <algorithm>
#include <cstdio>

namespace clock_model {

namespace {

// Two of these numbers are also escapes in the encoding: 4 as a SIB index means no index, and 5 as
// a 32-bit base with mod 0 means no base.
constexpr int sp_register = 4, bp_register = 5, si_register = 6, di_register = 7, bx_register = 3;

// A cursor over bytes that it does not own. A failed read has used up what was left, so position()
// then covers everything that was there to report.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool take(uint8_t& byte) {
        if (position_ >= bytes_.size()) return false;
        byte = bytes_[position_++];
        return true;
    }
    // A little-endian value of 1, 2 or 4 bytes, sign-extended.
    bool take_signed(int size, int64_t& value) {
        // Assembled unsigned and narrowed at the end, which extends the sign: FE FF with size 2
        // gives 0xFFFE, then -2.
        uint32_t raw = 0;
        for (int i = 0; i < size; ++i) {
            uint8_t byte = 0;
            if (!take(byte)) return false;
            raw |= static_cast<uint32_t>(byte) << (8 * i);
        }
        if (size == 1) value = static_cast<int8_t>(raw);
        else if (size == 2) value = static_cast<int16_t>(raw);
        else value = static_cast<int32_t>(raw);
        return true;
    }
    bool skip(int size) {
        // A size of 0 reads nothing and succeeds, as decode_memory_operand needs for an operand
        // without displacement.
        int64_t ignored = 0;
        return take_signed(size, ignored);
    }
    size_t position() const { return position_; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

bool is_segment_override(uint8_t byte) {
    return byte == 0x26 || byte == 0x2E || byte == 0x36 || byte == 0x3E || byte == 0x64 || byte == 0x65;
}

// The register an 8-bit register number belongs to: AH..BH are EAX..EBX.
int full_register(int number, bool byte) { return byte ? (number & 3) : number; }

// The memory operand's base, index and displacement; false when the bytes end.
bool decode_memory_operand(ByteReader& reader, uint8_t mod, uint8_t rm, DecodedInstruction& out) {
    int displacement_size = 0;
    if (!out.address32) {
        static constexpr int8_t bases[8] = {bx_register, bx_register, bp_register, bp_register,
                                            si_register, di_register, bp_register, bx_register};
        static constexpr int8_t indexes[8] = {si_register, di_register, si_register, di_register, -1, -1, -1, -1};
        // This encoding would be [BP] alone, but stands for a bare 16-bit address, so base and
        // index stay -1.
        if (mod == 0 && rm == 6) {
            displacement_size = 2;
        } else {
            out.base = bases[rm];
            out.index = indexes[rm];
            displacement_size = mod == 1 ? 1 : mod == 2 ? 2 : 0;
        }
    } else {
        uint8_t base = rm;
        if (rm == 4) {
            uint8_t sib = 0;
            if (!reader.take(sib)) return false;
            out.sib = true;
            // The scale in the top two bits is not kept. SIB 88h is 10 001 000 in binary: index 1
            // (ECX), base 0 (EAX).
            const uint8_t index = (sib >> 3) & 7;
            base = sib & 7;
            if (index != sp_register) out.index = static_cast<int8_t>(index);
        }
        // Tested after the SIB byte has replaced `base`, so it covers both rm 5 and SIB base 5.
        if (mod == 0 && base == bp_register) {
            displacement_size = 4;
        } else {
            out.base = static_cast<int8_t>(base);
            displacement_size = mod == 1 ? 1 : mod == 2 ? 4 : 0;
        }
    }
    out.displacement = displacement_size != 0;
    return reader.skip(displacement_size);
}

int immediate_size(Immediate immediate, const DecodedInstruction& instruction) {
    const int operand = instruction.operand32 ? 4 : 2;
    switch (immediate) {
        case Immediate::none:
            return 0;
        case Immediate::byte:
            return 1;
        case Immediate::word:
            return 2;
        case Immediate::operand:
            return operand;
        case Immediate::address:
            return instruction.address32 ? 4 : 2;
        case Immediate::far_pointer:
            return operand + 2;
    }
    return 0;
}

std::string hex_bytes(std::span<const uint8_t> bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < bytes.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%s%02X", i == 0 ? "" : " ", bytes[i]);
        text += byte;
    }
    return text;
}

}  // namespace

std::optional<DecodedInstruction> decode_instruction(std::span<const uint8_t> bytes, std::string& error) {
    DecodedInstruction out;
    ByteReader reader(bytes);
    uint8_t byte = 0;
    const auto truncated = [&]() {
        error = "instruction bytes end early: " + hex_bytes(bytes, reader.position());
        return std::nullopt;
    };
    // Prefixes may come in any order; the first byte that is none of them leaves the loop as the
    // opcode.
    for (;;) {
        if (!reader.take(byte)) return truncated();
        if (byte == 0x66) out.operand32 = true;
        else if (byte == 0x67) out.address32 = true;
        else if (byte == 0xF2 || byte == 0xF3) out.rep = true;
        else if (!is_segment_override(byte)) break;
        ++out.prefix_count;
        if (byte != 0xF2 && byte != 0xF3) ++out.costed_prefixes;
    }
    uint16_t opcode = byte;
    if (byte == 0x0F) {
        if (!reader.take(byte)) return truncated();
        opcode = static_cast<uint16_t>(0x0F00 | byte);
        out.opcode_bytes = 2;
    }
    uint8_t modrm = 0;
    // Asked before the form is looked up, because for a group opcode such as FFh the form depends
    // on the reg field in this byte.
    out.modrm = opcode_has_modrm(opcode);
    if (out.modrm && !reader.take(modrm)) return truncated();
    const uint8_t mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
    const OpcodeForm* form = find_opcode_form(opcode, out.modrm ? reg : -1);
    if (form == nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "no timing for opcode %s%02X%s (instruction %s)", opcode > 0xFF ? "0F " : "",
                      opcode & 0xFF, out.modrm ? (std::string(" /") + char('0' + reg)).c_str() : "",
                      hex_bytes(bytes, reader.position()).c_str());
        error = text;
        return std::nullopt;
    }
    out.form = form;
    if (out.modrm) {
        if (mod == 3) {
            out.rm_register = static_cast<int8_t>(rm);
        } else {
            out.memory = true;
            if (!decode_memory_operand(reader, mod, rm, out)) return truncated();
        }
    }
    const int immediate = immediate_size(form->immediate, out);
    // A direct memory address (A0h to A3h) counts as a displacement, not as an immediate. `memory`
    // stays false, since it speaks of the ModR/M operand.
    if (form->immediate == Immediate::address) {
        out.displacement = true;
        if (!reader.skip(immediate)) return truncated();
    } else if (immediate != 0) {
        out.immediate = true;
        // Only the offset of a far pointer is kept: EA 34 12 00 F0 gives 0x1234, and the two
        // segment bytes are skipped.
        const int value_size = form->immediate == Immediate::far_pointer ? immediate - 2 : immediate;
        if (!reader.take_signed(value_size, out.immediate_value) || !reader.skip(immediate - value_size)) {
            return truncated();
        }
    }
    out.length = static_cast<uint8_t>(reader.position());
    // Must come before the copy, as out.bytes has room for 15 bytes.
    if (out.length > longest_instruction) {
        error = "longer than an instruction can be: " + hex_bytes(bytes, out.length);
        return std::nullopt;
    }
    std::copy_n(bytes.begin(), out.length, out.bytes.begin());

    // The form's fixed registers are joined with those the encoding names: pop bx (5Bh) has SP
    // (0x10) fixed and BX (0x08) from the opcode, together 0x18.
    out.writes = form->fixed_writes;
    const bool byte_operands = form->byte_operands;
    const auto write_reg = [&] { out.writes |= register_bit(full_register(reg, byte_operands)); };
    const auto write_rm = [&] {
        if (out.rm_register >= 0) out.writes |= register_bit(full_register(rm, byte_operands));
    };
    switch (form->writes) {
        case Writes::fixed_only:
            break;
        case Writes::reg:
            write_reg();
            break;
        case Writes::rm:
            write_rm();
            break;
        case Writes::reg_and_rm:
            write_reg();
            write_rm();
            break;
        case Writes::opcode_register:
            out.writes |= register_bit(full_register(opcode & 7, byte_operands));
            break;
    }
    if (form->flow == Flow::string && out.rep) out.writes |= register_bit(1);  // the count in CX
    return out;
}

}  // namespace clock_model
