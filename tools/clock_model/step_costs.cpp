#include "step_costs.h"

#include <algorithm>

namespace clock_model {

namespace {

constexpr uint32_t segment_size = 0x10000;

void add_clocks(Clocks& to, const Clocks& clocks) {
    to.i386 += clocks.i386;
    to.i486 += clocks.i486;
}

}  // namespace

StepCostCounter::StepCostCounter(test_pc::DosMachine& machine, const std::vector<FunctionSymbol>& functions,
                                 const std::string& frame_steps, const std::string& present, uint64_t frames_skipped)
    : engine_(machine.engine()),
      functions_(functions),
      function_at_(segment_size, -1),
      starts_at_(segment_size, false),
      frames_skipped_(frames_skipped),
      steps_now_(functions.size()),
      own_(functions.size()),
      own_counted_(functions.size()),
      meter_(engine_, test_pc::load_segment * 16ull) {
    uint32_t code_end = 0;
    for (size_t i = 0; i < functions_.size(); ++i) {
        const FunctionSymbol& function = functions_[i];
        if (function.start >= segment_size) continue;
        starts_at_[function.start] = true;
        const uint32_t end = std::min(function.start + std::max<uint32_t>(function.size, 1), segment_size);
        for (uint32_t offset = function.start; offset < end; ++offset) function_at_[offset] = static_cast<int>(i);
        code_end = std::max(code_end, end);
        if (function.name == frame_steps) {
            frame_steps_ = static_cast<int>(i);
            frame_steps_start_ = function.start;
        }
        if (function.name == present) present_ = static_cast<int>(i);
    }
    code_end_ = code_end;
    by_instruction_now_.resize(code_end);
    by_instruction_.resize(code_end);
    // The frame presented when a sink can first tell it is the second
    // before the first counted frame (a present ends at the next retrace
    // wait): skip one frame or none with the hooks from the start.
    if (frames_skipped_ <= 1) {
        entries_to_wait_ = frames_skipped_ == 0 ? 0 : 2;
        add_hooks();
    }
}

void StepCostCounter::add_hooks() {
    hooked_ = true;
    meter_.add_hooks();
    // Only the program's own code is counted.
    const uint64_t first = test_pc::load_segment * 16ull;
    uc_hook hook;
    uc_hook_add(engine_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&StepCostCounter::on_instruction), this, first,
                first + code_end_ - 1);
    uc_hook_add(engine_, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&StepCostCounter::on_video_write), this,
                video_memory_begin, video_memory_end - 1);
    // Code translated before (all of it below video memory) must call the
    // hooks too.
    uc_ctl_remove_cache(engine_, 0, video_memory_end);
}

// Frame n is presented at the retrace wait of frame n + 1, after that
// frame's steps: the hooks go in at the one before the first counted frame,
// whose step procedure's next entry begins it.
void StepCostCounter::frame_presented(uint64_t frames_presented) {
    if (hooked_ || frames_presented + 1 != frames_skipped_) return;
    entries_to_wait_ = 1;
    add_hooks();
}

std::map<std::string, uint64_t> StepCostCounter::by_function() const {
    std::map<std::string, uint64_t> result;
    for (size_t i = 0; i < functions_.size(); ++i) {
        if (own_counted_[i].instructions != 0) result[functions_[i].name] = own_counted_[i].instructions;
    }
    return result;
}

std::map<std::string, Clocks> StepCostCounter::clocks_by_function() const {
    std::map<std::string, Clocks> result;
    for (size_t i = 0; i < functions_.size(); ++i) {
        if (own_counted_[i].clocks.i386 != 0) result[functions_[i].name] = own_counted_[i].clocks;
    }
    return result;
}

std::map<std::string, uint64_t> StepCostCounter::floor_by_function() const {
    std::map<std::string, uint64_t> result;
    for (size_t i = 0; i < functions_.size(); ++i) {
        if (own_counted_[i].floor_386 != 0) result[functions_[i].name] = own_counted_[i].floor_386;
    }
    return result;
}

// Every write into video memory in a frame must be one that the meter gives
// to the card's bus (a string instruction's); any other would be timed as if
// the bus were not there.
void StepCostCounter::on_video_write(uc_engine*, int, uint64_t, int, int64_t, void* self) {
    auto& counter = *static_cast<StepCostCounter*>(self);
    if (counter.in_frame_ && (counter.frame_steps_depth_ >= 0 || counter.present_depth_ >= 0)) {
        ++counter.video_writes_seen_;
    }
}

void StepCostCounter::on_instruction(uc_engine*, uint64_t address, uint32_t size, void* self) {
    auto& counter = *static_cast<StepCostCounter*>(self);
    const uint32_t offset = static_cast<uint32_t>(address - test_pc::load_segment * 16ull);
    // Skipped frames: counting (and the call stack) begins at the step
    // procedure's entry of the first counted frame.
    if (counter.entries_to_wait_ != 0 && (offset != counter.frame_steps_start_ || --counter.entries_to_wait_ != 0)) {
        return;
    }
    counter.count(offset, size);
}

uint32_t StepCostCounter::stack_pointer() {
    uint32_t sp = 0;
    uc_reg_read(engine_, UC_X86_REG_SP, &sp);
    return sp & 0xFFFF;
}

StepCostCounter::Figures& StepCostCounter::step_figures(int step) {
    Figures& figures = steps_now_[static_cast<size_t>(step)];
    if (figures.instructions == 0 && figures.clocks.i386 == 0 && figures.floor_386 == 0 &&
        std::find(steps_touched_.begin(), steps_touched_.end(), step) == steps_touched_.end()) {
        steps_touched_.push_back(step);
    }
    return figures;
}

void StepCostCounter::count(uint32_t offset, uint32_t size) {
    if (!meter_.error().empty()) return;
    const bool repeating = meter_.continues_previous(offset);
    if (!repeating) {
        if (const auto timed = meter_.finish_previous(offset)) charge_clocks(*timed);
    }
    // A return: leave every call that returns here with the stack above its
    // entry (a tail call shares its caller's return).
    while (!calls_.empty() && calls_.back().return_offset == offset && stack_pointer() > calls_.back().entry_sp) {
        calls_.pop_back();
        if (static_cast<int>(calls_.size()) == present_depth_) {
            present_depth_ = -1;
            present_done_ = true;
        }
        if (static_cast<int>(calls_.size()) == frame_steps_depth_) frame_steps_depth_ = -1;
    }
    // The instruction the present returns to is the next frame's loop.
    if (in_frame_) close_frame_if_presented();
    if (offset < segment_size && starts_at_[offset]) {
        const int function = function_at_[offset];
        const uint32_t sp = stack_pointer();
        if (calls_.empty() || calls_.back().function != function || calls_.back().entry_sp != sp) {
            uint16_t return_offset = 0;
            uint16_t ss = 0;
            uc_reg_read(engine_, UC_X86_REG_SS, &ss);
            uc_mem_read(engine_, (static_cast<uint32_t>(ss) << 4) + sp, &return_offset, 2);
            calls_.push_back({function, return_offset, sp});
            if (function == frame_steps_ && frame_steps_depth_ < 0) {
                close_frame_if_presented();
                frame_steps_depth_ = static_cast<int>(calls_.size()) - 1;
                in_frame_ = true;
                counting_ = true;
            }
            if (function == present_ && present_depth_ < 0 && in_frame_) {
                present_depth_ = static_cast<int>(calls_.size()) - 1;
            }
        }
    }

    Charge charge;
    if (in_frame_) {
        if (frame_steps_depth_ >= 0) {
            ++current_.steps;
            const size_t step_depth = static_cast<size_t>(frame_steps_depth_) + 1;
            const int step = step_depth < calls_.size() ? calls_[step_depth].function : frame_steps_;
            ++step_figures(step).instructions;
            charge.steps = true;
            charge.step = step;
        }
        if (present_depth_ >= 0) {
            ++current_.present;
            if (offset == last_offset_) ++current_.rep_iterations;
            charge.present = true;
        }
    }
    // The frame loop's, charged to the frame it leads to once the last
    // present has returned.
    if (counting_ && frame_steps_depth_ < 0 && present_depth_ < 0) {
        ++current_.loop;
        charge.loop = true;
    }
    if (charge.steps || charge.present || charge.loop) {
        const int own = offset < segment_size ? function_at_[offset] : -1;
        if (own >= 0) ++own_[static_cast<size_t>(own)].instructions;
        charge.own = own;
    }
    if (!repeating) {
        timed_charge_ = charge;
        meter_.start(offset, size, charge.steps || charge.present || charge.loop);
    }
    last_offset_ = offset;
}

void StepCostCounter::charge_clocks(const TimedInstruction& timed) {
    const Clocks clocks{timed.i386.total, timed.i486.total};
    if (timed_charge_.steps) {
        add_clocks(current_.steps_clocks, clocks);
        add_clocks(step_figures(timed_charge_.step).clocks, clocks);
    }
    if (timed_charge_.present) add_clocks(current_.present_clocks, clocks);
    if (timed_charge_.loop) add_clocks(current_.loop_clocks, clocks);
    if (timed_charge_.own >= 0) {
        add_clocks(own_[static_cast<size_t>(timed_charge_.own)].clocks, clocks);
        InstructionCost& instruction = by_instruction_now_[timed.offset];
        if (instruction.executions == 0) instructions_touched_.push_back(timed.offset);
        ++instruction.executions;
        instruction.misaligned_accesses += timed.misaligned_accesses;
        add_clocks(instruction.clocks, clocks);
        instruction.instruction = *timed.instruction;
    }
    current_.misaligned_accesses += timed.misaligned_accesses;
    // The run of straight-line code. The REP iterations that write video
    // memory are the card's bus time, not the processor's (cost_model.h).
    const bool video = timed.video.dwords + timed.video.narrow != 0;
    run_.add(test_pc::load_segment * 16ull + timed.offset, timed.instruction->length,
             timed.i386.total - timed.video.repeated_clocks_386, video ? 0 : timed.data_transfers);
    run_charge_ = timed_charge_;
    if (timed.flow_leaves) end_run();
    current_.video.dwords += timed.video.dwords;
    current_.video.narrow += timed.video.narrow;
    current_.video.copied_reads += timed.video.copied_reads;
    current_.video.repeated_clocks_386 += timed.video.repeated_clocks_386;
    current_.video.repeated_clocks_486 += timed.video.repeated_clocks_486;
}

void StepCostCounter::end_run() {
    const uint64_t floor = run_.end_run();
    if (run_charge_.steps) step_figures(run_charge_.step).floor_386 += floor;
    if (run_charge_.steps || run_charge_.present || run_charge_.loop) current_.floor_386 += floor;
    if (run_charge_.own >= 0) own_[static_cast<size_t>(run_charge_.own)].floor_386 += floor;
    run_charge_ = Charge{};
}

// A frame is complete once its present has returned.
void StepCostCounter::close_frame_if_presented() {
    if (!present_done_) return;
    present_done_ = false;
    if (video_writes_seen_ != current_.video.dwords + current_.video.narrow && video_error_.empty()) {
        video_error_ = "frame " + std::to_string(frames_.size() + 1) + " wrote video memory " +
                       std::to_string(video_writes_seen_) + " times, " +
                       std::to_string(current_.video.dwords + current_.video.narrow) +
                       " of them by REP MOVS or STOS; the bus model times only those";
        return;
    }
    video_writes_seen_ = 0;
    for (const int step : steps_touched_) {
        Figures& figures = steps_now_[static_cast<size_t>(step)];
        const std::string& name = functions_[static_cast<size_t>(step)].name;
        if (figures.instructions != 0) current_.by_step[name] = figures.instructions;
        if (figures.clocks.i386 != 0 || figures.clocks.i486 != 0) current_.by_step_clocks[name] = figures.clocks;
        if (figures.floor_386 != 0) current_.by_step_floor_386[name] = figures.floor_386;
        figures = Figures{};
    }
    steps_touched_.clear();
    frames_.push_back(std::move(current_));
    current_ = FrameCost{};
    in_frame_ = false;
    own_counted_ = own_;
    for (const uint32_t offset : instructions_touched_) {
        InstructionCost& now = by_instruction_now_[offset];
        InstructionCost& counted = by_instruction_[offset];
        counted.executions += now.executions;
        counted.misaligned_accesses += now.misaligned_accesses;
        add_clocks(counted.clocks, now.clocks);
        counted.instruction = now.instruction;
        now = InstructionCost{};
    }
    instructions_touched_.clear();
}

}  // namespace clock_model
