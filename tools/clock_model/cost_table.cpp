/*
 * Turns measured runs of the intros into Markdown: a summary, a full cost table, a
 * before-and-after comparison and a listing of one function's instructions. Each frame's counts
 * first become clock figures in frame_figures(), and those, with the frame's video writes, become
 * the work from which the slowest clock is computed. Most tables loop over the two-entry
 * processors array and read the 386 or the 486 side through member pointers, so one body of code
 * fills both groups of columns. The writers only append to the stream and share no mutable state;
 * the order of their calls is the order of the text.
 */
#include "cost_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <optional>

#include "clock_rules.h"
#include "code_fetch_floor.h"
#include "cost_model.h"
#include "frame_budgets.h"
#include "reference_pcs.h"
#include "x86_timings.h"

namespace clock_model {

namespace {

// All four figures stay zero for an empty set of values, so a caller can print them without a
// check.
struct Spread {
    uint64_t min = 0, median = 0, max = 0, total = 0;
};

// Takes the vector by value because it sorts it, which leaves the caller's order alone. The median
// is the element at index size / 2, so for an even count it is the upper of the two middle values:
// 10, 20, 30, 40 gives values[2], which is 30, and not their mean.
Spread spread(std::vector<uint64_t> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    s.median = values[values.size() / 2];
    for (uint64_t v : values) s.total += v;
    return s;
}

std::string megahertz(std::optional<double> hertz) {
    if (!hertz) return "never (bus too slow)";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MHz", *hertz / 1e6);
    return text;
}

// A whole of zero gives "0.0%" in place of a division by zero, which is what a step table gets
// when no clocks were counted. Otherwise 1 of 3 gives "33.3%".
std::string percent(uint64_t part, uint64_t whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / whole);
    return text;
}

// "before → after", or the after alone without a baseline; "–" for a side
// that does not have the figure.
std::string change(const std::optional<std::string>& before, const std::optional<std::string>& after,
                   bool with_before) {
    const std::string after_text = after.value_or("–");
    return with_before ? before.value_or("–") + " → " + after_text : after_text;
}

// One processor's side of the table: its model, how a frame's clocks and
// video writes become its work, and the frame's figure on it, every cost
// counted (frame_figures()).
struct Processor {
    // The model is handed to the work function below, and its name heads the columns of the
    // slowest clocks.
    ProcessorModel model;
    const char* short_name;
    // Selects this processor's side of any Clocks value: clocks.*p.clocks reads i386 or i486. The
    // loops over processors depend on it to stay free of a branch for each processor.
    uint64_t Clocks::*clocks;
    FrameWork (*work)(const ProcessorModel&, uint64_t, const VideoWrites&, Board);
    // Selects the figure within FrameFigures in the same way. A FrameFigures holds both
    // processors' figures of one frame, so the pointer must belong to the same processor as the
    // model and the work function.
    uint64_t FrameFigures::*figure;
    // The two bounds of an intro's budget for this processor; write_worst_frames() sets the
    // frame's figure against each.
    uint64_t FrameBudget::*must;
    uint64_t FrameBudget::*goal;
};

// The order matters: write_worst_frames() takes index 0 for the 386 and index 1 for the 486, and
// the headings of write_functions() name them in that order. The separator rows of the tables are
// written out for exactly two processors, so a third entry would need more columns there as well.
const Processor processors[] = {
    {i386_isa(), "386", &Clocks::i386, frame_work_386, &FrameFigures::figure_386, &FrameBudget::must_386,
     &FrameBudget::goal_386},
    {i486_vlb(), "486", &Clocks::i486, frame_work_486, &FrameFigures::figure_486, &FrameBudget::must_486,
     &FrameBudget::goal_486},
};

// On a board with posted writes, which the budgets assume.
FrameWork work_of(const Processor& processor, const FrameCost& frame) {
    // The clocks handed over are the finished figure, with misaligned accesses and, on the 386,
    // the code-fetch floor already in it; the video writes go separately because their time
    // depends on the card and not only on the clock.
    return processor.work(processor.model, frame_figures(frame).*processor.figure, frame.video, Board::posted_writes);
}

// The frame that needs the fastest clock.
struct WorstFrame {
    // Stays 0 when the intro has no frames, which tells that case from a real first frame.
    uint64_t number = 0;  // 1 for the first frame
    FrameFigures figures;
    // Both clocks belong to this one frame. Empty means that no clock is fast enough for that
    // rate.
    std::optional<double> at_70_hz, at_35_hz;
};

// Makes a frame that no clock can save rank above every frame that some clock can. Comparing the
// optionals themselves would do the opposite, since an empty optional orders below any value.
double or_infinity(std::optional<double> hertz) { return hertz ? *hertz : 1e300; }

// Ranks the frames by the clock they need for one retrace and not by their CPU figure, so the
// video writes count too: a frame with fewer clocks but more bus time can be the worst.
WorstFrame worst_frame(const MeasuredIntro& m, const Processor& processor) {
    WorstFrame worst;
    for (size_t i = 0; i < m.frames.size(); ++i) {
        const FrameWork work = work_of(processor, m.frames[i]);
        const std::optional<double> at_70 = slowest_clock(work, 1);
        // The first frame must be taken unconditionally: the initial at_70_hz is empty and so
        // ranks as infinite, and no frame could ever exceed it. The strict comparison keeps the
        // earliest of equal frames, also when several have no sufficient clock.
        if (i == 0 || or_infinity(at_70) > or_infinity(worst.at_70_hz)) {
            // The index is turned into a number counted from 1. The clock for two retraces is
            // worked out for this same frame; it takes no part in the choice.
            worst = {i + 1, frame_figures(m.frames[i]), at_70, slowest_clock(work, 2)};
        }
    }
    return worst;
}

// Returns the first intro of that name, or null when there is none, as for an intro that only one
// side of a comparison has. The pointer leads into the caller's vector and is good only while that
// vector lives and is not resized.
const MeasuredIntro* find_intro(const std::vector<MeasuredIntro>& results, const std::string& name) {
    for (const MeasuredIntro& m : results) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

// The rate at which the frames counted play: the slowest sets it, since the
// retrace wait holds every frame to the next retrace; and their mean rate.
std::string frame_rate(const MeasuredIntro& m, const ReferencePc& pc, Board board) {
    // Starting at 1 keeps the divisions below valid for an intro without frames, which then prints
    // the full refresh rate.
    uint32_t most = 1;
    uint64_t all = 0;
    for (const FrameCost& frame : m.frames) {
        const uint32_t periods = frame_retraces(pc, frame, board);
        most = std::max(most, periods);
        all += periods;
    }
    char text[48];
    // The mean is frames shown over retraces passed, and not the average of the frames' separate
    // rates. With a 70 Hz refresh, three frames of 1, 1 and 2 retraces take 4 in all, so the mean
    // is 70 * 3 / 4 = 52.5 Hz while the slowest frame gives 35 Hz.
    const double mean = all == 0 ? refresh_hz : refresh_hz * static_cast<double>(m.frames.size()) / all;
    // No frame exceeds the maximum, so the sum reaches count times maximum only when every frame
    // takes the same number of retraces. The mean would then repeat the rate and is left out.
    if (all == m.frames.size() * most) {
        std::snprintf(text, sizeof text, "%.3g Hz", refresh_hz / most);
    } else {
        std::snprintf(text, sizeof text, "%.3g Hz (mean %.3g)", refresh_hz / most, mean);
    }
    return text;
}

// Writes one row for each intro and board, with a column for each reference PC. The rows follow
// the after side: an intro found only in the before runs gets none, and one that is new there
// shows "–" before its arrow. With no before runs at all the cells hold the plain rate, which is
// how the cost summary uses it.
void write_frame_rates(std::ostream& out, const CostRuns& runs) {
    const bool with_before = !runs.before.empty();
    out << "| intro | board |";
    for (const ReferencePc& pc : reference_pcs()) out << " " << pc.name << " |";
    out << "\n|---|---|";
    for (size_t i = 0; i < reference_pcs().size(); ++i) out << "---|";
    out << "\n";
    for (const MeasuredIntro& after : runs.after) {
        const MeasuredIntro* before = find_intro(runs.before, after.name);
        for (const Board board : boards) {
            out << "| " << after.name << " | " << board_name(board) << " |";
            for (const ReferencePc& pc : reference_pcs()) {
                const std::optional<std::string> before_rate =
                    before != nullptr ? std::optional<std::string>(frame_rate(*before, pc, board)) : std::nullopt;
                out << " " << change(before_rate, frame_rate(after, pc, board), with_before) << " |";
            }
            out << "\n";
        }
    }
}

// The maximum is over the step instructions alone. The frame that has it need not be the one
// worst_frame() picks, since clocks and video writes do not follow the instruction count exactly.
uint64_t max_step_instructions(const MeasuredIntro& m) {
    uint64_t most = 0;
    for (const FrameCost& frame : m.frames) most = std::max(most, frame.steps);
    return most;
}

// "157,000 (met)" or "125,000 (over)" for a figure against a bound.
std::string against(uint64_t figure, uint64_t bound) {
    // A figure equal to the bound still meets it: 125,000 against 125,000 is met, 125,001 is over.
    // The text shows the bound, not the figure.
    return thousands(bound) + (figure <= bound ? " (met)" : " (over)");
}

// Each intro's worst frame on each processor, its figures, and its
// budget's bounds.
void write_worst_frames(std::ostream& out, const std::vector<MeasuredIntro>& results) {
    out << "| intro | frames counted | 386: worst frame | table | misaligned | code-fetch floor | 386 clocks | must "
           "| goal | 486: worst frame | table | misaligned | 486 clocks | must | goal |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const MeasuredIntro& m : results) {
        // Null for an intro that has no budget.
        const FrameBudget* budget = frame_budget(m.name);
        // Fills two table cells at once, must and goal, so the text without a budget also has to
        // contain the inner bar; otherwise the cells after it would shift to the left.
        const auto bounds = [&](const Processor& p, uint64_t figure) {
            if (budget == nullptr) return std::string("– | –");
            return against(figure, (*budget).*p.must) + " | " + against(figure, (*budget).*p.goal);
        };
        // Each processor chooses its own worst frame, and the two may be different frames. That is
        // why the row prints two frame numbers, and why the 386 cells must be read from the first
        // result and the 486 cells from the second, although both results carry figures for both
        // processors.
        const WorstFrame on_386 = worst_frame(m, processors[0]);
        const WorstFrame on_486 = worst_frame(m, processors[1]);
        const FrameFigures& a = on_386.figures;
        const FrameFigures& b = on_486.figures;
        out << "| " << m.name << " | " << thousands(m.frames.size()) << " | " << thousands(on_386.number) << " | "
            << thousands(a.table_386) << " | " << thousands(a.misaligned_386) << " | " << thousands(a.floor_386)
            << " | **" << thousands(a.figure_386) << "** | " << bounds(processors[0], a.figure_386) << " | "
            << thousands(on_486.number) << " | " << thousands(b.table_486) << " | " << thousands(b.misaligned_486)
            << " | **" << thousands(b.figure_486) << "** | " << bounds(processors[1], b.figure_486) << " |\n";
    }
}

// The slowest clock of each processor for each rate, and the spread of the
// instructions a frame executes.
void write_frames(std::ostream& out, const std::vector<MeasuredIntro>& results) {
    // The heading has five fixed columns and two for each processor, which makes the nine of the
    // separator row below; the three have to change together.
    out << "| intro | instructions per frame: min | median | max | present_frame |";
    for (const Processor& p : processors) out << " slowest " << p.model.name << " for 70 Hz | for 35 Hz |";
    out << "\n|---|---|---|---|---|---|---|---|---|\n";
    for (const MeasuredIntro& m : results) {
        // The steps and the present are collected apart, as a frame's present is not part of its
        // steps. Only the maximum of the present is printed.
        std::vector<uint64_t> instructions, present;
        for (const FrameCost& frame : m.frames) {
            instructions.push_back(frame.steps);
            present.push_back(frame.present);
        }
        const Spread s = spread(instructions);
        out << "| " << m.name << " | " << thousands(s.min) << " | " << thousands(s.median) << " | " << thousands(s.max)
            << " | " << thousands(spread(present).max) << " |";
        for (const Processor& p : processors) {
            // Searches all the frames again for each processor, because the frame that needs the
            // fastest 386 need not be the one that needs the fastest 486.
            const WorstFrame worst = worst_frame(m, p);
            out << " " << megahertz(worst.at_70_hz) << " | " << megahertz(worst.at_35_hz) << " |";
        }
        out << "\n";
    }
}

// Unlike the rate and step tables, this one shows the arrow even when there are no before runs,
// with "–" on the left side. The rows follow the after side.
void write_frames_before_after(std::ostream& out, const CostRuns& runs) {
    out << "| intro | instructions, worst frame |";
    for (const Processor& p : processors) {
        out << " " << p.short_name << " clocks, CPU part | slowest " << p.model.name << " for 70 Hz | for 35 Hz |";
    }
    out << "\n|---|---|---|---|---|---|---|---|\n";
    for (const MeasuredIntro& after : runs.after) {
        const MeasuredIntro* before = find_intro(runs.before, after.name);
        // One figure of both sides.
        const auto cell = [&](auto figure) {
            return change(before != nullptr ? std::optional<std::string>(figure(*before)) : std::nullopt, figure(after),
                          true);
        };
        out << "| " << after.name << " | "
            << cell([](const MeasuredIntro& m) { return thousands(max_step_instructions(m)); }) << " |";
        for (const Processor& p : processors) {
            // The clocks and the two speeds of a side come from the same worst frame, found anew
            // for each cell. The before and after frames are chosen independently and may have
            // different numbers.
            out << " " << cell([&](const MeasuredIntro& m) { return thousands(worst_frame(m, p).figures.*p.figure); })
                << " | " << cell([&](const MeasuredIntro& m) { return megahertz(worst_frame(m, p).at_70_hz); }) << " | "
                << cell([&](const MeasuredIntro& m) { return megahertz(worst_frame(m, p).at_35_hz); }) << " |";
        }
        out << "\n";
    }
}

// A step's figures over the cycle.
struct StepFigures {
    // Taken over all the frames counted, with zero for those in which the step did not run.
    uint64_t median_instructions = 0, max_instructions = 0;
    // The maximum is kept for each processor on its own, so its 386 and 486 parts can come from
    // different frames. The total is what the step's share is computed from.
    Clocks max_clocks, total_clocks;
};

struct StepsOfIntro {
    std::map<std::string, StepFigures> steps;
    // Summed from each frame's steps_clocks and not from the entries of the map; it is the whole
    // that the shares are percentages of.
    Clocks all;  // of every step over the cycle
};

// Gathers the instruction counts of each step into a list, since a median needs all the values,
// while the clocks can be added up and compared frame by frame. The counts become a spread only
// after the last frame.
StepsOfIntro steps_of(const MeasuredIntro& m) {
    StepsOfIntro result;
    std::map<std::string, std::vector<uint64_t>> instructions;
    for (const FrameCost& frame : m.frames) {
        for (const auto& [step, count] : frame.by_step) instructions[step].push_back(count);
        for (const auto& [step, clocks] : frame.by_step_clocks) {
            // The entry is made with zero clocks when the step is first met. The later loop over
            // the instruction counts does the same, so a step recorded in just one of the two
            // kinds of figures still gets a row.
            StepFigures& figures = result.steps[step];
            for (const Processor& p : processors) {
                figures.total_clocks.*p.clocks += clocks.*p.clocks;
                figures.max_clocks.*p.clocks = std::max(figures.max_clocks.*p.clocks, clocks.*p.clocks);
            }
        }
        for (const Processor& p : processors) result.all.*p.clocks += frame.steps_clocks.*p.clocks;
    }
    for (auto& [step, counts] : instructions) {
        // A frame adds a count only for the steps it records, so a list can be shorter than the
        // number of frames. Without the zeros the median would describe only the frames in which
        // the step ran: 300 instructions in one frame of four becomes 0, 0, 0, 300, with a median
        // of 0 and a maximum of 300.
        counts.resize(m.frames.size(), 0);  // frames in which the step ran no instruction
        const Spread s = spread(counts);
        result.steps[step].median_instructions = s.median;
        result.steps[step].max_instructions = s.max;
    }
    return result;
}

// Used both for the plain table and for the comparison; empty before runs select the plain form,
// without arrows.
void write_steps(std::ostream& out, const CostRuns& runs) {
    const bool with_before = !runs.before.empty();
    out << "| intro | step | instructions: median | max |";
    for (const Processor& p : processors) out << " " << p.short_name << " clocks: max | share |";
    out << "\n|---|---|---|---|---|---|---|---|\n";
    for (const MeasuredIntro& after_intro : runs.after) {
        const StepsOfIntro after = steps_of(after_intro);
        const MeasuredIntro* before_intro = find_intro(runs.before, after_intro.name);
        // An intro without a before side gets an empty result, so the lookups below find nothing
        // and need no separate null check.
        const StepsOfIntro before = before_intro != nullptr ? steps_of(*before_intro) : StepsOfIntro{};
        std::vector<std::string> names;
        // The names of both sides are joined, so that a step which exists on one side only still
        // gets a row, with "–" for the other when the table compares.
        for (const auto& [step, figures] : before.steps) names.push_back(step);
        for (const auto& [step, figures] : after.steps) names.push_back(step);
        std::sort(names.begin(), names.end());
        // Drops only neighbouring duplicates, so the sort has to come first. A step present on
        // both sides would otherwise be written twice.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const std::string& step : names) {
            const auto b = before.steps.find(step);
            const auto a = after.steps.find(step);
            // Hands each side's figures over together with that side's own totals. A share is thus
            // measured against the run it belongs to: a step whose clocks do not change still gets
            // a larger share when the others become cheaper.
            const auto cell = [&](auto text) {
                const std::optional<std::string> b_text =
                    b != before.steps.end() ? std::optional<std::string>(text(b->second, before)) : std::nullopt;
                const std::optional<std::string> a_text =
                    a != after.steps.end() ? std::optional<std::string>(text(a->second, after)) : std::nullopt;
                return change(b_text, a_text, with_before);
            };
            out << "| " << after_intro.name << " | `" << step << "` | "
                << cell([](const StepFigures& f, const StepsOfIntro&) { return thousands(f.median_instructions); })
                << " | "
                << cell([](const StepFigures& f, const StepsOfIntro&) { return thousands(f.max_instructions); })
                << " |";
            for (const Processor& p : processors) {
                out << " " << cell([&](const StepFigures& f, const StepsOfIntro&) {
                    return thousands(f.max_clocks.*p.clocks);
                }) << " | "
                    << cell([&](const StepFigures& f, const StepsOfIntro& intro) {
                           return percent(f.total_clocks.*p.clocks, intro.all.*p.clocks);
                       })
                    << " |";
            }
            out << "\n";
        }
    }
}

// Ranks an intro's functions by their 386 clocks, dearest first. The average divides by the number
// of frames, so an intro with any function in its map must have at least one frame.
void write_functions(std::ostream& out, const std::vector<MeasuredIntro>& results) {
    out << "| intro | function | instructions | 386 clocks | share | 486 clocks | share |\n"
           "|---|---|---|---|---|---|---|\n";
    for (const MeasuredIntro& m : results) {
        // Summed over every function before the small ones are left out, so the shares printed
        // need not add up to 100%.
        Clocks all;
        for (const auto& [function, clocks] : m.clocks_by_function) {
            all.i386 += clocks.i386;
            all.i486 += clocks.i486;
        }
        std::vector<std::pair<uint64_t, std::string>> ranked;
        // The clocks come first in the pair so that they decide the order; the name settles ties.
        // Sorting through reverse iterators puts the largest first, and equal clocks in reverse
        // order of name.
        for (const auto& [function, clocks] : m.clocks_by_function) ranked.push_back({clocks.i386, function});
        std::sort(ranked.rbegin(), ranked.rend());
        const uint64_t frames = m.frames.size();
        for (const auto& [ignored, function] : ranked) {
            const Clocks& clocks = m.clocks_by_function.at(function);
            // Leaves out functions below 500 clocks of the 386 per frame; the 486 clocks play no
            // part. The division is whole: over 100 frames, 49,999 clocks give 499 and are
            // dropped, while 50,000 give 500 and are listed.
            if (clocks.i386 / frames < 500) continue;
            // A function with clocks but no instruction entry prints 0 instructions and keeps its
            // row. The lookup of the clocks above cannot fail, since the names come from that same
            // map.
            const auto count = m.by_function.find(function);
            const uint64_t instructions = count == m.by_function.end() ? 0 : count->second / frames;
            out << "| " << m.name << " | `" << function << "` | " << thousands(instructions) << " |";
            for (const Processor& p : processors) {
                out << " " << thousands(clocks.*p.clocks / frames) << " | " << percent(clocks.*p.clocks, all.*p.clocks)
                    << " |";
            }
            out << "\n";
        }
    }
}

// A form of the timing table, which the assumptions quote.
const OpcodeForm& form_of(uint16_t opcode, int reg_field = -1) { return *find_opcode_form(opcode, reg_field); }

// The format must take exactly one double, as nothing checks it against the value. Text beyond 31
// characters is cut.
std::string number(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The assumptions, in words, from the timing table and the model's
// constants: what they print is what the model does.
void write_assumptions(std::ostream& out) {
    // form_of() dereferences what the lookup finds, so every opcode asked for here must stay in
    // the timing table. For the conditional jump the text below reads the reg field as the time
    // when taken and the mem field as the time when not taken. Two-byte opcodes are given with 0F
    // as the high byte.
    const OpcodeForm& jcc = form_of(0x70);
    const OpcodeForm& jmp = form_of(0xE9);
    const OpcodeForm& call = form_of(0xE8);
    const OpcodeForm& ret = form_of(0xC3);
    const OpcodeForm& movs = form_of(0xA5);
    const OpcodeForm& stos = form_of(0xAB);
    const OpcodeForm& in = form_of(0xEC);
    const OpcodeForm& out_dx = form_of(0xEE);
    const OpcodeForm& imul = form_of(0x0FAF);
    // Writes a repeated instruction's time as a formula: a base of 5 and 4 clocks for each
    // iteration, with "n" as the count, read "5+4n".
    const auto repeat = [](const RepeatClocks& clocks, const char* count) {
        return std::to_string(clocks.base) + "+" + std::to_string(clocks.per_iteration) + count;
    };
    const auto plus = [](uint64_t clocks) { return "+" + std::to_string(clocks); };
    const ProcessorModel isa = i386_isa(), vlb = i486_vlb();
    // 64,000 / 4 = 16,000 double words, one for each iteration of the copy.
    constexpr uint64_t copy_dwords = 16000;  // the frame's 64,000 bytes
    const double period = 1.0 / refresh_hz;
    const double isa_copy = copy_dwords * isa.bus_seconds_per_dword, vlb_copy = copy_dwords * vlb.bus_seconds_per_dword;
    // Below these clocks the processor's own REP MOVS outlasts the bus.
    const double isa_break_even = movs.rep386.per_iteration / isa.bus_seconds_per_dword;
    const double vlb_break_even = movs.rep486.per_iteration / vlb.bus_seconds_per_dword;
    // The clock of the worked example in the text, which says that the processor and not the bus
    // limits the copy there. It therefore has to stay below vlb_break_even; with other timings or
    // bus speeds the example needs another clock.
    constexpr double slow_486 = 16e6;
    // Time by the processor's clocks alone, without comparing it with the bus time. It must also
    // stay shorter than the period, because the clocks left over are converted to an unsigned
    // number.
    const double slow_copy = copy_dwords * movs.rep486.per_iteration / slow_486;
    // The wording is fixed and only the numbers follow the constants, so a change in how the model
    // works needs new text here. The unary plus promotes a small integer field, so that one of a
    // character type prints as a number. The multiply constants are what remains of the table's
    // time after the minimum bits: a stored 9 with a minimum of 3 prints as "+ 6". Adding 0.5
    // before the cast rounds the remaining clocks to the nearest.
    out << "- A frame is the per-frame step procedure, present_frame and the frame loop around them (its calls, "
           "the key check and the wait for the retrace at its least, one read of the input status in each of its "
           "two loops, as the emulated PC answers): from the return of one present to the return of the next, the "
           "first frame counted from its step procedure's entry. An instruction count (the steps') counts a "
           "repeated string instruction once per iteration: the copy of present_frame is "
        << copy_dwords << " `rep movsd` iterations plus a few instructions.\n"
        << "- Clocks are Intel's published real-mode figures: the 80386 Programmer's Reference Manual "
           "(chapter 17, \"Clocks\") and the i486 Programmer's Reference Manual (integer timing, cache hit), "
           "instruction by instruction as executed. An executed instruction that the model has no timing for "
           "stops the tool with an error.\n"
        << "- 386DX: no cache, no wait states, instructions always prefetched; prefixes cost nothing; "
        << plus(base_and_index_clocks_386)
        << " clock for an effective address with a base and an index; a taken Jcc and every JMP, CALL and RET "
           "add m, the components of the next instruction executed (each prefix and opcode byte, the ModR/M and "
           "SIB bytes, the displacement, the immediate): taken Jcc "
        << +jcc.i386.reg << "+m, JMP " << +jmp.i386.reg << "+m, CALL " << +call.i386.reg << "+m, RET " << +ret.i386.reg
        << "+m; Jcc not taken " << +jcc.i386.mem << "; REP MOVS " << repeat(movs.rep386, "n") << ", REP STOS "
        << repeat(stos.rep386, "n") << "; IN " << +in.i386.reg << ", OUT " << +out_dx.i386.reg << " (DX forms).\n"
        << "- i486DX: every access hits the cache, no wait states; " << plus(prefix_clocks_486)
        << " clock for each 66h, 67h or segment prefix; " << plus(index_clocks_486) << " for an index register; "
        << plus(interlock_clocks_486)
        << " (address-generation interlock) when the instruction executed just before wrote, in whole or in "
           "part, a base or index register of this one's address, a PUSH, POP, CALL or RET's write of ESP "
           "included; "
        << plus(displacement_and_immediate_clocks_486) << " for a displacement together with an immediate; Jcc "
        << +jcc.i486.reg << " taken, " << +jcc.i486.mem << " not taken; REP MOVS " << repeat(movs.rep486, "c")
        << ", REP STOS " << repeat(stos.rep486, "c") << ".\n"
        << "- A data access that crosses a 4-byte boundary (a double word at an address that is not a multiple "
           "of 4, a word at one 3 past a multiple) takes a second bus cycle on the 386 and a second cache access "
           "on the 486: "
        << plus(misaligned_access_clocks_386) << " and " << plus(misaligned_access_clocks_486)
        << " clocks for each, a string instruction's for each element it moves. The tables show them apart "
           "(misaligned) from the rest of the table's clocks.\n"
        << "- The 386's code-fetch floor: with no cache, a 386 fetches its code over the bus that carries its "
           "data, 4 bytes in a bus cycle of "
        << bus_cycle_clocks_386
        << " clocks, so each run of straight-line code (from where a transfer of control lands to the next "
           "transfer) takes the larger of its clocks and "
        << bus_cycle_clocks_386
        << " clocks for each code double word it spans and for each data transfer; the frame's floor is the "
           "sum over its runs. A frame's 386 figure is the larger of its clocks and its floor.\n"
        << "- 16-bit addresses: [BX], [BP], [SI] or [DI] alone is a base; in [BX+SI] and the like SI or DI is "
           "the index.\n"
        << "- Multiplies take Intel's early-out time, max(ceiling(log2 |m|), " << early_out_minimum_bits << ") + "
        << imul.i386.reg - early_out_minimum_bits << " clocks on the 386 (+" << imul.i386.mem - imul.i386.reg
        << " for a memory multiplier) and + " << imul.i486.reg - early_out_minimum_bits
        << " on the 486, with m the immediate or the register's value when it runs; a multiplier in memory "
           "counts as its largest.\n"
        << "- The CPU part is every clock but the REP iterations that write video memory. Those writes go at the "
           "card's bus speed: "
        << number(isa.bus_seconds_per_dword * 1e6, "%.2f") << " us per 32-bit write on a 16-bit ISA card for the "
        << "386DX (two " << number(isa.bus_seconds_per_narrow_write * 1e6, "%.2f") << " us bus cycles; " << copy_dwords
        << " writes are " << number(isa_copy * 1e3, "%.1f") << " ms, leaving "
        << number((period - isa_copy) * 1e3, "%.2f") << " ms of the " << number(period * 1e3, "%.2f") << " ms frame), "
        << number(vlb.bus_seconds_per_dword * 1e6, "%.2f") << " us on a VESA local bus card for the 486DX ("
        << number(vlb_copy * 1e3, "%.2f") << " ms, leaving " << number((period - vlb_copy) * 1e3, "%.2f")
        << " ms). The copy takes the longer of the bus time and the processor's own REP MOVS clocks, which are "
           "the longer below "
        << number(isa_break_even / 1e6, "%.0f") << " MHz on the 386 (" << +movs.rep386.per_iteration
        << " clocks a double word) and below " << number(vlb_break_even / 1e6, "%.0f") << " MHz on the 486 ("
        << +movs.rep486.per_iteration << " clocks): a 486 at " << number(slow_486 / 1e6, "%.0f") << " MHz spends "
        << number(slow_copy * 1e3, "%.1f") << " ms on the copy and has " << number((period - slow_copy) * 1e3, "%.2f")
        << " ms (" << thousands(static_cast<uint64_t>((period - slow_copy) * slow_486 + 0.5))
        << " clocks) for the rest, not " << number((period - vlb_copy) * 1e3, "%.2f")
        << " ms. The tool stops with an error if a frame writes video memory any other way.\n"
        << "- The board: the budgets and the figures assume one with posted writes, which takes each write to the "
           "card off the processor's hands, so that the copy's read of the next double word overlaps the card's "
           "bus time. Without posted writes each read is a bus cycle of "
        << copy_read_clocks << " clocks before its write: " << thousands(copy_dwords * copy_read_clocks)
        << " clocks of the frame's own for the " << thousands(copy_dwords)
        << " reads of the copy, at any clock (a 386SX, with its 16-bit bus, would take "
        << thousands(2 * copy_dwords * copy_read_clocks)
        << "). The rate table gives the rates on both kinds of board.\n"
        << "- The slowest clock is for the frame that needs the fastest: at " << number(refresh_hz, "%.0f")
        << " Hz every frame fits one refresh period (1/" << number(refresh_hz, "%.0f") << " s); at "
        << number(refresh_hz / 2, "%.0f") << " Hz two (every second retrace).\n";
}

// The plots and the data of every frame, which the cost tool writes beside
// the table (cost_plot.h, frame_data.h).
void write_frame_pictures(std::ostream& out, const std::vector<MeasuredIntro>& results) {
    out << "Every frame counted, its 386 and 486 clocks against the budget lines of the PCs of the rate table "
           "(the dear frames are the page turns and the bursts). The same figures, with each frame's retraces on "
           "each PC, are in docs/cost/NAME-frames.csv, one line a frame, under the digest of the executable "
           "counted.\n\n";
    // The intro's name is also the picture's file name, and the link is relative to the document,
    // so the plots have to lie in a cost directory beside it.
    for (const MeasuredIntro& m : results) {
        out << "![" << m.name << ": the clocks of each frame](cost/" << m.name << ".svg)\n\n";
    }
}

}  // namespace

// Works from the right so that an insertion does not move the places still to come: 1234567
// becomes 1234,567 at i = 4 and 1,234,567 at i = 1. Stopping at 0 avoids a leading comma for 123,
// and the index is signed because it starts below zero for one or two digits.
std::string thousands(uint64_t value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

// The one place where a frame's counts become its figures, so the tables and the search for the
// worst frame agree. The frame's CPU clocks already include the misaligned accesses; they are
// split off here for display and not added again.
FrameFigures frame_figures(const FrameCost& frame) {
    const Clocks cpu = frame.cpu_clocks();
    FrameFigures f;
    f.misaligned_386 = misaligned_access_clocks_386 * frame.misaligned_accesses;
    f.misaligned_486 = misaligned_access_clocks_486 * frame.misaligned_accesses;
    // Limits the subtraction to the clocks there are, since the unsigned difference would
    // otherwise wrap round to a huge number. In the usual case the two parts add up to the whole:
    // 1,000 clocks with 80 for misaligned accesses leave 920.
    f.table_386 = cpu.i386 - std::min(cpu.i386, f.misaligned_386);
    f.table_486 = cpu.i486 - std::min(cpu.i486, f.misaligned_486);
    f.floor_386 = frame.floor_386;
    // Compares the floor with all the CPU clocks, misaligned ones included, and not with
    // table_386. With 1,000 clocks and a floor of 1,100 the figure is 1,100, so the table and
    // misaligned columns need not add up to it. The 486 has no such floor in this model, which
    // counts every access as a cache hit.
    f.figure_386 = std::max(cpu.i386, frame.floor_386);
    f.figure_486 = cpu.i486;
    return f;
}

// Also forms the marked part of the full table, so what it writes has to read well on its own as
// well as under that table's heading.
void write_cost_summary(std::ostream& out, const std::vector<MeasuredIntro>& results) {
    out << "The worst frame of each intro on a 386DX with a 16-bit ISA VGA card and on an i486DX with a VESA local "
           "bus card, each on a board with posted writes (the assumptions below), CPU part (every clock but the copy's writes into video memory, which go at the card's bus "
           "speed), over the frames counted: the whole cycle of an intro that repeats, a long run of one that "
           "does not. The 386 figure is the table's clocks with the misaligned accesses', or the code-fetch "
           "floor where that is larger; the 486 figure the table's with the misaligned accesses'. In bold, "
           "against each intro's budget:\n\n";
    write_worst_frames(out, results);
    out << "\n";
    for (const MeasuredIntro& m : results) {
        // An intro without a budget gets no line here, though its row in the table above remains,
        // with dashes for the bounds.
        if (const FrameBudget* budget = frame_budget(m.name)) {
            out << "- " << m.name << ": must, " << budget->must << "; goal, " << budget->goal << ".\n";
        }
    }
    out << "\nThe rate at which each intro plays on PCs of the time (a 486SX has the 486DX's integer clocks), on "
           "a board with posted writes and on one without: a frame that misses a retrace waits for the next, so "
           "the slowest frame counted sets the rate, and where frames differ in their retraces the mean over the "
           "frames counted follows:\n\n";
    // The empty before side makes the rate table print plain rates without arrows.
    write_frame_rates(out, CostRuns{results, {}, ""});
}

// Builds the whole document, with the parts in reading order. The two markers enclose exactly what
// write_cost_summary() writes, each on a line of its own, so nothing else should be written
// between them.
void write_cost_table(std::ostream& out, const std::vector<MeasuredIntro>& results) {
    out << "# Cost of a frame on a 386 and a 486\n\n"
        << "Each intro's DOS executable runs on the emulated PC (tools/emulated_pc) over the frames that "
           "programs.list names; every instruction it executes in its per-frame steps, in present_frame and in the "
           "frame loop around them is counted and timed on a 386DX and an i486DX from Intel's published timing tables (the assumptions are "
           "below). Regenerate with `scripts/cost-table.sh`; `build-cost/tools/dos_cost --dos-dir build-cost/dos "
           "--assets-dir assets --program NAME --listing FUNCTION` lists one function's instructions with their "
           "clocks per frame. The history of the frames' cost is in [cost-before-after.md](cost-before-after.md)."
           "\n\n"
        << cost_summary_begin << "\n";
    write_cost_summary(out, results);
    out << cost_summary_end << "\n\n";
    write_frame_pictures(out, results);
    out << "\nThe instructions of a frame, and the slowest clock for each rate:\n\n";
    write_frames(out, results);
    // Has no before side, which selects the plain form of the step table.
    const CostRuns after_only{results, {}, ""};
    out << "\nEach step (the functions that the per-frame step procedure calls, their callees included) per frame, "
           "and its share of the table's clocks of all the steps over the frames counted:\n\n";
    write_steps(out, after_only);
    out << "\nFunctions by their own instructions and clocks (callees excluded), average per frame, and their "
           "share of all the clocks of the steps and the present (`video_copy_frame`'s include the copy's "
           "`rep movsd` iterations, which the card's bus time overlaps):\n\n";
    write_functions(out, results);
    out << "\nFrames counted:\n\n";
    for (const MeasuredIntro& m : results) out << "- " << m.name << ": " << m.cycle << ".\n";
    out << "\nAssumptions:\n\n";
    write_assumptions(out);
}

// Reuses the rate and step tables of the full document with both sides filled in, so the figures
// are formed by the same code there and here. The label names the before side in the opening
// sentence only.
void write_before_after(std::ostream& out, const CostRuns& runs) {
    out << "Before and after (" << runs.before_label
        << " → this tree), measured the same way: the worst frame's "
           "instructions and CPU part, every cost counted, and the slowest clock for each rate:\n\n";
    write_frames_before_after(out, runs);
    out << "\nThe rate on PCs of the time, before → after:\n\n";
    write_frame_rates(out, runs);
    out << "\nEach step per frame and its share of the table's clocks of all the steps, before → after:\n\n";
    write_steps(out, runs);
}

// Lists the instructions of one function that were executed, in address order, with averages per
// frame. An unknown name returns false before anything is written, so the caller can report it
// without a half-written table.
bool write_listing(std::ostream& out, const MeasuredIntro& intro, const std::string& function) {
    const auto symbol = std::find_if(intro.functions.begin(), intro.functions.end(),
                                     [&](const FunctionSymbol& f) { return f.name == function; });
    if (symbol == intro.functions.end()) return false;
    // At least 1, so that an intro without frames does not divide by zero. The opening line still
    // prints the true count.
    const double frames = static_cast<double>(std::max<size_t>(intro.frames.size(), 1));
    out << "`" << function << "` of " << intro.name << ", per frame over " << intro.frames.size() << " frames:\n\n"
        << "| offset | bytes | instruction | executions | 386 clocks | 486 clocks |\n|---|---|---|---|---|---|\n";
    Clocks all;
    // Steps through every byte offset of the function, since by_instruction is indexed by offset
    // and not by instruction.
    for (uint32_t offset = symbol->start; offset < symbol->start + symbol->size; ++offset) {
        // Ends the listing when the symbol's range reaches past the offsets that were recorded.
        if (offset >= intro.by_instruction.size()) break;
        const InstructionCost& cost = intro.by_instruction[offset];
        // Passes over offsets at which no instruction was executed. It has to come before the row
        // is built, which reads the instruction's form through a pointer.
        if (cost.executions == 0) continue;
        // The totals add the raw clocks and are divided once at the end, so the last row can
        // differ slightly from the sum of the rounded rows.
        all.i386 += cost.clocks.i386;
        all.i486 += cost.clocks.i486;
        std::string bytes;
        for (int i = 0; i < cost.instruction.length; ++i) {
            // Room for a space, two hexadecimal digits and the terminator. The first byte goes
            // without the space, so 66 and A5 become "66 A5".
            char byte[4];
            std::snprintf(byte, sizeof byte, "%s%02X", i == 0 ? "" : " ",
                          cost.instruction.bytes[static_cast<size_t>(i)]);
            bytes += byte;
        }
        // An x86 instruction has at most 15 bytes, which take 44 characters with their spaces, and
        // that leaves ample room for the name and the numbers. A longer row would be cut by
        // snprintf and lose its line end, so wider columns need a larger buffer.
        char row[200];
        std::snprintf(row, sizeof row, "| %04X | %s | %s%s%s | %.1f | %.1f | %.1f |\n", offset, bytes.c_str(),
                      cost.instruction.rep ? "rep " : "", cost.instruction.form->name,
                      cost.instruction.memory ? " (memory)" : "", static_cast<double>(cost.executions) / frames,
                      static_cast<double>(cost.clocks.i386) / frames, static_cast<double>(cost.clocks.i486) / frames);
        out << row;
    }
    // Leaves the instruction and executions cells empty, as only the clocks are summed.
    char total[96];
    std::snprintf(total, sizeof total, "| | all | | | %.1f | %.1f |\n", static_cast<double>(all.i386) / frames,
                  static_cast<double>(all.i486) / frames);
    out << total;
    return true;
}

}  // namespace clock_model
