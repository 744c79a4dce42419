#include "x86_timings.h"

#include <array>
#include <cstddef>
#include <vector>

namespace test_pc {

namespace {

constexpr uint8_t AX = 0x01, DX = 0x04, SP = 0x10, BP = 0x20, SI = 0x40, DI = 0x80, ALL = 0xFF;

constexpr Flow straight = Flow::straight, conditional = Flow::conditional, transfer = Flow::transfer,
               string = Flow::string, multiply = Flow::multiply;
constexpr Immediate none = Immediate::none, imm8 = Immediate::byte, imm16 = Immediate::word, immv = Immediate::operand;
constexpr Writes fixed = Writes::fixed_only, reg = Writes::reg, rm = Writes::rm, opreg = Writes::opcode_register;

// Forms without a ModR/M byte.
OpcodeForm plain(uint16_t opcode, const char* name, Immediate immediate, bool byte, Flow flow, uint8_t c386,
                 uint8_t c486, Writes writes, uint8_t fixed_writes) {
    return {opcode, -1, name, false, immediate, byte, flow, {c386, c386}, {c486, c486}, writes, fixed_writes};
}

// Forms with one: register and memory clocks.
OpcodeForm with_modrm(uint16_t opcode, int8_t group, const char* name, Immediate immediate, bool byte, Flow flow,
                      Clocks2 c386, Clocks2 c486, Writes writes, uint8_t fixed_writes = 0) {
    return {opcode, group, name, true, immediate, byte, flow, c386, c486, writes, fixed_writes};
}

// Conditional jumps: taken and not-taken clocks.
OpcodeForm jump_form(uint16_t opcode, const char* name, Immediate immediate, Clocks2 c386, Clocks2 c486) {
    return {opcode, -1, name, false, immediate, false, conditional, c386, c486, fixed, 0};
}

OpcodeForm string_form(uint16_t opcode, const char* name, bool byte, uint8_t c386, uint8_t c486, RepeatClocks rep386,
                       RepeatClocks rep486, uint8_t fixed_writes) {
    OpcodeForm form = plain(opcode, name, none, byte, string, c386, c486, fixed, fixed_writes);
    form.rep386 = rep386;
    form.rep486 = rep486;
    return form;
}

std::vector<OpcodeForm> build_table() {
    std::vector<OpcodeForm> t;
    // ADD OR ADC SBB AND SUB XOR CMP in their six encodings and in the
    // immediate groups 80h, 81h and 83h.
    const char* alu_names[] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
    for (int op = 0; op < 8; ++op) {
        const bool compare = op == 7;
        const uint16_t first = static_cast<uint16_t>(op * 8);
        const Writes to_rm = compare ? fixed : rm;
        const Writes to_reg = compare ? fixed : reg;
        const Clocks2 rm_r386 = compare ? Clocks2{2, 5} : Clocks2{2, 7};
        const Clocks2 rm_r486 = compare ? Clocks2{1, 2} : Clocks2{1, 3};
        t.push_back(with_modrm(first + 0, -1, alu_names[op], none, true, straight, rm_r386, rm_r486, to_rm));
        t.push_back(with_modrm(first + 1, -1, alu_names[op], none, false, straight, rm_r386, rm_r486, to_rm));
        t.push_back(with_modrm(first + 2, -1, alu_names[op], none, true, straight, {2, 6}, {1, 2}, to_reg));
        t.push_back(with_modrm(first + 3, -1, alu_names[op], none, false, straight, {2, 6}, {1, 2}, to_reg));
        t.push_back(plain(first + 4, alu_names[op], imm8, true, straight, 2, 1, fixed, compare ? 0 : AX));
        t.push_back(plain(first + 5, alu_names[op], immv, false, straight, 2, 1, fixed, compare ? 0 : AX));
        const int8_t group = static_cast<int8_t>(op);
        t.push_back(with_modrm(0x80, group, alu_names[op], imm8, true, straight, rm_r386, rm_r486, to_rm));
        t.push_back(with_modrm(0x81, group, alu_names[op], immv, false, straight, rm_r386, rm_r486, to_rm));
        t.push_back(with_modrm(0x83, group, alu_names[op], imm8, false, straight, rm_r386, rm_r486, to_rm));
    }
    // Segment registers on the stack (real mode).
    for (uint16_t opcode : {0x06, 0x0E, 0x16, 0x1E, 0x0FA0, 0x0FA8}) {
        t.push_back(plain(opcode, "push sreg", none, false, straight, 2, 3, fixed, SP));
    }
    for (uint16_t opcode : {0x07, 0x17, 0x1F, 0x0FA1, 0x0FA9}) {
        t.push_back(plain(opcode, "pop sreg", none, false, straight, 7, 3, fixed, SP));
    }
    for (uint16_t r = 0; r < 8; ++r) {
        t.push_back(plain(0x40 + r, "inc", none, false, straight, 2, 1, opreg, 0));
        t.push_back(plain(0x48 + r, "dec", none, false, straight, 2, 1, opreg, 0));
        t.push_back(plain(0x50 + r, "push", none, false, straight, 2, 1, fixed, SP));
        t.push_back(plain(0x58 + r, "pop", none, false, straight, 4, 1, opreg, SP));
        t.push_back(plain(0xB0 + r, "mov", imm8, true, straight, 2, 1, opreg, 0));
        t.push_back(plain(0xB8 + r, "mov", immv, false, straight, 2, 1, opreg, 0));
        if (r != 0) t.push_back(plain(0x90 + r, "xchg", none, false, straight, 3, 3, opreg, AX));
    }
    t.push_back(plain(0x60, "pusha", none, false, straight, 18, 11, fixed, SP));
    t.push_back(plain(0x61, "popa", none, false, straight, 24, 9, fixed, ALL));
    t.push_back(plain(0x68, "push", immv, false, straight, 2, 1, fixed, SP));
    t.push_back(plain(0x6A, "push", imm8, false, straight, 2, 1, fixed, SP));
    t.push_back(with_modrm(0x69, -1, "imul", immv, false, multiply, {9, 12}, {13, 13}, reg));
    t.push_back(with_modrm(0x6B, -1, "imul", imm8, false, multiply, {9, 12}, {13, 13}, reg));
    for (uint16_t cc = 0; cc < 16; ++cc) {
        t.push_back(jump_form(0x70 + cc, "jcc", imm8, {7, 3}, {3, 1}));
        t.push_back(jump_form(0x0F80 + cc, "jcc", immv, {7, 3}, {3, 1}));
        t.push_back(with_modrm(0x0F90 + cc, -1, "setcc", none, true, straight, {4, 5}, {4, 3}, rm));
    }
    t.push_back(with_modrm(0x84, -1, "test", none, true, straight, {2, 5}, {1, 2}, fixed));
    t.push_back(with_modrm(0x85, -1, "test", none, false, straight, {2, 5}, {1, 2}, fixed));
    t.push_back(with_modrm(0x86, -1, "xchg", none, true, straight, {3, 5}, {3, 5}, Writes::reg_and_rm));
    t.push_back(with_modrm(0x87, -1, "xchg", none, false, straight, {3, 5}, {3, 5}, Writes::reg_and_rm));
    t.push_back(with_modrm(0x88, -1, "mov", none, true, straight, {2, 2}, {1, 1}, rm));
    t.push_back(with_modrm(0x89, -1, "mov", none, false, straight, {2, 2}, {1, 1}, rm));
    t.push_back(with_modrm(0x8A, -1, "mov", none, true, straight, {2, 4}, {1, 1}, reg));
    t.push_back(with_modrm(0x8B, -1, "mov", none, false, straight, {2, 4}, {1, 1}, reg));
    t.push_back(with_modrm(0x8C, -1, "mov r/m, sreg", none, false, straight, {2, 2}, {3, 3}, rm));
    t.push_back(with_modrm(0x8D, -1, "lea", none, false, straight, {2, 2}, {1, 1}, reg));
    t.push_back(with_modrm(0x8E, -1, "mov sreg, r/m", none, false, straight, {2, 5}, {3, 3}, fixed));
    t.push_back(with_modrm(0x8F, 0, "pop", none, false, straight, {4, 5}, {4, 6}, rm, SP));
    t.push_back(plain(0x90, "nop", none, false, straight, 3, 1, fixed, 0));
    t.push_back(plain(0x98, "cbw", none, false, straight, 3, 3, fixed, AX));
    t.push_back(plain(0x99, "cwd", none, false, straight, 2, 3, fixed, DX));
    t.push_back(plain(0x9C, "pushf", none, false, straight, 4, 4, fixed, SP));
    t.push_back(plain(0x9D, "popf", none, false, straight, 5, 9, fixed, SP));
    t.push_back(plain(0x9E, "sahf", none, false, straight, 3, 2, fixed, 0));
    t.push_back(plain(0x9F, "lahf", none, false, straight, 2, 3, fixed, AX));
    t.push_back(plain(0xA0, "mov al, moffs", Immediate::address, true, straight, 4, 1, fixed, AX));
    t.push_back(plain(0xA1, "mov ax, moffs", Immediate::address, false, straight, 4, 1, fixed, AX));
    t.push_back(plain(0xA2, "mov moffs, al", Immediate::address, true, straight, 2, 1, fixed, 0));
    t.push_back(plain(0xA3, "mov moffs, ax", Immediate::address, false, straight, 2, 1, fixed, 0));
    t.push_back(string_form(0xA4, "movs", true, 7, 7, {5, 4}, {12, 3}, SI | DI));
    t.push_back(string_form(0xA5, "movs", false, 7, 7, {5, 4}, {12, 3}, SI | DI));
    t.push_back(string_form(0xA6, "cmps", true, 10, 8, {5, 9}, {7, 7}, SI | DI));
    t.push_back(string_form(0xA7, "cmps", false, 10, 8, {5, 9}, {7, 7}, SI | DI));
    t.push_back(plain(0xA8, "test", imm8, true, straight, 2, 1, fixed, 0));
    t.push_back(plain(0xA9, "test", immv, false, straight, 2, 1, fixed, 0));
    t.push_back(string_form(0xAA, "stos", true, 4, 5, {5, 5}, {7, 4}, DI));
    t.push_back(string_form(0xAB, "stos", false, 4, 5, {5, 5}, {7, 4}, DI));
    t.push_back(string_form(0xAC, "lods", true, 5, 5, {5, 6}, {7, 4}, AX | SI));
    t.push_back(string_form(0xAD, "lods", false, 5, 5, {5, 6}, {7, 4}, AX | SI));
    t.push_back(string_form(0xAE, "scas", true, 7, 6, {5, 8}, {7, 5}, DI));
    t.push_back(string_form(0xAF, "scas", false, 7, 6, {5, 8}, {7, 5}, DI));
    // Shifts and rotates: by an immediate (C0h, C1h), by 1 (D0h, D1h), by CL
    // (D2h, D3h). RCL and RCR take a data-dependent time on the 486 except
    // by 1, so only that form is here.
    const char* shift_names[] = {"rol", "ror", "rcl", "rcr", "shl", "shr", "sal", "sar"};
    for (int8_t op = 0; op < 8; ++op) {
        const bool through_carry = op == 2 || op == 3;
        if (!through_carry) {
            t.push_back(with_modrm(0xC0, op, shift_names[op], imm8, true, straight, {3, 7}, {2, 4}, rm));
            t.push_back(with_modrm(0xC1, op, shift_names[op], imm8, false, straight, {3, 7}, {2, 4}, rm));
            t.push_back(with_modrm(0xD2, op, shift_names[op], none, true, straight, {3, 7}, {3, 4}, rm));
            t.push_back(with_modrm(0xD3, op, shift_names[op], none, false, straight, {3, 7}, {3, 4}, rm));
        }
        const Clocks2 by_one386 = through_carry ? Clocks2{9, 10} : Clocks2{3, 7};
        t.push_back(with_modrm(0xD0, op, shift_names[op], none, true, straight, by_one386, {3, 4}, rm));
        t.push_back(with_modrm(0xD1, op, shift_names[op], none, false, straight, by_one386, {3, 4}, rm));
    }
    t.push_back(plain(0xC2, "ret imm16", imm16, false, transfer, 10, 5, fixed, SP));
    t.push_back(plain(0xC3, "ret", none, false, transfer, 10, 5, fixed, SP));
    t.push_back(with_modrm(0xC4, -1, "les", none, false, straight, {7, 7}, {6, 6}, reg));
    t.push_back(with_modrm(0xC5, -1, "lds", none, false, straight, {7, 7}, {6, 6}, reg));
    t.push_back(with_modrm(0xC6, 0, "mov", imm8, true, straight, {2, 2}, {1, 1}, rm));
    t.push_back(with_modrm(0xC7, 0, "mov", immv, false, straight, {2, 2}, {1, 1}, rm));
    t.push_back(plain(0xC9, "leave", none, false, straight, 4, 5, fixed, SP | BP));
    t.push_back(plain(0xCA, "retf imm16", imm16, false, transfer, 18, 13, fixed, SP));
    t.push_back(plain(0xCB, "retf", none, false, transfer, 18, 13, fixed, SP));
    t.push_back(plain(0xCC, "int 3", none, false, straight, 33, 26, fixed, SP));
    t.push_back(plain(0xCD, "int", imm8, false, straight, 37, 26, fixed, SP));
    t.push_back(plain(0xCF, "iret", none, false, straight, 22, 15, fixed, SP));
    t.push_back(jump_form(0xE3, "jcxz", imm8, {9, 5}, {8, 5}));
    t.push_back(plain(0xE4, "in al, imm8", imm8, true, straight, 12, 14, fixed, AX));
    t.push_back(plain(0xE5, "in ax, imm8", imm8, false, straight, 12, 14, fixed, AX));
    t.push_back(plain(0xE6, "out imm8, al", imm8, true, straight, 10, 16, fixed, 0));
    t.push_back(plain(0xE7, "out imm8, ax", imm8, false, straight, 10, 16, fixed, 0));
    t.push_back(plain(0xE8, "call", immv, false, transfer, 7, 3, fixed, SP));
    t.push_back(plain(0xE9, "jmp", immv, false, transfer, 7, 3, fixed, 0));
    t.push_back(plain(0xEA, "jmp far", Immediate::far_pointer, false, transfer, 12, 17, fixed, 0));
    t.push_back(plain(0xEB, "jmp short", imm8, false, transfer, 7, 3, fixed, 0));
    t.push_back(plain(0xEC, "in al, dx", none, true, straight, 13, 14, fixed, AX));
    t.push_back(plain(0xED, "in ax, dx", none, false, straight, 13, 14, fixed, AX));
    t.push_back(plain(0xEE, "out dx, al", none, true, straight, 11, 16, fixed, 0));
    t.push_back(plain(0xEF, "out dx, ax", none, false, straight, 11, 16, fixed, 0));
    t.push_back(plain(0xF4, "hlt", none, false, straight, 5, 4, fixed, 0));
    t.push_back(plain(0xF5, "cmc", none, false, straight, 2, 2, fixed, 0));
    t.push_back(plain(0xF8, "clc", none, false, straight, 2, 2, fixed, 0));
    t.push_back(plain(0xF9, "stc", none, false, straight, 2, 2, fixed, 0));
    t.push_back(plain(0xFA, "cli", none, false, straight, 3, 5, fixed, 0));
    t.push_back(plain(0xFB, "sti", none, false, straight, 3, 5, fixed, 0));
    t.push_back(plain(0xFC, "cld", none, false, straight, 2, 2, fixed, 0));
    t.push_back(plain(0xFD, "std", none, false, straight, 2, 2, fixed, 0));
    // F6h / F7h: TEST, NOT, NEG, MUL, IMUL, DIV, IDIV.
    t.push_back(with_modrm(0xF6, 0, "test", imm8, true, straight, {2, 5}, {1, 2}, fixed));
    t.push_back(with_modrm(0xF7, 0, "test", immv, false, straight, {2, 5}, {1, 2}, fixed));
    for (uint16_t opcode : {0xF6, 0xF7}) {
        const bool byte = opcode == 0xF6;
        const uint8_t product = byte ? AX : AX | DX;
        t.push_back(with_modrm(opcode, 2, "not", none, byte, straight, {2, 6}, {1, 3}, rm));
        t.push_back(with_modrm(opcode, 3, "neg", none, byte, straight, {2, 6}, {1, 3}, rm));
        t.push_back(with_modrm(opcode, 4, "mul", none, byte, multiply, {9, 12}, {13, 13}, fixed, product));
        t.push_back(with_modrm(opcode, 5, "imul", none, byte, multiply, {9, 12}, {13, 13}, fixed, product));
    }
    t.push_back(with_modrm(0xF6, 6, "div", none, true, straight, {14, 17}, {16, 16}, fixed, AX));
    t.push_back(with_modrm(0xF6, 7, "idiv", none, true, straight, {19, 22}, {19, 20}, fixed, AX));
    t.push_back(with_modrm(0xF7, 6, "div", none, false, straight, {22, 25}, {24, 24}, fixed, AX | DX));
    t.back().i386_dword = {38, 41};
    t.back().i486_dword = {40, 40};
    t.push_back(with_modrm(0xF7, 7, "idiv", none, false, straight, {27, 30}, {27, 28}, fixed, AX | DX));
    t.back().i386_dword = {43, 46};
    t.back().i486_dword = {43, 44};
    t.push_back(with_modrm(0xFE, 0, "inc", none, true, straight, {2, 6}, {1, 3}, rm));
    t.push_back(with_modrm(0xFE, 1, "dec", none, true, straight, {2, 6}, {1, 3}, rm));
    t.push_back(with_modrm(0xFF, 0, "inc", none, false, straight, {2, 6}, {1, 3}, rm));
    t.push_back(with_modrm(0xFF, 1, "dec", none, false, straight, {2, 6}, {1, 3}, rm));
    t.push_back(with_modrm(0xFF, 2, "call r/m", none, false, transfer, {7, 10}, {5, 5}, fixed, SP));
    t.push_back(with_modrm(0xFF, 4, "jmp r/m", none, false, transfer, {7, 10}, {5, 5}, fixed));
    t.push_back(with_modrm(0xFF, 6, "push r/m", none, false, straight, {2, 5}, {1, 4}, fixed, SP));
    // The 0Fh page.
    t.push_back(with_modrm(0x0FA3, -1, "bt", none, false, straight, {3, 12}, {3, 8}, fixed));
    t.push_back(with_modrm(0x0FAB, -1, "bts", none, false, straight, {6, 13}, {6, 13}, rm));
    t.push_back(with_modrm(0x0FB3, -1, "btr", none, false, straight, {6, 13}, {6, 13}, rm));
    t.push_back(with_modrm(0x0FBB, -1, "btc", none, false, straight, {6, 13}, {6, 13}, rm));
    t.push_back(with_modrm(0x0FBA, 4, "bt", imm8, false, straight, {3, 6}, {3, 3}, fixed));
    t.push_back(with_modrm(0x0FBA, 5, "bts", imm8, false, straight, {6, 8}, {6, 8}, rm));
    t.push_back(with_modrm(0x0FBA, 6, "btr", imm8, false, straight, {6, 8}, {6, 8}, rm));
    t.push_back(with_modrm(0x0FBA, 7, "btc", imm8, false, straight, {6, 8}, {6, 8}, rm));
    t.push_back(with_modrm(0x0FA4, -1, "shld", imm8, false, straight, {3, 7}, {2, 3}, rm));
    t.push_back(with_modrm(0x0FA5, -1, "shld cl", none, false, straight, {3, 7}, {3, 4}, rm));
    t.push_back(with_modrm(0x0FAC, -1, "shrd", imm8, false, straight, {3, 7}, {2, 3}, rm));
    t.push_back(with_modrm(0x0FAD, -1, "shrd cl", none, false, straight, {3, 7}, {3, 4}, rm));
    t.push_back(with_modrm(0x0FAF, -1, "imul", none, false, multiply, {9, 12}, {13, 13}, reg));
    t.push_back(with_modrm(0x0FB2, -1, "lss", none, false, straight, {7, 7}, {6, 6}, reg, SP));
    t.push_back(with_modrm(0x0FB4, -1, "lfs", none, false, straight, {7, 7}, {6, 6}, reg));
    t.push_back(with_modrm(0x0FB5, -1, "lgs", none, false, straight, {7, 7}, {6, 6}, reg));
    t.push_back(with_modrm(0x0FB6, -1, "movzx", none, true, straight, {3, 6}, {3, 3}, reg));
    t.push_back(with_modrm(0x0FB7, -1, "movzx", none, false, straight, {3, 6}, {3, 3}, reg));
    t.push_back(with_modrm(0x0FBE, -1, "movsx", none, true, straight, {3, 6}, {3, 3}, reg));
    t.push_back(with_modrm(0x0FBF, -1, "movsx", none, false, straight, {3, 6}, {3, 3}, reg));
    return t;
}

std::size_t slot(uint16_t opcode) { return opcode < 0x100 ? opcode : 0x100 + (opcode & 0xFF); }

const std::array<std::vector<OpcodeForm>, 0x200>& table() {
    static const std::array<std::vector<OpcodeForm>, 0x200> by_opcode = [] {
        std::array<std::vector<OpcodeForm>, 0x200> slots;
        for (const OpcodeForm& form : build_table()) slots[slot(form.opcode)].push_back(form);
        return slots;
    }();
    return by_opcode;
}

}  // namespace

const OpcodeForm* find_opcode_form(uint16_t opcode, int reg_field) {
    if (opcode >= 0x100 && (opcode >> 8) != 0x0F) return nullptr;
    for (const OpcodeForm& form : table()[slot(opcode)]) {
        if (form.group < 0 || form.group == reg_field) return &form;
    }
    return nullptr;
}

bool opcode_has_modrm(uint16_t opcode) {
    if (opcode >= 0x100 && (opcode >> 8) != 0x0F) return false;
    const auto& forms = table()[slot(opcode)];
    return !forms.empty() && forms.front().modrm;
}

}  // namespace test_pc
