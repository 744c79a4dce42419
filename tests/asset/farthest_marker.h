// The built executable of the intro of programs.list whose asset marker lies
// farthest into its file: there the first run's search for the marker takes
// the most calls, so faults and interruptions meet the longest search.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "headless_run.h"
#include "programs_list.h"

struct BuiltIntro {
    std::string name;
    std::string dos_stem;
    std::vector<uint8_t> bytes;  // build/dos/<stem>.EXE
};

inline BuiltIntro intro_with_the_farthest_marker() {
    BuiltIntro farthest;
    size_t farthest_marker = 0;
    for (const ListedProgram& program : listed_programs) {
        const std::string stem(program.dos_stem);
        std::vector<uint8_t> bytes =
            read_binary_file(std::filesystem::path(INTRO_BINARY_DIR) / "dos" / (stem + ".EXE"));
        const size_t marker = std::string(bytes.begin(), bytes.end()).find("WILD");
        if (marker == std::string::npos || (!farthest.bytes.empty() && marker <= farthest_marker)) continue;
        farthest = {std::string(program.name), stem, std::move(bytes)};
        farthest_marker = marker;
    }
    return farthest;
}
