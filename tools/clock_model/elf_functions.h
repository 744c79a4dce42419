// The function symbols of the DOS build's linked ELF file, as the DOS image
// writer's reader (tools/mzimage elf_image) finds them, with readable names,
// for attributing executed instructions to functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace clock_model {

struct FunctionSymbol {
    std::string name;  // demangled, without the parameter list
    uint32_t start = 0;
    uint32_t size = 0;
};

// A symbol's demangled name without its parameter list or the
// "(anonymous namespace)::" of a file's own functions.
std::string readable_function_name(const std::string& mangled);

// Sorted by address; gives nothing and a reason in `error` when the file is
// not a 32-bit little-endian i386 ELF file with function symbols.
std::optional<std::vector<FunctionSymbol>> read_function_symbols(const std::filesystem::path& path, std::string& error);

}  // namespace clock_model
