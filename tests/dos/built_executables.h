// The DOS executables of this build tree and the linked ELF file of each.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

struct BuiltExecutable {
    std::filesystem::path executable;  // build/dos/<STEM>.EXE
    std::filesystem::path elf;         // build/dos/elf/<STEM>.elf
};

// Every build/dos/*.EXE, by name.
std::vector<BuiltExecutable> built_dos_executables();

// Test names and messages show the file.
void PrintTo(const BuiltExecutable& built, std::ostream* out);
