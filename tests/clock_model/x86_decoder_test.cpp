// The decoder's view of an instruction, which the clock rules are built on:
// length, the 386's components, the address's base and index, and the
// registers it writes (the 486's interlock), on encodings that clang -m16
// emits and a few it rarely does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x86_decoder.h"

namespace {

using clock_model::register_bit;

// The registers' numbers in x86 instruction encoding, so they compare directly with a decoded base
// or index and serve as arguments to register_bit. ESP, number 4, has no name here: the cases that
// need it write 4.
constexpr int eax = 0, ecx = 1, ebx = 3, ebp = 5, esi = 6, edi = 7;

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // Equals the size of bytes in each case, as the encodings carry nothing after the instruction.
    int length;
    // A whole displacement or immediate counts as one component, and every other byte, prefixes
    // included, as one each: C6 87 00 10 05 is opcode, ModRM, displacement and immediate, so 4
    // components in 5 bytes.
    int components;
    // A register number, or -1 where the address has no base; index follows the same rule.
    int base;
    int index;
    // Whole registers, even for a write to AX or AH, and implicit ones too: pop also writes ESP,
    // rep movsd ECX, ESI and EDI. A store to memory alone gives 0.
    clock_model::RegisterSet writes;
    bool displacement;
    // Also true for a jump's relative offset or far pointer, which do not count as a displacement.
    bool immediate;
};

const DecodeCase decode_cases[] = {
    {"mov ax, [bp+di+8]", {0x8B, 0x43, 0x08}, 3, 3, ebp, edi, register_bit(eax), true, false},
    {"movzx ebx, word [esi+1A2Eh]",
     {0x67, 0x66, 0x0F, 0xB7, 0x9E, 0x2E, 0x1A, 0x00, 0x00},
     9,
     6,
     esi,
     -1,
     register_bit(ebx),
     true,
     false},
    {"mov fs:[ecx+esi+13Dh], bl",
     {0x64, 0x67, 0x88, 0x9C, 0x31, 0x3D, 0x01, 0x00, 0x00},
     9,
     6,
     ecx,
     esi,
     0,
     true,
     false},
    {"mov ax, [esi*2+1000h]: SIB without a base",
     {0x67, 0x8B, 0x04, 0x75, 0x00, 0x10, 0x00, 0x00},
     8,
     5,
     -1,
     esi,
     register_bit(eax),
     true,
     false},
    {"mov eax, [esp]: SIB without an index",
     {0x67, 0x66, 0x8B, 0x04, 0x24},
     5,
     5,
     4,
     -1,
     register_bit(eax),
     false,
     false},
    {"mov al, [2A78h] with 67h: a 32-bit offset",
     {0x67, 0xA0, 0x78, 0x2A, 0x00, 0x00},
     6,
     3,
     -1,
     -1,
     register_bit(eax),
     true,
     false},
    {"mov ah, [1000h]: AH is part of EAX", {0x8A, 0x26, 0x00, 0x10}, 4, 3, -1, -1, register_bit(eax), true, false},
    {"mov byte [bx+1000h], 5", {0xC6, 0x87, 0x00, 0x10, 0x05}, 5, 4, ebx, -1, 0, true, true},
    {"rep movsd",
     {0xF3, 0x66, 0xA5},
     3,
     3,
     -1,
     -1,
     static_cast<clock_model::RegisterSet>(register_bit(ecx) | register_bit(esi) | register_bit(edi)),
     false,
     false},
    {"imul ecx, ecx, 1540h", {0x66, 0x69, 0xC9, 0x40, 0x15, 0x00, 0x00}, 7, 4, -1, -1, register_bit(ecx), false, true},
    {"jne near (16-bit)", {0x0F, 0x85, 0x59, 0xFF}, 4, 3, -1, -1, 0, false, true},
    {"jmp far with a 32-bit offset", {0x66, 0xEA, 0x00, 0x00, 0x00, 0x00, 0x34, 0x12}, 8, 3, -1, -1, 0, false, true},
    {"pop esi",
     {0x66, 0x5E},
     2,
     2,
     -1,
     -1,
     static_cast<clock_model::RegisterSet>(register_bit(4) | register_bit(esi)),
     false,
     false},
    {"xchg ax, di",
     {0x97},
     1,
     1,
     -1,
     -1,
     static_cast<clock_model::RegisterSet>(register_bit(eax) | register_bit(edi)),
     false,
     false},
};

TEST(X86Decoder, DecodesWhatTheClockRulesUse) {
    for (const DecodeCase& c : decode_cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto decoded = clock_model::decode_instruction(c.bytes, error);
        // Must stop the test here, since the checks below dereference the result.
        ASSERT_TRUE(decoded.has_value()) << error;
        EXPECT_EQ(decoded->length, c.length);
        EXPECT_EQ(decoded->components(), c.components);
        EXPECT_EQ(decoded->base, c.base);
        EXPECT_EQ(decoded->index, c.index);
        EXPECT_EQ(decoded->writes, c.writes);
        EXPECT_EQ(decoded->displacement, c.displacement);
        EXPECT_EQ(decoded->immediate, c.immediate);
    }
}

TEST(X86Decoder, RefusesWhatHasNoTiming) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        // Only a part of the message, looked for anywhere in it. For D3 D0 the /2 is the ModRM
        // byte's middle three bits: D0h is 11 010 000.
        const char* reason;
    } refused[] = {
        {"bswap: not a 386 instruction", {0x0F, 0xC8}, "no timing for opcode 0F C8"},
        {"lock prefix", {0xF0, 0x01, 0x07}, "no timing for opcode F0"},
        {"rcl by CL: data-dependent on the 486", {0xD3, 0xD0}, "no timing for opcode D3 /2"},
        {"prefixes only", {0x66, 0x67}, "end early"},
        {"a displacement cut short", {0x8B, 0x87, 0x00}, "end early"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Fresh for each case, so a message left by the one before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(clock_model::decode_instruction(r.bytes, error).has_value());
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    }
}

}  // namespace
