// dos_cost: runs each intro's DOS executable on the emulated PC over a cycle
// of frames, counts the instructions of its per-frame steps and of
// present_frame and their clocks on a 386DX and an i486DX, and writes the
// cost table (Markdown); with a second set of executables, before and after.
//
//   dos_cost --dos-dir build/dos --assets-dir assets [--out docs/cost-table.md]
//            [--before-dos-dir DIR --before-assets-dir DIR --before-label TEXT]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cost_table.h"
#include "dos_machine.h"
#include "elf_functions.h"
#include "step_costs.h"

namespace fs = std::filesystem;
using namespace test_pc;

namespace {

struct Intro {
    const char* name;
    const char* dos_stem;
    const char* frame_steps;
    uint32_t frames;
    const char* cycle;
};

const Intro intros[] = {
    {"fireworks", "FIREWORK", "fireworks_frame_steps", 1200,
     "frames 1-1200; the particle table first fills (500) in frame 547"},
    {"plasma", "PLASMA", "plasma_frame_steps", 480, "frames 1-480: six pages of 80 frames"},
    {"wavylogo", "WAVYLOGO", "wavylogo_frame_steps", 1200, "frames 1-1200: six pages of 200 frames"},
};

bool measure(const Intro& intro, const fs::path& dos_dir, const fs::path& assets_dir, MeasuredIntro& out) {
    const fs::path executable = dos_dir / (std::string(intro.dos_stem) + ".EXE");
    const fs::path elf = dos_dir / "elf" / (std::string(intro.dos_stem) + ".elf");
    std::string error;
    const auto functions = read_function_symbols(elf, error);
    if (!functions) {
        std::cerr << error << "\n";
        return false;
    }
    char scratch_name[] = "/tmp/dos_cost.XXXXXX";
    if (mkdtemp(scratch_name) == nullptr) {
        std::cerr << "cannot make a scratch folder in /tmp\n";
        return false;
    }
    const fs::path scratch = scratch_name;
    fs::copy_file(executable, scratch / "QUARN.EXE");
    fs::copy_file(assets_dir / intro.name / "font.raw", scratch / "FONT.RAW");

    MachineOptions options;
    options.directory = scratch;
    const StepCostCounter* counter_view = nullptr;
    options.sink = [&](const pc::PresentedFrame&) {
        return counter_view->error().empty() && counter_view->frames().size() < intro.frames;
    };
    DosMachine machine(options);
    StepCostCounter counter(machine, *functions, intro.frame_steps, "present_frame");
    counter_view = &counter;
    const MachineResult result = machine.run();
    fs::remove_all(scratch);
    if (!counter.error().empty()) {
        std::cerr << intro.name << ": cannot time an executed instruction " << counter.error() << "\n";
        return false;
    }
    if (!result.fault.empty() || counter.frames().size() < intro.frames) {
        std::cerr << intro.name << ": " << (result.fault.empty() ? "too few frames" : result.fault) << "\n";
        return false;
    }
    out.name = intro.name;
    out.cycle = intro.cycle;
    out.frames.assign(counter.frames().begin(), counter.frames().begin() + intro.frames);
    out.by_function = counter.by_function();
    out.clocks_by_function = counter.clocks_by_function();
    out.by_instruction = counter.by_instruction();
    out.functions = *functions;
    return true;
}

// Measures every intro (or those of `only`) from one set of executables,
// each on an emulated PC of its own in a thread of its own.
bool measure_all(const fs::path& dos_dir, const fs::path& assets_dir, const std::vector<std::string>& only,
                 std::vector<MeasuredIntro>& results) {
    std::vector<std::future<std::optional<MeasuredIntro>>> runs;
    for (const Intro& intro : intros) {
        if (!only.empty() && std::find(only.begin(), only.end(), intro.name) == only.end()) continue;
        runs.push_back(std::async(std::launch::async, [&intro, &dos_dir, &assets_dir] {
            MeasuredIntro measured;
            return measure(intro, dos_dir, assets_dir, measured) ? std::optional(std::move(measured)) : std::nullopt;
        }));
    }
    bool all = true;
    for (auto& run : runs) {
        std::optional<MeasuredIntro> measured = run.get();
        if (measured) results.push_back(std::move(*measured));
        all = all && measured.has_value();
    }
    return all;
}

constexpr const char* usage =
    "usage: dos_cost --dos-dir DIR --assets-dir DIR [--out FILE] [--program NAME]...\n"
    "                [--before-dos-dir DIR --before-assets-dir DIR --before-label TEXT]\n"
    "       dos_cost --dos-dir DIR --assets-dir DIR --program NAME --listing FUNCTION\n";

}  // namespace

int main(int argc, char** argv) {
    fs::path dos_dir, assets_dir, out_path, before_dos_dir, before_assets_dir;
    std::string listing;
    CostRuns runs;
    std::vector<std::string> only;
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
        else if (flag == "--program") only.push_back(value);
        else if (flag == "--before-dos-dir") before_dos_dir = value;
        else if (flag == "--before-assets-dir") before_assets_dir = value;
        else if (flag == "--before-label") runs.before_label = value;
        else if (flag == "--listing") listing = value;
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
        if (!measure_all(dos_dir, assets_dir, only, runs.after)) return 1;
        if (runs.after.empty() || !write_listing(std::cout, runs.after.front(), listing)) {
            std::cerr << "no function " << listing << " in " << only.front() << "\n";
            return 1;
        }
        return 0;
    }
    std::future<bool> before_measured;
    if (before) {
        before_measured = std::async(std::launch::async,
                                     [&] { return measure_all(before_dos_dir, before_assets_dir, only, runs.before); });
    }
    const bool after_measured = measure_all(dos_dir, assets_dir, only, runs.after);
    if (before && !before_measured.get()) return 1;
    if (!after_measured) return 1;
    std::ostringstream table;
    write_cost_table(table, runs);
    if (out_path.empty()) {
        std::cout << table.str();
        return 0;
    }
    std::ofstream out(out_path);
    out << table.str();
    out.close();
    if (!out) {
        std::cerr << "cannot write " << out_path << "\n";
        return 1;
    }
    return 0;
}
