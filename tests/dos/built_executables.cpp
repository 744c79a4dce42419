#include "built_executables.h"

#include <algorithm>

std::vector<BuiltExecutable> built_dos_executables() {
    const std::filesystem::path dos_dir = std::filesystem::path(INTRO_BINARY_DIR) / "dos";
    std::vector<BuiltExecutable> found;
    if (!std::filesystem::is_directory(dos_dir)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(dos_dir)) {
        const std::filesystem::path path = entry.path();
        if (!entry.is_regular_file() || path.extension() != ".EXE") continue;
        found.push_back({path, dos_dir / "elf" / (path.stem().string() + ".elf")});
    }
    std::sort(found.begin(), found.end(),
              [](const BuiltExecutable& a, const BuiltExecutable& b) { return a.executable < b.executable; });
    return found;
}

void PrintTo(const BuiltExecutable& built, std::ostream* out) { *out << built.executable.string(); }
