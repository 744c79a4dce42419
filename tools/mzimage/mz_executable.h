// DOS MZ executables without relocations: a 32-byte header, then the load
// image, which DOS places at the load segment (the PSP's segment + 10h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "elf_image.h"
#include "mz_header.h"

// The header of every executable made here: 32 bytes, no relocations.
constexpr uint32_t mz_executable_header_size = 32;

// The stack DOS starts the program with: SS:SP, SS a paragraph of the
// program's memory (relative to the load segment).
struct MzEntryStack {
    uint32_t paragraph = 0;
    uint32_t top = 0;
};

// The word that ends the load image: a copy of bytes the start-up code holds,
// written after the last stored byte, which must lie at `at`. The start-up
// compares the two before it trusts anything beyond its own bytes: DOS
// loads a file shorter than its header says without complaint.
struct MzEndMark {
    uint32_t at = 0;
    std::vector<uint8_t> bytes;  // four
};

// The executable of a program linked at address 0 of its load image: the
// stored sections, each at its load address, are the file (gaps and
// zero-filled sections before the last stored byte become zero bytes); the
// memory up to the highest run address beyond them is what the loader
// allocates. CS:IP is 0:entry, SS:SP is `stack`; `end_mark`, when given,
// ends the file. Gives an error message in `error` and nothing when the
// image does not fit.
std::optional<std::vector<uint8_t>> build_mz_executable(const ElfImage& image, const MzEntryStack& stack,
                                                        std::string& error,
                                                        const std::optional<MzEndMark>& end_mark = std::nullopt);
