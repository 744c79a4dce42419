// Counts the instructions that a running DOS program executes in each frame,
// per step of its frame loop, from a hook on every instruction of its code.
//
// A frame begins when the program's per-frame step procedure is entered. The
// instructions executed inside that procedure are charged to the function it
// called (its steps) or to itself; the instructions executed inside
// present_frame are the frame's present; every other instruction of the
// program from one present's return to the next (the frame loop: its calls,
// the key check and the retrace wait) is the frame's loop, the first
// frame's from its step procedure's entry. Calls are followed on a shadow
// stack: a function is entered when its first instruction runs and left when
// its return address is reached with the stack above its entry.
//
// Each instruction is also timed on a 386DX and an i486DX
// (instruction_clocks.h) and its clocks charged to the same places, its
// misaligned accesses included; and the runs of straight-line code are
// timed by the 386's code-fetch floor (code_fetch_floor.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "code_fetch_floor.h"
#include "dos_machine.h"
#include "elf_functions.h"
#include "instruction_clocks.h"

namespace clock_model {

struct Clocks {
    uint64_t i386 = 0;
    uint64_t i486 = 0;
    bool operator==(const Clocks&) const = default;
};

struct FrameCost {
    uint64_t steps = 0;                       // inside the per-frame step procedure, in all
    std::map<std::string, uint64_t> by_step;  // the same, by the function it called
    uint64_t present = 0;                     // inside present_frame
    uint64_t rep_iterations = 0;              // of those, repeated string-instruction iterations
    uint64_t loop = 0;                        // the frame loop's, outside both
    Clocks steps_clocks;
    std::map<std::string, Clocks> by_step_clocks;
    Clocks present_clocks;
    Clocks loop_clocks;
    VideoWrites video;                 // in the steps or the present
    uint64_t misaligned_accesses = 0;  // in the steps or the present (their clocks are in the clocks above)
    // The 386's CPU part by the code-fetch floor: each run of straight-line
    // code at the larger of its clocks and its bus clocks; in all and by step.
    uint64_t floor_386 = 0;
    std::map<std::string, uint64_t> by_step_floor_386;

    // Everything but the REP iterations that write video memory, which the
    // card's bus time overlaps.
    Clocks cpu_clocks() const {
        return {steps_clocks.i386 + present_clocks.i386 + loop_clocks.i386 - video.repeated_clocks_386,
                steps_clocks.i486 + present_clocks.i486 + loop_clocks.i486 - video.repeated_clocks_486};
    }
};

// One instruction of the code over the counted frames.
struct InstructionCost {
    uint64_t executions = 0;  // a repeated string instruction once
    uint64_t misaligned_accesses = 0;
    Clocks clocks;
    DecodedInstruction instruction;
};

class StepCostCounter {
public:
    // Adds the hooks; call before machine.run(). The first `frames_skipped`
    // frames run uncounted; when the machine's sink passes each presented
    // frame to frame_presented(), most of them run without the hooks, at
    // the emulator's own speed.
    StepCostCounter(test_pc::DosMachine& machine, const std::vector<FunctionSymbol>& functions,
                    const std::string& frame_steps, const std::string& present, uint64_t frames_skipped = 0);
    void frame_presented(uint64_t frames_presented);

    // Frames whose present is complete.
    const std::vector<FrameCost>& frames() const { return frames_; }
    // Instructions executed in each function itself, over the counted frames.
    std::map<std::string, uint64_t> by_function() const;
    std::map<std::string, Clocks> clocks_by_function() const;
    // The 386 clocks of each function's own runs by the code-fetch floor.
    std::map<std::string, uint64_t> floor_by_function() const;
    // The same by instruction, indexed by code offset.
    const std::vector<InstructionCost>& by_instruction() const { return by_instruction_; }
    // Why timing stopped: an executed instruction without a timing, or a
    // write into video memory that the bus model does not see.
    const std::string& error() const { return video_error_.empty() ? meter_.error() : video_error_; }

private:
    struct ActiveCall {
        int function;
        uint32_t return_offset;
        uint32_t entry_sp;
    };

    // One function's figures: its own, or as a step with its callees.
    struct Figures {
        uint64_t instructions = 0;
        Clocks clocks;
        uint64_t floor_386 = 0;
    };

    static void on_instruction(uc_engine* engine, uint64_t address, uint32_t size, void* self);
    static void on_video_write(uc_engine* engine, int type, uint64_t address, int size, int64_t value, void* self);
    void count(uint32_t offset, uint32_t size);
    uint32_t stack_pointer();
    void close_frame_if_presented();
    void charge_clocks(const TimedInstruction& timed);
    void end_run();
    void add_hooks();
    Figures& step_figures(int step);

    // Where an instruction's counts go.
    struct Charge {
        bool steps = false;
        int step = -1;
        bool present = false;
        bool loop = false;
        int own = -1;
    };

    uc_engine* engine_;
    std::vector<FunctionSymbol> functions_;
    std::vector<int> function_at_;  // function index by code offset, -1 between functions
    std::vector<bool> starts_at_;   // a function's first instruction
    int frame_steps_ = -1;
    int present_ = -1;
    uint32_t frame_steps_start_ = 0xFFFFFFFF;
    uint32_t code_end_ = 0;
    uint64_t frames_skipped_ = 0;
    bool hooked_ = false;
    uint64_t entries_to_wait_ = 0;  // of the step procedure, until the first counted frame's

    std::vector<ActiveCall> calls_;
    int frame_steps_depth_ = -1;  // index in calls_ of the step procedure, -1 outside it
    int present_depth_ = -1;
    bool present_done_ = false;
    uint32_t last_offset_ = 0xFFFFFFFF;
    FrameCost current_;
    bool in_frame_ = false;
    bool counting_ = false;  // since the first counted frame's step procedure's entry
    std::vector<FrameCost> frames_;
    // By function index: the current frame's steps (those touched listed),
    // and every function's own figures, so far and up to the last frame.
    std::vector<Figures> steps_now_;
    std::vector<int> steps_touched_;
    std::vector<Figures> own_, own_counted_;
    // By code offset: the current frame's (those touched listed), and up to
    // the last frame.
    std::vector<InstructionCost> by_instruction_now_, by_instruction_;
    std::vector<uint32_t> instructions_touched_;
    InstructionClocksMeter meter_;
    Charge timed_charge_;             // of the instruction that the meter times now
    CodeFetchFloor run_;              // the run of straight-line code going on
    Charge run_charge_;               // of its instructions
    uint64_t video_writes_seen_ = 0;  // by the engine, in the frame's steps and present
    std::string video_error_;
};

}  // namespace clock_model
