// dos_cost: runs each intro of the program list (its DOS executable) on the
// emulated PC over the frames the list says it traces (its whole cycle, or
// a long run for an intro without one), counts the instructions of its
// per-frame steps and of present_frame and their clocks on a 386DX and an
// i486DX, and writes the cost table (Markdown); with a second set of
// executables, the comparison of before and after as well; and each intro's
// frames as data (frame_data.h).
//
//   dos_cost --dos-dir build/dos --assets-dir assets [--out docs/cost-table.md] [--frames-dir docs/cost] [--jobs N]
//            [--count-frames N]
//            [--before-dos-dir DIR --before-assets-dir DIR --before-label TEXT [--before-after-out FILE]]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <atomic>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cost_table.h"
#include "dos_machine.h"
#include "elf_functions.h"
#include "cost_plot.h"
#include "frame_data.h"
#include "frame_data_file.h"
#include "programs_list.h"
#include "step_costs.h"

namespace fs = std::filesystem;
using namespace clock_model;
using test_pc::DosMachine;
using test_pc::MachineOptions;
using test_pc::MachineResult;

namespace {

// An intro of the program list as the tool measures it.
struct Intro {
    std::string name;
    std::string dos_stem;
    std::string frame_steps;  // the per-frame step procedure
    uint32_t frames;          // traced
    std::string cycle;        // which frames those are
};

// Of each, the frames that the list says it traces, or its first `most`
// (for a sample) where that is fewer.
std::vector<Intro> listed_intros(uint32_t most) {
    std::vector<Intro> intros;
    for (const ListedProgram& program : listed_programs) {
        Intro intro{std::string(program.name), std::string(program.dos_stem),
                    std::string(program.name) + "_frame_steps", std::min(program.traced_frames, most), ""};
        intro.cycle = "frames 1-" + std::to_string(intro.frames) +
                      (program.cycle == 0              ? " (it has no cycle)"
                       : program.cycle == intro.frames ? ", its whole cycle"
                                                       : " of its cycle of " + std::to_string(program.cycle));
        intros.push_back(std::move(intro));
    }
    return intros;
}

// One stretch of an intro's frames, each stretch on an emulated PC of its
// own: frames 1 to `first` - 1 run uncounted, then `count` are counted.
bool measure_stretch(const Intro& intro, const fs::path& dos_dir, const fs::path& assets_dir,
                     const std::vector<FunctionSymbol>& functions, uint32_t first, uint32_t count, MeasuredIntro& out) {
    char scratch_name[] = "/tmp/dos_cost.XXXXXX";
    if (mkdtemp(scratch_name) == nullptr) {
        std::cerr << "cannot make a scratch folder in /tmp\n";
        return false;
    }
    const fs::path scratch = scratch_name;
    fs::copy_file(dos_dir / (intro.dos_stem + ".EXE"), scratch / "QUARN.EXE");
    fs::copy_file(assets_dir / intro.name / "font.raw", scratch / "FONT.RAW");

    MachineOptions options;
    options.directory = scratch;
    StepCostCounter* counter_view = nullptr;
    options.sink = [&](const pc::PresentedFrame& frame) {
        counter_view->frame_presented(frame.number);
        return counter_view->error().empty() && counter_view->frames().size() < count;
    };
    DosMachine machine(options);
    StepCostCounter counter(machine, functions, intro.frame_steps, "present_frame", first - 1);
    counter_view = &counter;
    const MachineResult result = machine.run();
    fs::remove_all(scratch);
    if (!counter.error().empty()) {
        std::cerr << intro.name << ": cannot time an executed instruction " << counter.error() << "\n";
        return false;
    }
    if (!result.fault.empty() || counter.frames().size() < count) {
        std::cerr << intro.name << ": " << (result.fault.empty() ? "too few frames" : result.fault) << "\n";
        return false;
    }
    out.frames.assign(counter.frames().begin(), counter.frames().begin() + count);
    out.by_function = counter.by_function();
    out.clocks_by_function = counter.clocks_by_function();
    out.floor_by_function = counter.floor_by_function();
    out.by_instruction = counter.by_instruction();
    return true;
}

// The next stretch's frames after the one before.
void append_stretch(MeasuredIntro& whole, MeasuredIntro&& stretch) {
    whole.frames.insert(whole.frames.end(), std::make_move_iterator(stretch.frames.begin()),
                        std::make_move_iterator(stretch.frames.end()));
    for (const auto& [function, count] : stretch.by_function) whole.by_function[function] += count;
    for (const auto& [function, clocks] : stretch.clocks_by_function) {
        whole.clocks_by_function[function].i386 += clocks.i386;
        whole.clocks_by_function[function].i486 += clocks.i486;
    }
    for (const auto& [function, floor] : stretch.floor_by_function) whole.floor_by_function[function] += floor;
    whole.by_instruction.resize(std::max(whole.by_instruction.size(), stretch.by_instruction.size()));
    for (size_t offset = 0; offset < stretch.by_instruction.size(); ++offset) {
        const InstructionCost& part = stretch.by_instruction[offset];
        if (part.executions == 0) continue;
        InstructionCost& sum = whole.by_instruction[offset];
        sum.executions += part.executions;
        sum.misaligned_accesses += part.misaligned_accesses;
        sum.clocks.i386 += part.clocks.i386;
        sum.clocks.i486 += part.clocks.i486;
        sum.instruction = part.instruction;
    }
}

// A trace may be cut into stretches of a given number of frames that run
// side by side, each running the frames before it without the counting
// hooks. By default it is not: on this emulator a frame run without the
// hooks takes most of the time of a counted one (11.5 against 13.5 ms a
// wavylogo frame), so the last stretch alone takes as long as the whole
// trace in one piece, and the others add to the work.
constexpr uint32_t whole_trace = 0;

// Measures every intro (or those of `only`) from one set of executables;
// of a baseline, those that it has.
enum class Missing { error, skipped };
bool measure_all(const fs::path& dos_dir, const fs::path& assets_dir, const std::vector<std::string>& only,
                 unsigned jobs, uint32_t stretch_frames, uint32_t most_frames, Missing missing,
                 std::vector<MeasuredIntro>& results) {
    struct Stretch {
        size_t intro;
        uint32_t first, count;
    };
    const std::vector<Intro> intros = listed_intros(most_frames);
    std::vector<std::optional<std::vector<FunctionSymbol>>> functions(intros.size());
    std::vector<Stretch> stretches;
    for (size_t i = 0; i < intros.size(); ++i) {
        const Intro& intro = intros[i];
        if (!only.empty() && std::find(only.begin(), only.end(), intro.name) == only.end()) continue;
        if (missing == Missing::skipped && !fs::exists(dos_dir / (intro.dos_stem + ".EXE"))) continue;
        std::string error;
        functions[i] = read_function_symbols(dos_dir / "elf" / (intro.dos_stem + ".elf"), error);
        if (!functions[i]) {
            std::cerr << error << "\n";
            return false;
        }
        const uint32_t stretch = stretch_frames == whole_trace ? intro.frames : stretch_frames;
        for (uint32_t first = 1; first <= intro.frames; first += stretch) {
            stretches.push_back({i, first, std::min(stretch, intro.frames - first + 1)});
        }
    }
    // The longest stretches (the latest frames) first.
    std::vector<size_t> order(stretches.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return stretches[a].first + stretches[a].count > stretches[b].first + stretches[b].count;
    });
    std::vector<std::optional<MeasuredIntro>> measured(stretches.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < std::max(1u, jobs); ++j) {
        workers.emplace_back([&] {
            for (size_t taken; (taken = next++) < order.size();) {
                const Stretch& stretch = stretches[order[taken]];
                const Intro& intro = intros[stretch.intro];
                MeasuredIntro part;
                if (measure_stretch(intro, dos_dir, assets_dir, *functions[stretch.intro], stretch.first, stretch.count,
                                    part)) {
                    measured[order[taken]] = std::move(part);
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    bool all = true;
    for (size_t i = 0; i < intros.size(); ++i) {
        if (!functions[i]) continue;
        MeasuredIntro whole;
        whole.name = intros[i].name;
        whole.cycle = intros[i].cycle;
        whole.functions = *functions[i];
        for (size_t s = 0; s < stretches.size(); ++s) {
            if (stretches[s].intro != i) continue;
            if (!measured[s]) {
                all = false;
                break;
            }
            append_stretch(whole, std::move(*measured[s]));
        }
        results.push_back(std::move(whole));
    }
    return all;
}

// To the file, or to standard output without one.
bool write_text(const fs::path& path, const std::string& text) {
    if (path.empty()) {
        std::cout << text;
        return true;
    }
    std::ofstream out(path);
    out << text;
    out.close();
    if (!out) std::cerr << "cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

// DIR/NAME-frames.csv of each intro measured, with the digest of the
// executable it ran, and its plot DIR/NAME.svg.
bool write_frame_files(const fs::path& dir, const fs::path& dos_dir, const std::vector<MeasuredIntro>& results) {
    for (const MeasuredIntro& m : results) {
        const std::string executable = std::string(find_listed_program(m.name)->dos_stem) + ".EXE";
        const std::optional<std::string> digest = pace::file_digest(dos_dir / executable);
        if (!digest) {
            std::cerr << "cannot read " << (dos_dir / executable).string() << "\n";
            return false;
        }
        std::ostringstream data;
        write_frame_data(data, m, executable, *digest);
        if (!write_text(dir / (m.name + "-frames.csv"), data.str())) return false;
        std::ostringstream plot;
        write_cost_plot(plot, m);
        if (!write_text(dir / (m.name + ".svg"), plot.str())) return false;
    }
    return true;
}

constexpr const char* usage =
    "usage: dos_cost --dos-dir DIR --assets-dir DIR [--out FILE] [--frames-dir DIR] [--program NAME]... [--jobs N]\n"
    "                [--count-frames N (the first N of each intro's traced frames, a sample)]\n"
    "                [--stretch-frames N (default: the whole trace in one piece)]\n"
    "                [--before-dos-dir DIR --before-assets-dir DIR --before-label TEXT\n"
    "                 [--before-after-out FILE]]\n"
    "       dos_cost --dos-dir DIR --assets-dir DIR --program NAME --listing FUNCTION\n";

}  // namespace

int main(int argc, char** argv) {
    fs::path dos_dir, assets_dir, out_path, frames_dir, before_after_path, before_dos_dir, before_assets_dir;
    std::string listing;
    CostRuns runs;
    std::vector<std::string> only;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    uint32_t stretch_frames = whole_trace;
    uint32_t most_frames = UINT32_MAX;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::cerr << flag << " needs a value\n" << usage;
            return 2;
        }
        const char* value = argv[i + 1];
        if (flag == "--dos-dir") dos_dir = value;
        else if (flag == "--assets-dir") assets_dir = value;
        else if (flag == "--out") out_path = value;
        else if (flag == "--frames-dir") frames_dir = value;
        else if (flag == "--count-frames") most_frames = static_cast<uint32_t>(std::max(1, std::atoi(value)));
        else if (flag == "--before-after-out") before_after_path = value;
        else if (flag == "--program") only.push_back(value);
        else if (flag == "--before-dos-dir") before_dos_dir = value;
        else if (flag == "--before-assets-dir") before_assets_dir = value;
        else if (flag == "--before-label") runs.before_label = value;
        else if (flag == "--listing") listing = value;
        else if (flag == "--stretch-frames") stretch_frames = static_cast<uint32_t>(std::max(1, std::atoi(value)));
        else if (flag == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(value)));
        else {
            std::cerr << "unknown option " << flag << "\n" << usage;
            return 2;
        }
    }
    const bool before = !before_dos_dir.empty() || !before_assets_dir.empty() || !runs.before_label.empty();
    if (dos_dir.empty() || assets_dir.empty() ||
        (before && (before_dos_dir.empty() || before_assets_dir.empty() || runs.before_label.empty()))) {
        std::cerr << usage;
        return 2;
    }
    if (!listing.empty()) {
        if (only.size() != 1 || before) {
            std::cerr << "--listing takes one --program and no baseline\n" << usage;
            return 2;
        }
        if (!measure_all(dos_dir, assets_dir, only, jobs, stretch_frames, most_frames, Missing::error, runs.after))
            return 1;
        if (runs.after.empty() || !write_listing(std::cout, runs.after.front(), listing)) {
            std::cerr << "no function " << listing << " in " << only.front() << "\n";
            return 1;
        }
        return 0;
    }
    // The baseline alongside, each with half the jobs.
    const unsigned side_jobs = before ? std::max(1u, jobs / 2) : jobs;
    std::future<bool> before_measured;
    if (before) {
        before_measured = std::async(std::launch::async, [&] {
            return measure_all(before_dos_dir, before_assets_dir, only, side_jobs, stretch_frames, most_frames,
                               Missing::skipped, runs.before);
        });
    }
    const bool after_measured =
        measure_all(dos_dir, assets_dir, only, side_jobs, stretch_frames, most_frames, Missing::error, runs.after);
    if (before && !before_measured.get()) return 1;
    if (!after_measured) return 1;
    std::ostringstream table;
    write_cost_table(table, runs.after);
    if (!write_text(out_path, table.str())) return 1;
    if (!frames_dir.empty() && !write_frame_files(frames_dir, dos_dir, runs.after)) return 1;
    if (!before) return 0;
    std::ostringstream comparison;
    write_before_after(comparison, runs);
    return write_text(before_after_path, comparison.str()) ? 0 : 1;
}
