// The 386 and 486 clock model on a hand-assembled program: each case is a
// short piece of code, run once as a step of a frame, whose clocks were
// counted by hand from Intel's tables (80386 Programmer's Reference Manual
// ch. 17; i486 Programmer's Reference Manual, cache hit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cost_model.h"
#include "dos_machine.h"
#include "mz_builder.h"
#include "scratch_folder.h"
#include "step_costs.h"

namespace {

struct ClockCase {
    const char* name;
    std::vector<uint8_t> code;  // run as a near procedure; the test adds its RET
    uint64_t i386;
    uint64_t i486;
};

// DS is the PSP's segment, so DS:1000h is the module's offset 0F00h: a
// scratch area of the test program.
const std::vector<ClockCase> cases = {
    {"mov r16, imm16: 386 2, 486 1", {0xB8, 0x03, 0x00}, 2, 1},
    {"66h prefix: 386 0, 486 1", {0x66, 0xB8, 0x01, 0x00, 0x00, 0x00}, 2, 2},
    {"[bx+si] after the instruction that wrote SI: 386 base+index, 486 index and interlock",
     {0x31, 0xDB, 0x31, 0xF6, 0x8B, 0x00},  // xor bx,bx; xor si,si; mov ax,[bx+si]
     2 + 2 + (4 + 1),
     1 + 1 + (1 + 1 + 1)},
    {"[bx+si] with a nop between: no interlock",
     {0x31, 0xDB, 0x31, 0xF6, 0x90, 0x8B, 0x00},
     2 + 2 + 3 + (4 + 1),
     1 + 1 + 1 + (1 + 1)},
    {"a byte register write interlocks its whole register",
     {0xB3, 0x00, 0x8A, 0x07},  // mov bl,0; mov al,[bx]
     2 + 4,
     1 + (1 + 1)},
    {"segment and 67h prefixes, SIB base+index, displacement with immediate",
     // xor ecx,ecx; xor esi,esi; nop; mov byte [ds:ecx+esi+1000h],5
     {0x66, 0x31, 0xC9, 0x66, 0x31, 0xF6, 0x90, 0x3E, 0x67, 0xC6, 0x84, 0x31, 0x00, 0x10, 0x00, 0x00, 0x05},
     2 + 2 + 3 + (2 + 1),
     2 + 2 + 1 + (1 + 2 + 1 + 1)},
    {"index without base: 486 index clock, no 386 base+index clock",
     // xor esi,esi; nop; mov ax,[esi*2+1000h]
     {0x66, 0x31, 0xF6, 0x90, 0x67, 0x8B, 0x04, 0x75, 0x00, 0x10, 0x00, 0x00},
     2 + 3 + 4,
     2 + 1 + (1 + 1 + 1)},
    {"displacement with immediate, no index", {0xC7, 0x06, 0x00, 0x10, 0x34, 0x12}, 2, 1 + 1},
    {"Jcc taken: 386 7+m with m the target's components (66h, opcode, immediate)",
     // xor ax,ax; jz +2; nop; nop; mov eax,1
     {0x31, 0xC0, 0x74, 0x02, 0x90, 0x90, 0x66, 0xB8, 0x01, 0x00, 0x00, 0x00},
     2 + (7 + 3) + 2,
     1 + 3 + 2},
    {"Jcc not taken", {0x31, 0xC0, 0x75, 0x02, 0x90, 0x90}, 2 + 3 + 3 + 3, 1 + 1 + 1 + 1},
    {"JMP near: m counts opcode, ModR/M and displacement",
     // jmp +2; nop; nop; mov ax,[bx+1000h]
     {0xE9, 0x02, 0x00, 0x90, 0x90, 0x8B, 0x87, 0x00, 0x10},
     (7 + 3) + 4,
     3 + 1},
    {"CALL and RET inside: 7+m and 10+m",
     // call +2 (to the nop); jmp short +2 (over nop, ret); nop; ret
     {0xE8, 0x02, 0x00, 0xEB, 0x02, 0x90, 0xC3},
     (7 + 1) + 3 + (10 + 2) + (7 + 1),
     3 + 1 + 5 + 3},
    {"REP STOSB of 5: 386 5+5n, 486 7+4c",
     // push ds; pop es; cld; mov di,1000h; mov cx,5; rep stosb
     {0x1E, 0x07, 0xFC, 0xBF, 0x00, 0x10, 0xB9, 0x05, 0x00, 0xF3, 0xAA},
     2 + 7 + 2 + 2 + 2 + (5 + 5 * 5),
     3 + 3 + 2 + 1 + 1 + (7 + 4 * 5)},
    {"REP MOVSD of 4: 386 5+4n, 486 12+3c and its 66h",
     // push ds; pop es; cld; mov si,1000h; mov di,1040h; mov cx,4; rep movsd
     {0x1E, 0x07, 0xFC, 0xBE, 0x00, 0x10, 0xBF, 0x40, 0x10, 0xB9, 0x04, 0x00, 0xF3, 0x66, 0xA5},
     2 + 7 + 2 + 2 + 2 + 2 + (5 + 4 * 4),
     3 + 3 + 2 + 1 + 1 + 1 + (12 + 3 * 4 + 1)},
    {"REP with a zero count", {0xB9, 0x00, 0x00, 0xF3, 0xAA}, 2 + 5, 1 + 5},
    {"IN and OUT, by DX and by an immediate port",
     // mov dx,61h; in al,dx; out dx,al; in al,61h; out 61h,al
     {0xBA, 0x61, 0x00, 0xEC, 0xEE, 0xE4, 0x61, 0xE6, 0x61},
     2 + 13 + 11 + 12 + 10,
     1 + 14 + 16 + 14 + 16},
    {"IMUL by an immediate: early out on the multiplier 1540h (13 bits)",
     {0x66, 0x69, 0xC9, 0x40, 0x15, 0x00, 0x00},
     9 + 10,
     13 + 10 + 1},
    {"IMUL by a register: early out on its value when it runs (100h, 9 bits)",
     {0xB9, 0x00, 0x01, 0x0F, 0xAF, 0xC1},
     2 + (9 + 5),
     1 + (13 + 5)},  // mov cx,100h; imul ax,cx
    {"MUL by AH: the multiplier is the high byte (80h, 8 bits), not AL (1)",
     {0xB8, 0x01, 0x80, 0xF6, 0xE4},
     2 + (9 + 4),
     1 + (13 + 4)},  // mov ax,8001h; mul ah
    {"MOVZX from memory with 67h", {0x66, 0x31, 0xDB, 0x90, 0x67, 0x0F, 0xB6, 0x03}, 2 + 3 + 6, 2 + 1 + (3 + 1)},
    // A data access across a 4-byte boundary: +2 on the 386, +3 on the 486.
    {"a dword read at 1002h crosses a boundary, at 1004h it does not",
     {0x66, 0xA1, 0x02, 0x10, 0x66, 0xA1, 0x04, 0x10},  // mov eax,[1002h]; mov eax,[1004h]
     (4 + 2) + 4,
     (1 + 1 + 3) + (1 + 1)},
    {"a word read at 1003h crosses a boundary, at 1001h it does not",
     {0xA1, 0x03, 0x10, 0xA1, 0x01, 0x10},  // mov ax,[1003h]; mov ax,[1001h]
     (4 + 2) + 4,
     (1 + 3) + 1},
    {"a misaligned write; a read-modify-write pays for its read and its write",
     {0x66, 0xA3, 0x01, 0x10, 0x66, 0x01, 0x06, 0x05, 0x10},  // mov [1001h],eax; add [1005h],eax
     (2 + 2) + (7 + 2 * 2),
     (1 + 1 + 3) + (3 + 1 + 2 * 3)},
    {"REP MOVSD of 4 from 1001h: each element's read crosses a boundary",
     // push ds; pop es; cld; mov si,1001h; mov di,1040h; mov cx,4; rep movsd
     {0x1E, 0x07, 0xFC, 0xBE, 0x01, 0x10, 0xBF, 0x40, 0x10, 0xB9, 0x04, 0x00, 0xF3, 0x66, 0xA5},
     2 + 7 + 2 + 2 + 2 + 2 + (5 + 4 * 4) + 4 * 2,
     3 + 3 + 2 + 1 + 1 + 1 + (12 + 3 * 4 + 1) + 4 * 3},
    {"REP STOSD of 3 to 1002h: each element's write crosses a boundary",
     // push ds; pop es; cld; mov di,1002h; mov cx,3; rep stosd
     {0x1E, 0x07, 0xFC, 0xBF, 0x02, 0x10, 0xB9, 0x03, 0x00, 0xF3, 0x66, 0xAB},
     2 + 7 + 2 + 2 + 2 + (5 + 5 * 3) + 3 * 2,
     3 + 3 + 2 + 1 + 1 + (7 + 4 * 3 + 1) + 3 * 3},
    {"PUSH and POP of EAX with SP 2 past a multiple of 4 (00FAh in a case)",
     {0x66, 0x50, 0x66, 0x58},  // push eax; pop eax
     (2 + 2) + (4 + 2),
     (1 + 1 + 3) + (1 + 1 + 3)},
};

// Into video memory: the REP iterations are the card's, not the CPU part.
const ClockCase video_case = {"REP STOSD into video memory",
                              // mov ax,0A000h; mov es,ax; xor di,di; mov cx,3; cld; rep stosd
                              {0xB8, 0x00, 0xA0, 0x8E, 0xC0, 0x31, 0xFF, 0xB9, 0x03, 0x00, 0xFC, 0xF3, 0x66, 0xAB},
                              2 + 2 + 2 + 2 + 2 + (5 + 5 * 3),
                              1 + 3 + 1 + 1 + 2 + (7 + 4 * 3 + 1)};

// Each case's own RET returns to the next CALL (or the step procedure's
// RETL), two components either way.
constexpr uint64_t return_386 = 10 + 2, return_486 = 5;

// The frame loop between the steps and the present: mov dx; in; in; calll
// (386: 7 + the present's nop, one component; 486: 3 + its 66h prefix);
// its floor is its clocks.
constexpr clock_model::Clocks frame_loop = {2 + 13 + 13 + (7 + 1), 1 + 14 + 14 + (3 + 1)};

constexpr uint16_t frame_steps_at = 0x40, present_at = 0xA0, first_case_at = 0x100, case_stride = 0x40;

std::vector<clock_model::FunctionSymbol> symbols(size_t count) {
    std::vector<clock_model::FunctionSymbol> functions = {
        {"main", 0x00, 0x1B},
        {"frame_steps", frame_steps_at, static_cast<uint32_t>(3 * count + 2)},
        {"present", present_at, 0x04},
    };
    for (size_t i = 0; i < count; ++i) {
        functions.push_back(
            {"case_" + std::to_string(i), static_cast<uint32_t>(first_case_at + i * case_stride), case_stride});
    }
    return functions;
}

// One frame: the step procedure calls every case in turn, then the present.
MzLayout clock_program(const std::vector<ClockCase>& program_cases) {
    MzLayout layout;
    layout.module = {
        0x90, 0x90, 0x90,                    // 0000 nops
        0x66, 0xE8, 0x37, 0x00, 0x00, 0x00,  // 0003 calll 0040h: the frame's steps
        0xBA, 0xDA, 0x03,                    // 0009 mov dx, 03DAh
        0xEC, 0xEC,                          // 000C in al, dx; in al, dx: the retrace wait
        0x66, 0xE8, 0x8C, 0x00, 0x00, 0x00,  // 000E calll 00A0h: the present
        0x90, 0x90,                          // 0014 nops: one frame (the cases change CX)
        0xB8, 0x00, 0x4C,                    // 0016 mov ax, 4C00h
        0xCD, 0x21,                          // 0019 int 21h
    };
    layout.module.resize(frame_steps_at, 0x90);
    for (size_t i = 0; i < program_cases.size(); ++i) {
        const uint16_t next = static_cast<uint16_t>(layout.module.size() + 3);
        const uint16_t relative = static_cast<uint16_t>(first_case_at + i * case_stride - next);
        layout.module.insert(layout.module.end(),
                             {0xE8, static_cast<uint8_t>(relative), static_cast<uint8_t>(relative >> 8)});
    }
    layout.module.insert(layout.module.end(), {0x66, 0xC3});  // retl
    layout.module.resize(present_at, 0x90);
    layout.module.insert(layout.module.end(), {0x90, 0x90, 0x66, 0xC3});  // two nops, retl
    for (size_t i = 0; i < program_cases.size(); ++i) {
        layout.module.resize(first_case_at + i * case_stride, 0x90);
        layout.module.insert(layout.module.end(), program_cases[i].code.begin(), program_cases[i].code.end());
        layout.module.push_back(0xC3);  // ret
    }
    layout.module.resize(0x1200, 0x00);  // scratch from 0F00h, the stack from 1100h
    layout.initial_ss = 0x0110;
    return layout;
}

struct ClockRun {
    std::string fault, timing_error;
    std::vector<clock_model::FrameCost> frames;
    std::vector<clock_model::InstructionCost> by_instruction;
};

ClockRun run_clock_program(const std::vector<ClockCase>& program_cases) {
    ScratchFolder folder;
    folder.write("QUARN.EXE", build_mz(clock_program(program_cases)));
    test_pc::DosMachine machine(test_pc::MachineOptions{.directory = folder.path()});
    const clock_model::StepCostCounter counter(machine, symbols(program_cases.size()), "frame_steps", "present");
    const test_pc::MachineResult result = machine.run();
    return {result.fault, counter.error(), counter.frames(), counter.by_instruction()};
}

TEST(ClockModel, EachCaseTakesItsHandCountedClocks) {
    const ClockRun run = run_clock_program(cases);
    ASSERT_EQ(run.fault, "");
    ASSERT_EQ(run.timing_error, "");
    ASSERT_EQ(run.frames.size(), 1u);
    const clock_model::FrameCost& frame = run.frames[0];
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto clocks = frame.by_step_clocks.find("case_" + std::to_string(i));
        ASSERT_NE(clocks, frame.by_step_clocks.end());
        EXPECT_EQ(clocks->second.i386, cases[i].i386 + return_386);
        EXPECT_EQ(clocks->second.i486, cases[i].i486 + return_486);
        // The same clocks instruction by instruction, as the listing shows them.
        clock_model::Clocks by_instruction;
        for (size_t offset = first_case_at + i * case_stride; offset < first_case_at + (i + 1) * case_stride;
             ++offset) {
            by_instruction.i386 += run.by_instruction.at(offset).clocks.i386;
            by_instruction.i486 += run.by_instruction.at(offset).clocks.i486;
        }
        EXPECT_EQ(by_instruction, clocks->second);
    }
    // The IN of the IN and OUT case: once, 13 and 14 clocks.
    const auto in_out = std::find_if(cases.begin(), cases.end(),
                                     [](const ClockCase& c) { return std::string(c.name).starts_with("IN and OUT"); });
    ASSERT_NE(in_out, cases.end());
    const size_t in_out_at = first_case_at + static_cast<size_t>(in_out - cases.begin()) * case_stride;
    const clock_model::InstructionCost& in = run.by_instruction.at(in_out_at + 3);  // after mov dx, 61h
    EXPECT_EQ(in.executions, 1u);
    EXPECT_EQ(in.clocks, (clock_model::Clocks{13, 14}));
    EXPECT_EQ(in.instruction.bytes[0], 0xEC);
    // The present: nop, nop, retl back to a nop (one component): 386
    // 3+3+10+1; 486 1+1+5+1 (66h).
    EXPECT_EQ(frame.present_clocks, (clock_model::Clocks{17, 8}));
    EXPECT_EQ(frame.video.dwords, 0u);
}

// The 386's code-fetch floor, run by run: each case is entered by a CALL
// and left by its RET, so a case without a jump inside is one run; its
// floor is the larger of its clocks (the RET's 10+2 included) and 2 clocks
// per code dword it spans (a case starts on a multiple of 4) plus 2 per
// data transfer (the RET's pop one).
struct FloorCase {
    const char* name;
    std::vector<uint8_t> code;
    uint64_t floor_386;
};

const std::vector<FloorCase> floor_cases = {
    {"prefixed stores: the bus, not the table",
     // mov ecx,1000h; 4x mov ds:[ecx+4],edx; ret: 31 bytes, 8 dwords
     {0x66, 0xB9, 0x00, 0x10, 0x00, 0x00,  //
      0x3E, 0x67, 0x66, 0x89, 0x51, 0x04, 0x3E, 0x67, 0x66, 0x89, 0x51, 0x04,
      0x3E, 0x67, 0x66, 0x89, 0x51, 0x04, 0x3E, 0x67, 0x66, 0x89, 0x51, 0x04},
     std::max<uint64_t>(2 + 4 * 2 + 12, 2 * (8 + 4 + 1))},
    {"IN and OUT: the table, not the bus",
     // mov dx,61h; in al,dx; out dx,al; ret: 6 bytes, 2 dwords
     {0xBA, 0x61, 0x00, 0xEC, 0xEE},
     std::max<uint64_t>(2 + 13 + 11 + 12, 2 * (2 + 1))},
    {"a loop of three passes: three runs, each from where its jump lands (0Bh, not a multiple of 4)",
     // 00 mov ecx,1000h; 06 mov bl,3; 08 3x nop; 0B 5x mov ds:[ecx+4],edx; 29 dec bl; 2B jnz 0Bh; 2D ret
     {0x66, 0xB9, 0x00, 0x10, 0x00, 0x00, 0xB3, 0x03, 0x90, 0x90, 0x90,  //
      0x3E, 0x67, 0x66, 0x89, 0x51, 0x04, 0x3E, 0x67, 0x66, 0x89, 0x51, 0x04, 0x3E, 0x67, 0x66,
      0x89, 0x51, 0x04, 0x3E, 0x67, 0x66, 0x89, 0x51, 0x04, 0x3E, 0x67, 0x66, 0x89, 0x51, 0x04,  //
      0xFE, 0xCB, 0x75, 0xDE},
     // 00-2C, jnz taken (7 + the store's 6 components): 12 dwords, 5 stores
     std::max<uint64_t>(2 + 2 + 3 * 3 + 5 * 2 + 2 + 13, 2 * (12 + 5)) +
         // 0B-2C again: the dwords at 08h to 2Ch, 10
         std::max<uint64_t>(5 * 2 + 2 + 13, 2 * (10 + 5)) +
         // 0B-2D, jnz not taken, then the RET: 10 dwords, 5 stores and the pop
         std::max<uint64_t>(5 * 2 + 2 + 3 + 12, 2 * (10 + 5 + 1))},
    {"REP MOVSD of 8 into video memory: its iterations are the card's bus time",
     // mov ax,0A000h; mov es,ax; xor di,di; mov si,1000h; mov cx,8; cld; rep movsd; ret: 18 bytes, 5 dwords
     {0xB8, 0x00, 0xA0, 0x8E, 0xC0, 0x31, 0xFF, 0xBE, 0x00, 0x10, 0xB9, 0x08, 0x00, 0xFC, 0xF3, 0x66, 0xA5},
     std::max<uint64_t>(2 + 2 + 2 + 2 + 2 + 2 + 5 + 12, 2 * (5 + 1))},
};

TEST(ClockModel, TheCodeFetchFloorOfEachRunOfStraightLineCode) {
    std::vector<ClockCase> program;
    for (const FloorCase& c : floor_cases) program.push_back({c.name, c.code, 0, 0});
    const ClockRun run = run_clock_program(program);
    ASSERT_EQ(run.fault, "");
    ASSERT_EQ(run.timing_error, "");
    ASSERT_EQ(run.frames.size(), 1u);
    const clock_model::FrameCost& frame = run.frames[0];
    uint64_t steps_floor = 0;
    for (size_t i = 0; i < floor_cases.size(); ++i) {
        SCOPED_TRACE(floor_cases[i].name);
        EXPECT_EQ(frame.by_step_floor_386.at("case_" + std::to_string(i)), floor_cases[i].floor_386);
    }
    for (const auto& [step, floor] : frame.by_step_floor_386) steps_floor += floor;
    // The frame: every step's runs (the step procedure's own CALLs and RETL
    // under its name), the loop's and the present's one (nop, nop, retl:
    // 3+3+10+1).
    EXPECT_EQ(frame.floor_386, steps_floor + frame_loop.i386 + 17);
    EXPECT_GE(frame.floor_386, frame.cpu_clocks().i386);
}

TEST(ClockModel, VideoWritesLeaveTheCpuPartAndCountForTheBus) {
    const ClockRun run = run_clock_program({video_case});
    ASSERT_EQ(run.fault, "");
    ASSERT_EQ(run.timing_error, "");
    ASSERT_EQ(run.frames.size(), 1u);
    const clock_model::FrameCost& frame = run.frames[0];
    EXPECT_EQ(frame.by_step_clocks.at("case_0"),
              (clock_model::Clocks{video_case.i386 + return_386, video_case.i486 + return_486}));
    EXPECT_EQ(frame.video.dwords, 3u);
    EXPECT_EQ(frame.video.narrow, 0u);
    EXPECT_EQ(frame.video.repeated_clocks_386, 5u * 3);
    EXPECT_EQ(frame.video.repeated_clocks_486, 4u * 3);
    EXPECT_EQ(frame.loop_clocks, frame_loop);
    EXPECT_EQ(frame.cpu_clocks().i386, frame.steps_clocks.i386 + frame.present_clocks.i386 + frame_loop.i386 - 15);
    EXPECT_EQ(frame.cpu_clocks().i486, frame.steps_clocks.i486 + frame.present_clocks.i486 + frame_loop.i486 - 12);
}

TEST(ClockModel, AVideoWriteOutsideTheBusModelIsAnError) {
    // mov ax,0A000h; mov es,ax; xor di,di; mov es:[di],al
    const ClockRun run = run_clock_program(
        {{"mov into video memory", {0xB8, 0x00, 0xA0, 0x8E, 0xC0, 0x31, 0xFF, 0x26, 0x88, 0x05}, 0, 0}});
    EXPECT_NE(run.timing_error.find("wrote video memory 1 times, 0 of them by REP MOVS or STOS"), std::string::npos)
        << run.timing_error;
    EXPECT_TRUE(run.frames.empty());
}

TEST(ClockModel, AnInstructionWithoutATimingIsAnError) {
    // BSWAP EAX: a 486 instruction that a 386 lacks.
    const ClockRun run = run_clock_program({{"bswap", {0x0F, 0xC8}, 0, 0}});
    EXPECT_NE(run.timing_error.find("0F C8"), std::string::npos) << run.timing_error;
    EXPECT_TRUE(run.frames.empty());
}

// The slowest clock that keeps a frame in time, by the bus-bound or the
// processor-bound copy.
TEST(ClockModel, SlowestClockForTheRefreshPeriods) {
    const double period = 1.0 / 70;
    struct Case {
        const char* name;
        clock_model::FrameWork work;
        int periods;
        double expected_hertz;  // 0: never
    };
    const Case slowest_cases[] = {
        // 16000 dwords at 0.50 us: 8 ms of the period on the bus.
        {"386, ISA, bus-bound copy", {519839, 64000, 8e-3}, 1, 519839 / (period - 8e-3)},
        {"386, ISA, two periods", {4619459, 64000, 8e-3}, 2, 4619459 / (2 * period - 8e-3)},
        // At 10 MHz 64000 copy clocks take 6.4 ms, longer than 1.92 ms on the bus.
        {"486, VLB, processor-bound copy", {50000, 48000, 1.92e-3}, 1, (50000 + 48000) / period},
        {"the bus alone is too slow", {1000, 64000, 15e-3}, 1, 0},
    };
    for (const Case& c : slowest_cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> hertz = clock_model::slowest_clock(c.work, c.periods);
        if (c.expected_hertz == 0) {
            EXPECT_FALSE(hertz.has_value());
        } else {
            ASSERT_TRUE(hertz.has_value());
            EXPECT_NEAR(*hertz, c.expected_hertz, 1.0);
        }
    }
    const double fireworks_386 = *clock_model::slowest_clock({519839, 64000, 8e-3}, 1);
    EXPECT_EQ(std::lround(fireworks_386 / 1e6), 83);  // as the cost table rounds it
}

}  // namespace
