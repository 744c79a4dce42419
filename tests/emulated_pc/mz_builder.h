// Small MZ executables for the harness's own tests.
#pragma once

#include <cstdint>
#include <vector>

#include "mz_image.h"

struct MzLayout {
    std::vector<uint8_t> module;  // code and data, loaded at the load segment
    std::vector<test_pc::Relocation> relocations;
    uint16_t initial_cs = 0;
    uint16_t initial_ip = 0;
    uint16_t initial_ss = 0;
    uint16_t initial_sp = 0x0100;
    uint16_t min_extra_paragraphs = 0x0100;
    std::vector<uint8_t> trailing_bytes;  // in the file after the image
};

std::vector<uint8_t> build_mz(const MzLayout& layout);
