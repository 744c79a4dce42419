/*
 * Splits an MZ executable held in memory into header fields, relocation entries and load module.
 * Sizes are checked before the reads that depend on them, and a refused file gives nullopt with a
 * reason in error. Relocations are only listed here; load_program adds the load segment to the
 * words they name.
 */
#include "mz_image.h"

namespace dosemu {

namespace {

constexpr size_t header_minimum = 0x1C;
constexpr uint32_t page_size = 512;
constexpr uint32_t paragraph = 16;

// Little-endian; the caller must already know that offset + 1 lies inside the file.
uint16_t word_at(const std::vector<uint8_t>& file, size_t offset) {
    return static_cast<uint16_t>(file[offset] | (file[offset + 1] << 8));
}

}  // namespace

std::optional<MzImage> parse_mz(const std::vector<uint8_t>& file, std::string& error) {
    if (file.size() < header_minimum || file[0] != 'M' || file[1] != 'Z') {
        error = "not an MZ executable";
        return std::nullopt;
    }
    const uint16_t last_page_bytes = word_at(file, 0x02);
    const uint16_t pages = word_at(file, 0x04);
    const uint16_t relocation_count = word_at(file, 0x06);
    const uint16_t relocation_table = word_at(file, 0x18);

    MzImage image;
    image.header_paragraphs = word_at(file, 0x08);
    image.min_extra_paragraphs = word_at(file, 0x0A);
    image.max_extra_paragraphs = word_at(file, 0x0C);
    image.initial_ss = word_at(file, 0x0E);
    image.initial_sp = word_at(file, 0x10);
    image.initial_ip = word_at(file, 0x14);
    image.initial_cs = word_at(file, 0x16);

    // The last page holds `last_page_bytes` bytes, or a whole page when 0.
    uint32_t image_end = pages * page_size;
    // For example, 3 pages with 100 bytes in the last give 1536 - 412 = 1124.
    if (last_page_bytes != 0) image_end -= page_size - last_page_bytes;
    const uint32_t module_start = image.header_paragraphs * paragraph;
    if (pages == 0 || image_end > file.size() || module_start > image_end) {
        error = "the header's sizes do not fit the file";
        return std::nullopt;
    }
    // Entries take 4 bytes each. As module_start is already known to lie within the file, this
    // bound keeps the loop's reads inside it too.
    if (relocation_table + 4u * relocation_count > module_start) {
        error = "the relocation table runs past the header";
        return std::nullopt;
    }
    for (uint16_t i = 0; i < relocation_count; ++i) {
        const size_t entry = relocation_table + 4u * i;
        image.relocations.push_back(Relocation{word_at(file, entry), word_at(file, entry + 2)});
    }
    image.module.assign(file.begin() + module_start, file.begin() + image_end);
    return image;
}

}  // namespace dosemu
