/*
 * Holds the clocks of the x86 instructions that can be timed on the 386 and 486, and answers the
 * decoder's questions about an opcode. Three constant tables are the source: the main rows, the
 * REP figures and the 32-bit division figures. build_table joins them into one form per opcode and
 * group, and table() files these by opcode at the first lookup and keeps them. The decoder calls
 * opcode_has_modrm first, since the ModR/M byte supplies the reg field that find_opcode_form needs
 * to tell a group's forms apart. An instruction becomes decodable by getting a row.
 */
#include "x86_timings.h"

#include <array>
#include <cstddef>
#include <vector>

namespace clock_model {

namespace {

// One row of the table: a form of `span` opcodes from `opcode` on (the
// register in the low three bits of the opcode, or a condition code) for
// the ModR/M reg field `group` (-1 for any).
struct FormRow {
    // Opcodes of the 0Fh page carry that byte on top, just as decode_instruction composes them:
    // 0x0F80 is a conditional jump, while 0x80 is the group of arithmetic with an 8-bit immediate.
    // Several rows may share an opcode only if their groups differ, because a lookup returns the
    // first form that fits.
    uint16_t opcode;
    // Counts the first opcode too, and build_table makes a separate form for each one covered.
    // xchg at 0x91 with span 7 covers 91h to 97h and so leaves 90h to the nop row. Rows without a
    // group must not overlap, or the later one would never be found.
    uint8_t span;
    // A row with -1 accepts every reg value and would hide later rows of the same opcode. A group
    // needs no row for each of its eight values: FFh has none for /3, so that instruction counts
    // as one without a timing and the decoder rejects it.
    int8_t group;
    // Points to a string literal, which lives for the whole run. It names the form and not the
    // exact instruction: the sixteen conditions of 70h to 7Fh are all "jcc".
    const char* name;
    // Rows that share an opcode must agree on this, since opcode_has_modrm reads it from the first
    // of them. A wrong value moves the place where the decoder looks for the immediate, and with
    // it the instruction's length.
    bool modrm;
    // A kind rather than a size, because the size depends on prefixes that the table does not
    // know: immv is 2 bytes, or 4 after 66h, and moffs is 2 bytes, or 4 after 67h. The distance of
    // a relative jump or call is entered as an immediate as well, so it counts as one of the
    // instruction's components.
    Immediate immediate;
    // Tells the decoder how to read a register number when it records a write. In mov ah, imm8
    // (B4h) the number is 4, which means AH here and is recorded as register 0; in a 16-bit form
    // the same number would be SP. The immediate's size does not follow from it: 83h has 16- or
    // 32-bit operands and a one-byte immediate.
    bool byte_operands;
    // The decoder itself acts only on `string`, where a REP prefix adds CX to the written
    // registers. The value also settles how the clock pair is to be read, as `conditional` turns
    // it into taken and not taken.
    Flow flow;
    // Where there is no choice to make, both numbers are the same. That includes forms that touch
    // memory without a ModR/M operand, such as mov al, moffs (A0h) with { 4,  4} on the 386, so
    // either number may be picked. The 386 figures of jumps, calls and returns leave out the
    // manual's added term m, which counts the components of the instruction jumped to.
    Clocks2 i386, i486;  // register and memory operand; taken and not taken for a conditional jump
    // Names the operand that receives the result, whether it is a register or memory. The decoder
    // drops a memory destination: add [bx], ax (01 07) is `to_rm` but records no written register,
    // while add bx, ax (01 C3) records BX.
    Writes writes;
    // Registers written whatever the operands are, with bit n for register n. They are added to
    // what `writes` selects and do not replace it. A 16-bit mul leaves its product in DX:AX and so
    // has AX | DX, which is 0x05.
    uint8_t fixed_writes;
};

// The bits have to match register_bit in the decoder's header: SP is register 4, hence 0x10. Each
// stands for the whole register, so a form that changes only AL or AH has AX. CX and BX need no
// name, as no row has them fixed; the decoder adds CX itself for a repeated string instruction.
// ALL is for popa, and includes SP because the pops move it.
constexpr uint8_t AX = 0x01, DX = 0x04, SP = 0x10, BP = 0x20, SI = 0x40, DI = 0x80, ALL = 0xFF;
// These and b8 and bv are all plain bool, so the compiler accepts a row whose ModR/M and operand
// columns are exchanged. Keep to the column order above the rows.
constexpr bool rm = true, __ = false;  // a ModR/M byte, or none
// bv leaves the choice between 16 and 32 bits to the 66h prefix, so one row serves both sizes. It
// also fills the column where there is no operand at all, as in cld or ret.
constexpr bool b8 = true, bv = false;  // 8-bit operands, or 16- and 32-bit
// `conditional` is used by both jcc rows and jcxz, the forms whose clock pair means taken and not
// taken. `string` is used by exactly the opcodes that have a row in `repeats`. `multiply` is kept
// apart because the 386's time for a multiplication depends on the multiplier's value, which a
// fixed pair can't express.
constexpr Flow straight = Flow::straight, conditional = Flow::conditional, transfer = Flow::transfer,
               string = Flow::string, multiply = Flow::multiply;
// imm8 is one byte even where the operands are wider, as in 83h, whose immediate the processor
// sign-extends. imm16 is for the returns that also drop arguments, and stays at two bytes after a
// 66h prefix, unlike immv. `far` is an offset of operand size followed by a two-byte segment.
constexpr Immediate none = Immediate::none, imm8 = Immediate::byte, imm16 = Immediate::word, immv = Immediate::operand,
                    moffs = Immediate::address, far = Immediate::far_pointer;
// `fixed` with 0 in the last column is also the entry for forms that write no general register,
// such as cmp, out and the jumps. xchg with a ModR/M byte needs `to_both`, since each operand
// receives the other's value. `to_op` takes the register from the low three bits of the opcode, so
// 91h is CX, and its AX partner is given as fixed.
constexpr Writes fixed = Writes::fixed_only, to_reg = Writes::reg, to_rm = Writes::rm, to_both = Writes::reg_and_rm,
                 to_op = Writes::opcode_register;

// Clocks from the 80386 Programmer's Reference Manual, chapter 17 ("Clocks",
// real mode), and the i486 Programmer's Reference Manual (integer timing,
// cache hit). Shifts and rotates go by an immediate (C0h, C1h), by 1 (D0h,
// D1h) or by CL (D2h, D3h); RCL and RCR take a data-dependent time on the
// 486 except by 1, so only that form of theirs is here.
// clang-format off
constexpr FormRow rows[] = {
// opcode     span group name         ModR/M imm operands flow    386       486       writes   fixed writes
    {0x00,    1, -1, "add",           rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x01,    1, -1, "add",           rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x02,    1, -1, "add",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x03,    1, -1, "add",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x04,    1, -1, "add",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x05,    1, -1, "add",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x06,    1, -1, "push sreg",     __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   SP},
    {0x07,    1, -1, "pop sreg",      __, none,  bv, straight,    { 7,  7}, { 3,  3}, fixed,   SP},
    {0x08,    1, -1, "or",            rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x09,    1, -1, "or",            rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x0A,    1, -1, "or",            rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x0B,    1, -1, "or",            rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x0C,    1, -1, "or",            __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x0D,    1, -1, "or",            __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x0E,    1, -1, "push sreg",     __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   SP},
    {0x10,    1, -1, "adc",           rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x11,    1, -1, "adc",           rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x12,    1, -1, "adc",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x13,    1, -1, "adc",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x14,    1, -1, "adc",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x15,    1, -1, "adc",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x16,    1, -1, "push sreg",     __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   SP},
    {0x17,    1, -1, "pop sreg",      __, none,  bv, straight,    { 7,  7}, { 3,  3}, fixed,   SP},
    {0x18,    1, -1, "sbb",           rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x19,    1, -1, "sbb",           rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x1A,    1, -1, "sbb",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x1B,    1, -1, "sbb",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x1C,    1, -1, "sbb",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x1D,    1, -1, "sbb",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x1E,    1, -1, "push sreg",     __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   SP},
    {0x1F,    1, -1, "pop sreg",      __, none,  bv, straight,    { 7,  7}, { 3,  3}, fixed,   SP},
    {0x20,    1, -1, "and",           rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x21,    1, -1, "and",           rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x22,    1, -1, "and",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x23,    1, -1, "and",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x24,    1, -1, "and",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x25,    1, -1, "and",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x28,    1, -1, "sub",           rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x29,    1, -1, "sub",           rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x2A,    1, -1, "sub",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x2B,    1, -1, "sub",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x2C,    1, -1, "sub",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x2D,    1, -1, "sub",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x30,    1, -1, "xor",           rm, none,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x31,    1, -1, "xor",           rm, none,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x32,    1, -1, "xor",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x33,    1, -1, "xor",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, to_reg,  0},
    {0x34,    1, -1, "xor",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x35,    1, -1, "xor",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   AX},
    {0x38,    1, -1, "cmp",           rm, none,  b8, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x39,    1, -1, "cmp",           rm, none,  bv, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x3A,    1, -1, "cmp",           rm, none,  b8, straight,    { 2,  6}, { 1,  2}, fixed,   0},
    {0x3B,    1, -1, "cmp",           rm, none,  bv, straight,    { 2,  6}, { 1,  2}, fixed,   0},
    {0x3C,    1, -1, "cmp",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   0},
    {0x3D,    1, -1, "cmp",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   0},
    {0x40,    8, -1, "inc",           __, none,  bv, straight,    { 2,  2}, { 1,  1}, to_op,   0},
    {0x48,    8, -1, "dec",           __, none,  bv, straight,    { 2,  2}, { 1,  1}, to_op,   0},
    {0x50,    8, -1, "push",          __, none,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   SP},
    {0x58,    8, -1, "pop",           __, none,  bv, straight,    { 4,  4}, { 1,  1}, to_op,   SP},
    {0x60,    1, -1, "pusha",         __, none,  bv, straight,    {18, 18}, {11, 11}, fixed,   SP},
    {0x61,    1, -1, "popa",          __, none,  bv, straight,    {24, 24}, { 9,  9}, fixed,   ALL},
    {0x68,    1, -1, "push",          __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   SP},
    {0x69,    1, -1, "imul",          rm, immv,  bv, multiply,    { 9, 12}, {13, 13}, to_reg,  0},
    {0x6A,    1, -1, "push",          __, imm8,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   SP},
    {0x6B,    1, -1, "imul",          rm, imm8,  bv, multiply,    { 9, 12}, {13, 13}, to_reg,  0},
    {0x70,   16, -1, "jcc",           __, imm8,  bv, conditional, { 7,  3}, { 3,  1}, fixed,   0},
    {0x80,    1,  0, "add",           rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  1, "or",            rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  2, "adc",           rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  3, "sbb",           rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  4, "and",           rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  5, "sub",           rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  6, "xor",           rm, imm8,  b8, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x80,    1,  7, "cmp",           rm, imm8,  b8, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x81,    1,  0, "add",           rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  1, "or",            rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  2, "adc",           rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  3, "sbb",           rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  4, "and",           rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  5, "sub",           rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  6, "xor",           rm, immv,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x81,    1,  7, "cmp",           rm, immv,  bv, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x83,    1,  0, "add",           rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  1, "or",            rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  2, "adc",           rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  3, "sbb",           rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  4, "and",           rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  5, "sub",           rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  6, "xor",           rm, imm8,  bv, straight,    { 2,  7}, { 1,  3}, to_rm,   0},
    {0x83,    1,  7, "cmp",           rm, imm8,  bv, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x84,    1, -1, "test",          rm, none,  b8, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x85,    1, -1, "test",          rm, none,  bv, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0x86,    1, -1, "xchg",          rm, none,  b8, straight,    { 3,  5}, { 3,  5}, to_both, 0},
    {0x87,    1, -1, "xchg",          rm, none,  bv, straight,    { 3,  5}, { 3,  5}, to_both, 0},
    {0x88,    1, -1, "mov",           rm, none,  b8, straight,    { 2,  2}, { 1,  1}, to_rm,   0},
    {0x89,    1, -1, "mov",           rm, none,  bv, straight,    { 2,  2}, { 1,  1}, to_rm,   0},
    {0x8A,    1, -1, "mov",           rm, none,  b8, straight,    { 2,  4}, { 1,  1}, to_reg,  0},
    {0x8B,    1, -1, "mov",           rm, none,  bv, straight,    { 2,  4}, { 1,  1}, to_reg,  0},
    {0x8C,    1, -1, "mov r/m, sreg", rm, none,  bv, straight,    { 2,  2}, { 3,  3}, to_rm,   0},
    {0x8D,    1, -1, "lea",           rm, none,  bv, straight,    { 2,  2}, { 1,  1}, to_reg,  0},
    {0x8E,    1, -1, "mov sreg, r/m", rm, none,  bv, straight,    { 2,  5}, { 3,  3}, fixed,   0},
    {0x8F,    1,  0, "pop",           rm, none,  bv, straight,    { 4,  5}, { 4,  6}, to_rm,   SP},
    {0x90,    1, -1, "nop",           __, none,  bv, straight,    { 3,  3}, { 1,  1}, fixed,   0},
    {0x91,    7, -1, "xchg",          __, none,  bv, straight,    { 3,  3}, { 3,  3}, to_op,   AX},
    {0x98,    1, -1, "cbw",           __, none,  bv, straight,    { 3,  3}, { 3,  3}, fixed,   AX},
    {0x99,    1, -1, "cwd",           __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   DX},
    {0x9C,    1, -1, "pushf",         __, none,  bv, straight,    { 4,  4}, { 4,  4}, fixed,   SP},
    {0x9D,    1, -1, "popf",          __, none,  bv, straight,    { 5,  5}, { 9,  9}, fixed,   SP},
    {0x9E,    1, -1, "sahf",          __, none,  bv, straight,    { 3,  3}, { 2,  2}, fixed,   0},
    {0x9F,    1, -1, "lahf",          __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   AX},
    {0xA0,    1, -1, "mov al, moffs", __, moffs, b8, straight,    { 4,  4}, { 1,  1}, fixed,   AX},
    {0xA1,    1, -1, "mov ax, moffs", __, moffs, bv, straight,    { 4,  4}, { 1,  1}, fixed,   AX},
    {0xA2,    1, -1, "mov moffs, al", __, moffs, b8, straight,    { 2,  2}, { 1,  1}, fixed,   0},
    {0xA3,    1, -1, "mov moffs, ax", __, moffs, bv, straight,    { 2,  2}, { 1,  1}, fixed,   0},
    {0xA4,    1, -1, "movs",          __, none,  b8, string,      { 7,  7}, { 7,  7}, fixed,   SI | DI},
    {0xA5,    1, -1, "movs",          __, none,  bv, string,      { 7,  7}, { 7,  7}, fixed,   SI | DI},
    {0xA6,    1, -1, "cmps",          __, none,  b8, string,      {10, 10}, { 8,  8}, fixed,   SI | DI},
    {0xA7,    1, -1, "cmps",          __, none,  bv, string,      {10, 10}, { 8,  8}, fixed,   SI | DI},
    {0xA8,    1, -1, "test",          __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, fixed,   0},
    {0xA9,    1, -1, "test",          __, immv,  bv, straight,    { 2,  2}, { 1,  1}, fixed,   0},
    {0xAA,    1, -1, "stos",          __, none,  b8, string,      { 4,  4}, { 5,  5}, fixed,   DI},
    {0xAB,    1, -1, "stos",          __, none,  bv, string,      { 4,  4}, { 5,  5}, fixed,   DI},
    {0xAC,    1, -1, "lods",          __, none,  b8, string,      { 5,  5}, { 5,  5}, fixed,   AX | SI},
    {0xAD,    1, -1, "lods",          __, none,  bv, string,      { 5,  5}, { 5,  5}, fixed,   AX | SI},
    {0xAE,    1, -1, "scas",          __, none,  b8, string,      { 7,  7}, { 6,  6}, fixed,   DI},
    {0xAF,    1, -1, "scas",          __, none,  bv, string,      { 7,  7}, { 6,  6}, fixed,   DI},
    {0xB0,    8, -1, "mov",           __, imm8,  b8, straight,    { 2,  2}, { 1,  1}, to_op,   0},
    {0xB8,    8, -1, "mov",           __, immv,  bv, straight,    { 2,  2}, { 1,  1}, to_op,   0},
    {0xC0,    1,  0, "rol",           rm, imm8,  b8, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC0,    1,  1, "ror",           rm, imm8,  b8, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC0,    1,  4, "shl",           rm, imm8,  b8, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC0,    1,  5, "shr",           rm, imm8,  b8, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC0,    1,  6, "sal",           rm, imm8,  b8, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC0,    1,  7, "sar",           rm, imm8,  b8, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC1,    1,  0, "rol",           rm, imm8,  bv, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC1,    1,  1, "ror",           rm, imm8,  bv, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC1,    1,  4, "shl",           rm, imm8,  bv, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC1,    1,  5, "shr",           rm, imm8,  bv, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC1,    1,  6, "sal",           rm, imm8,  bv, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC1,    1,  7, "sar",           rm, imm8,  bv, straight,    { 3,  7}, { 2,  4}, to_rm,   0},
    {0xC2,    1, -1, "ret imm16",     __, imm16, bv, transfer,    {10, 10}, { 5,  5}, fixed,   SP},
    {0xC3,    1, -1, "ret",           __, none,  bv, transfer,    {10, 10}, { 5,  5}, fixed,   SP},
    {0xC4,    1, -1, "les",           rm, none,  bv, straight,    { 7,  7}, { 6,  6}, to_reg,  0},
    {0xC5,    1, -1, "lds",           rm, none,  bv, straight,    { 7,  7}, { 6,  6}, to_reg,  0},
    {0xC6,    1,  0, "mov",           rm, imm8,  b8, straight,    { 2,  2}, { 1,  1}, to_rm,   0},
    {0xC7,    1,  0, "mov",           rm, immv,  bv, straight,    { 2,  2}, { 1,  1}, to_rm,   0},
    {0xC9,    1, -1, "leave",         __, none,  bv, straight,    { 4,  4}, { 5,  5}, fixed,   SP | BP},
    {0xCA,    1, -1, "retf imm16",    __, imm16, bv, transfer,    {18, 18}, {13, 13}, fixed,   SP},
    {0xCB,    1, -1, "retf",          __, none,  bv, transfer,    {18, 18}, {13, 13}, fixed,   SP},
    {0xCC,    1, -1, "int 3",         __, none,  bv, straight,    {33, 33}, {26, 26}, fixed,   SP},
    {0xCD,    1, -1, "int",           __, imm8,  bv, straight,    {37, 37}, {26, 26}, fixed,   SP},
    {0xCF,    1, -1, "iret",          __, none,  bv, straight,    {22, 22}, {15, 15}, fixed,   SP},
    {0xD0,    1,  0, "rol",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  1, "ror",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  2, "rcl",           rm, none,  b8, straight,    { 9, 10}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  3, "rcr",           rm, none,  b8, straight,    { 9, 10}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  4, "shl",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  5, "shr",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  6, "sal",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD0,    1,  7, "sar",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  0, "rol",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  1, "ror",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  2, "rcl",           rm, none,  bv, straight,    { 9, 10}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  3, "rcr",           rm, none,  bv, straight,    { 9, 10}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  4, "shl",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  5, "shr",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  6, "sal",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD1,    1,  7, "sar",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD2,    1,  0, "rol",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD2,    1,  1, "ror",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD2,    1,  4, "shl",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD2,    1,  5, "shr",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD2,    1,  6, "sal",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD2,    1,  7, "sar",           rm, none,  b8, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD3,    1,  0, "rol",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD3,    1,  1, "ror",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD3,    1,  4, "shl",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD3,    1,  5, "shr",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD3,    1,  6, "sal",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xD3,    1,  7, "sar",           rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0xE3,    1, -1, "jcxz",          __, imm8,  bv, conditional, { 9,  5}, { 8,  5}, fixed,   0},
    {0xE4,    1, -1, "in al, imm8",   __, imm8,  b8, straight,    {12, 12}, {14, 14}, fixed,   AX},
    {0xE5,    1, -1, "in ax, imm8",   __, imm8,  bv, straight,    {12, 12}, {14, 14}, fixed,   AX},
    {0xE6,    1, -1, "out imm8, al",  __, imm8,  b8, straight,    {10, 10}, {16, 16}, fixed,   0},
    {0xE7,    1, -1, "out imm8, ax",  __, imm8,  bv, straight,    {10, 10}, {16, 16}, fixed,   0},
    {0xE8,    1, -1, "call",          __, immv,  bv, transfer,    { 7,  7}, { 3,  3}, fixed,   SP},
    {0xE9,    1, -1, "jmp",           __, immv,  bv, transfer,    { 7,  7}, { 3,  3}, fixed,   0},
    {0xEA,    1, -1, "jmp far",       __, far,   bv, transfer,    {12, 12}, {17, 17}, fixed,   0},
    {0xEB,    1, -1, "jmp short",     __, imm8,  bv, transfer,    { 7,  7}, { 3,  3}, fixed,   0},
    {0xEC,    1, -1, "in al, dx",     __, none,  b8, straight,    {13, 13}, {14, 14}, fixed,   AX},
    {0xED,    1, -1, "in ax, dx",     __, none,  bv, straight,    {13, 13}, {14, 14}, fixed,   AX},
    {0xEE,    1, -1, "out dx, al",    __, none,  b8, straight,    {11, 11}, {16, 16}, fixed,   0},
    {0xEF,    1, -1, "out dx, ax",    __, none,  bv, straight,    {11, 11}, {16, 16}, fixed,   0},
    {0xF4,    1, -1, "hlt",           __, none,  bv, straight,    { 5,  5}, { 4,  4}, fixed,   0},
    {0xF5,    1, -1, "cmc",           __, none,  bv, straight,    { 2,  2}, { 2,  2}, fixed,   0},
    {0xF6,    1,  0, "test",          rm, imm8,  b8, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0xF6,    1,  2, "not",           rm, none,  b8, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xF6,    1,  3, "neg",           rm, none,  b8, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xF6,    1,  4, "mul",           rm, none,  b8, multiply,    { 9, 12}, {13, 13}, fixed,   AX},
    {0xF6,    1,  5, "imul",          rm, none,  b8, multiply,    { 9, 12}, {13, 13}, fixed,   AX},
    {0xF6,    1,  6, "div",           rm, none,  b8, straight,    {14, 17}, {16, 16}, fixed,   AX},
    {0xF6,    1,  7, "idiv",          rm, none,  b8, straight,    {19, 22}, {19, 20}, fixed,   AX},
    {0xF7,    1,  0, "test",          rm, immv,  bv, straight,    { 2,  5}, { 1,  2}, fixed,   0},
    {0xF7,    1,  2, "not",           rm, none,  bv, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xF7,    1,  3, "neg",           rm, none,  bv, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xF7,    1,  4, "mul",           rm, none,  bv, multiply,    { 9, 12}, {13, 13}, fixed,   AX | DX},
    {0xF7,    1,  5, "imul",          rm, none,  bv, multiply,    { 9, 12}, {13, 13}, fixed,   AX | DX},
    {0xF7,    1,  6, "div",           rm, none,  bv, straight,    {22, 25}, {24, 24}, fixed,   AX | DX},
    {0xF7,    1,  7, "idiv",          rm, none,  bv, straight,    {27, 30}, {27, 28}, fixed,   AX | DX},
    {0xF8,    1, -1, "clc",           __, none,  bv, straight,    { 2,  2}, { 2,  2}, fixed,   0},
    {0xF9,    1, -1, "stc",           __, none,  bv, straight,    { 2,  2}, { 2,  2}, fixed,   0},
    {0xFA,    1, -1, "cli",           __, none,  bv, straight,    { 3,  3}, { 5,  5}, fixed,   0},
    {0xFB,    1, -1, "sti",           __, none,  bv, straight,    { 3,  3}, { 5,  5}, fixed,   0},
    {0xFC,    1, -1, "cld",           __, none,  bv, straight,    { 2,  2}, { 2,  2}, fixed,   0},
    {0xFD,    1, -1, "std",           __, none,  bv, straight,    { 2,  2}, { 2,  2}, fixed,   0},
    {0xFE,    1,  0, "inc",           rm, none,  b8, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xFE,    1,  1, "dec",           rm, none,  b8, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xFF,    1,  0, "inc",           rm, none,  bv, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xFF,    1,  1, "dec",           rm, none,  bv, straight,    { 2,  6}, { 1,  3}, to_rm,   0},
    {0xFF,    1,  2, "call r/m",      rm, none,  bv, transfer,    { 7, 10}, { 5,  5}, fixed,   SP},
    {0xFF,    1,  4, "jmp r/m",       rm, none,  bv, transfer,    { 7, 10}, { 5,  5}, fixed,   0},
    {0xFF,    1,  6, "push r/m",      rm, none,  bv, straight,    { 2,  5}, { 1,  4}, fixed,   SP},
    {0x0F80, 16, -1, "jcc",           __, immv,  bv, conditional, { 7,  3}, { 3,  1}, fixed,   0},
    {0x0F90, 16, -1, "setcc",         rm, none,  b8, straight,    { 4,  5}, { 4,  3}, to_rm,   0},
    {0x0FA0,  1, -1, "push sreg",     __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   SP},
    {0x0FA1,  1, -1, "pop sreg",      __, none,  bv, straight,    { 7,  7}, { 3,  3}, fixed,   SP},
    {0x0FA3,  1, -1, "bt",            rm, none,  bv, straight,    { 3, 12}, { 3,  8}, fixed,   0},
    {0x0FA4,  1, -1, "shld",          rm, imm8,  bv, straight,    { 3,  7}, { 2,  3}, to_rm,   0},
    {0x0FA5,  1, -1, "shld cl",       rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0x0FA8,  1, -1, "push sreg",     __, none,  bv, straight,    { 2,  2}, { 3,  3}, fixed,   SP},
    {0x0FA9,  1, -1, "pop sreg",      __, none,  bv, straight,    { 7,  7}, { 3,  3}, fixed,   SP},
    {0x0FAB,  1, -1, "bts",           rm, none,  bv, straight,    { 6, 13}, { 6, 13}, to_rm,   0},
    {0x0FAC,  1, -1, "shrd",          rm, imm8,  bv, straight,    { 3,  7}, { 2,  3}, to_rm,   0},
    {0x0FAD,  1, -1, "shrd cl",       rm, none,  bv, straight,    { 3,  7}, { 3,  4}, to_rm,   0},
    {0x0FAF,  1, -1, "imul",          rm, none,  bv, multiply,    { 9, 12}, {13, 13}, to_reg,  0},
    {0x0FB2,  1, -1, "lss",           rm, none,  bv, straight,    { 7,  7}, { 6,  6}, to_reg,  SP},
    {0x0FB3,  1, -1, "btr",           rm, none,  bv, straight,    { 6, 13}, { 6, 13}, to_rm,   0},
    {0x0FB4,  1, -1, "lfs",           rm, none,  bv, straight,    { 7,  7}, { 6,  6}, to_reg,  0},
    {0x0FB5,  1, -1, "lgs",           rm, none,  bv, straight,    { 7,  7}, { 6,  6}, to_reg,  0},
    {0x0FB6,  1, -1, "movzx",         rm, none,  b8, straight,    { 3,  6}, { 3,  3}, to_reg,  0},
    {0x0FB7,  1, -1, "movzx",         rm, none,  bv, straight,    { 3,  6}, { 3,  3}, to_reg,  0},
    {0x0FBA,  1,  4, "bt",            rm, imm8,  bv, straight,    { 3,  6}, { 3,  3}, fixed,   0},
    {0x0FBA,  1,  5, "bts",           rm, imm8,  bv, straight,    { 6,  8}, { 6,  8}, to_rm,   0},
    {0x0FBA,  1,  6, "btr",           rm, imm8,  bv, straight,    { 6,  8}, { 6,  8}, to_rm,   0},
    {0x0FBA,  1,  7, "btc",           rm, imm8,  bv, straight,    { 6,  8}, { 6,  8}, to_rm,   0},
    {0x0FBB,  1, -1, "btc",           rm, none,  bv, straight,    { 6, 13}, { 6, 13}, to_rm,   0},
    {0x0FBE,  1, -1, "movsx",         rm, none,  b8, straight,    { 3,  6}, { 3,  3}, to_reg,  0},
    {0x0FBF,  1, -1, "movsx",         rm, none,  bv, straight,    { 3,  6}, { 3,  3}, to_reg,  0},
};

// The string instructions with REP: base + per iteration.
struct RepeatRow {
    // Enough to find the form, since string instructions have no ModR/M byte and so no group. The
    // byte and the word opcode of each instruction have their own rows with equal figures.
    uint16_t opcode;
    // For a rep movs of 100 iterations { 5, 4} gives 5 + 100 * 4 = 405 clocks on the 386, and {12,
    // 3} gives 12 + 100 * 3 = 312 on the 486. The 7 clocks in the main rows are for a single movs
    // without the prefix.
    RepeatClocks i386, i486;
};
// Every `string` row of the main table needs its counterpart here. Nothing checks this: with a row
// missing, build_table would leave the form's repeat figures at their initial values and report no
// error. cmps and scas can end on a comparison before CX reaches zero, so their iterations are not
// simply the starting count.
constexpr RepeatRow repeats[] = {
//   opcode  386      486
    {0xA4, { 5, 4}, {12, 3}},
    {0xA5, { 5, 4}, {12, 3}},
    {0xA6, { 5, 9}, { 7, 7}},
    {0xA7, { 5, 9}, { 7, 7}},
    {0xAA, { 5, 5}, { 7, 4}},
    {0xAB, { 5, 5}, { 7, 4}},
    {0xAC, { 5, 6}, { 7, 4}},
    {0xAD, { 5, 6}, { 7, 4}},
    {0xAE, { 5, 8}, { 7, 5}},
    {0xAF, { 5, 8}, { 7, 5}},
};

// Where the 32-bit operand size takes longer than the 16-bit (the rows
// above): the division.
struct DwordRow {
    uint16_t opcode;
    // The opcode alone would not do: F7h also holds test, not, neg, mul and imul under other reg
    // values, and these must not receive the division's figures.
    int8_t group;
    // Register and memory operand, as in the main rows. Each figure is 16 clocks above its 16-bit
    // counterpart: div by a register takes 22 on the 386 with 16-bit operands and 38 with 32-bit
    // ones.
    Clocks2 i386, i486;
};
// The 66h prefix does not change the opcode, so one form has to carry the figures of both sizes,
// and these go beside the 16-bit ones instead of into a form of their own. Division by a byte has
// its own opcode, F6h, and is not concerned.
constexpr DwordRow dword_forms[] = {
//   opcode group 386      486
    {0xF7, 6, {38, 41}, {40, 40}},
    {0xF7, 7, {43, 46}, {43, 44}},
};
// clang-format on

std::vector<OpcodeForm> build_table() {
    // Expands the compact rows into one form per opcode and group and adds the figures of the two
    // smaller tables. The side tables are searched again for each opcode, which is cheap enough
    // because table() calls this only once.
    std::vector<OpcodeForm> forms;
    for (const FormRow& row : rows) {
        // A span of 16 at 0x0F80 gives 0F80h to 0F8Fh. The highest opcode in the rows is 0x0FBF,
        // so the 16-bit counter can't wrap around.
        for (uint16_t opcode = row.opcode; opcode < row.opcode + row.span; ++opcode) {
            // Filled by position, so this list must follow the order of OpcodeForm's members. The
            // form gets the opcode of this turn and not the row's first one, because table() files
            // it by that number; the span has served its purpose and is dropped.
            OpcodeForm form{opcode,   row.group, row.name, row.modrm,  row.immediate,   row.byte_operands,
                            row.flow, row.i386,  row.i486, row.writes, row.fixed_writes};
            // Only string opcodes find a match; for the others the repeat figures stay as
            // initialised.
            for (const RepeatRow& repeat : repeats) {
                if (repeat.opcode == opcode) {
                    form.rep386 = repeat.i386;
                    form.rep486 = repeat.i486;
                }
            }
            for (const DwordRow& dword : dword_forms) {
                // The groups must be equal here, whereas in find_opcode_form a group of -1 fits
                // any reg field. Of the F7h forms, /6 and /7 therefore get 32-bit figures and the
                // rest keep the initial values.
                if (dword.opcode == opcode && dword.group == row.group) {
                    form.i386_dword = dword.i386;
                    form.i486_dword = dword.i486;
                }
            }
            // Appending keeps the order of the rows, and with it which form of an opcode comes
            // first.
            forms.push_back(form);
        }
    }
    return forms;
}

// Places the one-byte opcodes at 0 to 0xFF and the 0Fh page at 0x100 to 0x1FF, so imul at 0x0FAF
// goes to 0x1AF. Any other high byte would share a slot with the 0Fh page: 0x1280 would land on
// 0x180, just like 0x0F80. Both lookup functions therefore refuse such numbers before they come
// here.
std::size_t slot(uint16_t opcode) { return opcode < 0x100 ? opcode : 0x100 + (opcode & 0xFF); }

const std::array<std::vector<OpcodeForm>, 0x200>& table() {
    // Built when the first lookup asks for it, once even if several threads do so together, as the
    // language guarantees for a static local. It is const and lives until the program ends, so the
    // addresses of its forms can be handed out and kept in DecodedInstruction::form.
    static const std::array<std::vector<OpcodeForm>, 0x200> by_opcode = [] {
        std::array<std::vector<OpcodeForm>, 0x200> slots;
        // The loop keeps the temporary vector alive until it ends, and each form is copied into
        // its slot. A group opcode collects several: FFh ends up with five, for /0, /1, /2, /4 and
        // /6. Opcodes without a row, and the prefix bytes, leave their slots empty.
        for (const OpcodeForm& form : build_table()) slots[slot(form.opcode)].push_back(form);
        return slots;
    }();
    return by_opcode;
}

}  // namespace

// Finds the form for an opcode and the reg field of its ModR/M byte; the caller passes -1 when
// there is no such byte, which then fits only forms without a group. The result points into the
// static table, so it is not to be freed and may be kept. Null means that the instruction has no
// timing.
const OpcodeForm* find_opcode_form(uint16_t opcode, int reg_field) {
    // Lets through 0 to 0xFF and 0x0F00 to 0x0FFF, the numbers for which slot() is unambiguous.
    if (opcode >= 0x100 && (opcode >> 8) != 0x0F) return nullptr;
    for (const OpcodeForm& form : table()[slot(opcode)]) {
        // The first fit decides. For mov (8Bh) the reg field is an operand and is ignored, while
        // for FFh it selects the instruction: 6 passes over inc, dec, call and jmp and returns
        // push.
        if (form.group < 0 || form.group == reg_field) return &form;
    }
    // Reached for an empty slot and for a group value without a row, such as rotation through
    // carry by CL (D3h /2). decode_instruction turns it into its "no timing for opcode" message
    // and gives up on the instruction.
    return nullptr;
}

// Tells the decoder whether to read a ModR/M byte, before it has a reg field to look up a form
// with. The answer is false for an opcode without a row, even if the real instruction has the
// byte, as bound (62h) does. The decoder's next lookup then returns null, and its message shows
// the bytes only up to the opcode.
bool opcode_has_modrm(uint16_t opcode) {
    if (opcode >= 0x100 && (opcode >> 8) != 0x0F) return false;
    const auto& forms = table()[slot(opcode)];
    // The empty test has to come first, since front() on an empty vector is undefined. The first
    // form can speak for all of them because the rows of a group opcode agree on having the byte.
    return !forms.empty() && forms.front().modrm;
}

}  // namespace clock_model
