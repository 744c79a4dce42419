// pace_tables: each intro's pace table (pace_table.h) from the clock model's
// frames as data that the cost tool wrote: DIR/<intro>-frames.csv into
// OUT/<intro>.txt, for every intro of programs.list (or those named). The
// frames after the counted ones repeat them where they are the intro's whole
// cycle (or whole cycles), else take their worst. scripts/cost-table.sh runs
// it after the cost tool.
//
//   pace_tables --frames-dir docs/cost --out-dir paces [--program NAME]...
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "frame_data_file.h"
#include "programs_list.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* usage = "usage: pace_tables --frames-dir DIR --out-dir DIR [--program NAME]...\n";

bool write_table(const ListedProgram& program, const fs::path& frames_dir, const fs::path& out_dir) {
    const std::string name(program.name);
    const fs::path source = frames_dir / (name + "-frames.csv");
    std::ifstream in(source);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::cerr << "pace_tables: cannot read " << source.string() << " (scripts/cost-table.sh writes it)\n";
        return false;
    }
    const auto parsed = pace::parse_frame_data(text);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "pace_tables: " << source.string() << ", " << *error << "\n";
        return false;
    }
    const pace::FrameData& data = std::get<pace::FrameData>(parsed);
    const bool repeats = program.cycle != 0 && data.frames % program.cycle == 0;
    const fs::path target = out_dir / (name + ".txt");
    std::ofstream out(target);
    out << pace::pace_table_text(pace::pace_table_of(name, data, repeats));
    out.close();
    if (!out) {
        std::cerr << "pace_tables: cannot write " << target.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path frames_dir, out_dir;
    std::vector<std::string> only;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::cerr << flag << " needs a value\n" << usage;
            return 2;
        }
        if (flag == "--frames-dir") frames_dir = argv[i + 1];
        else if (flag == "--out-dir") out_dir = argv[i + 1];
        else if (flag == "--program") only.push_back(argv[i + 1]);
        else {
            std::cerr << "unknown option " << flag << "\n" << usage;
            return 2;
        }
    }
    if (frames_dir.empty() || out_dir.empty()) {
        std::cerr << usage;
        return 2;
    }
    for (const std::string& name : only) {
        if (!find_listed_program(name)) {
            std::cerr << "pace_tables: " << name << " is not in programs.list\n";
            return 2;
        }
    }
    bool all = true;
    for (const ListedProgram& program : listed_programs) {
        if (!only.empty() && std::find(only.begin(), only.end(), program.name) == only.end()) continue;
        all = write_table(program, frames_dir, out_dir) && all;
    }
    return all ? 0 : 1;
}
