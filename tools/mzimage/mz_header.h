// The header of an MZ executable as the file states it: the one place that
// knows where its fields lie and how its page counts give the image's size.
// The writer's own format and the emulator's loader both read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct MzHeaderFields {
    static constexpr uint32_t minimum_size = 0x1C;  // the fields up to the relocation table's offset

    uint16_t last_page_bytes = 0;  // bytes in the last 512-byte page; 0 for a whole page
    uint16_t pages = 0;
    uint16_t relocation_count = 0;
    uint16_t header_paragraphs = 0;
    uint16_t min_extra_paragraphs = 0;
    uint16_t max_extra_paragraphs = 0;
    uint16_t initial_ss = 0;  // relative to the load segment
    uint16_t initial_sp = 0;
    uint16_t initial_ip = 0;
    uint16_t initial_cs = 0;  // relative to the load segment
    uint16_t relocation_table = 0;

    // Where the image (header and load module) ends in the file.
    uint32_t image_end() const;
};

// The fields of the header at the start of `file`; nothing when it does not
// start with "MZ" and a whole set of fields.
std::optional<MzHeaderFields> read_mz_header_fields(const std::vector<uint8_t>& file);

// The little-endian word at `offset` of `bytes` (bounds checked by the caller).
uint16_t mz_word_at(const std::vector<uint8_t>& bytes, size_t offset);
