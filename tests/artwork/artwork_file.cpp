/*
 * Loads a program's committed artwork from the source tree and picks names out of listed_programs,
 * so the suites get both their parameters and their data here.
 */
#include "artwork_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "programs_list.h"

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty vector, not an error; the bounds-checked at() in
    // Artwork then throws on the first access.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path committed_artwork_path(const std::string& program) {
    return std::filesystem::path(INTRO_SOURCE_DIR) / "assets" / program / "font.raw";
}

Artwork committed_artwork(const std::string& program) { return {read_bytes(committed_artwork_path(program))}; }

std::vector<std::string> programs_composed_as(std::initializer_list<std::string_view> compositions) {
    std::vector<std::string> names;
    for (const ListedProgram& program : listed_programs) {
        // A composition no program uses gives an empty list.
        if (std::find(compositions.begin(), compositions.end(), program.artwork) != compositions.end())
            names.emplace_back(program.name);
    }
    return names;
}

std::vector<std::string> listed_program_names() {
    std::vector<std::string> names;
    for (const ListedProgram& program : listed_programs) names.emplace_back(program.name);
    return names;
}
