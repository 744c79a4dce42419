// DOS MZ executables without relocations: a 32-byte header, then the load
// image, which DOS places at the load segment (the PSP's segment + 10h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "elf_image.h"

struct MzHeader {
    static constexpr uint16_t header_paragraphs = 2;  // 32 bytes
    static constexpr uint32_t header_size = header_paragraphs * 16;

    uint32_t file_size = 0;        // header and load image
    uint16_t min_alloc = 0;        // paragraphs the program needs beyond the image
    uint16_t max_alloc = 0;
    uint16_t initial_ss = 0;       // relative to the load segment
    uint16_t initial_sp = 0;
    uint16_t initial_ip = 0;
    uint16_t initial_cs = 0;       // relative to the load segment
    uint16_t relocation_count = 0;

    std::vector<uint8_t> encode() const;
};

// Parses the header of an MZ file; nothing when `bytes` does not start with one.
std::optional<MzHeader> parse_mz_header(const std::vector<uint8_t>& bytes);

// The executable of a program linked at address 0 of its load image: the
// stored sections are the file (gaps and zero-filled sections before the last
// stored one become zero bytes), the zero-filled sections after it are memory
// that the loader allocates. CS:IP is 0:entry, SS:SP is 0:`stack_top`.
// Gives an error message in `error` and nothing when the image does not fit.
std::optional<std::vector<uint8_t>> build_mz_executable(const ElfImage& image, uint32_t stack_top,
                                                         std::string& error);
