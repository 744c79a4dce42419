/*
 * Splits the bytes of an MZ file into header, relocation list and load module. The header's sizes
 * are checked against the file before any relocation or module byte is read, so the later steps
 * need no checks of their own.
 */
#include "mz_image.h"

#include "mz_header.h"

namespace test_pc {

namespace {

constexpr uint32_t paragraph = 16;

}  // namespace

std::optional<MzImage> parse_mz(const std::vector<uint8_t>& file, std::string& error) {
    const std::optional<MzHeader> header = read_mz_header(file);
    if (!header) {
        error = "not an MZ executable";
        return std::nullopt;
    }
    const uint16_t relocation_count = header->relocation_count;
    const uint16_t relocation_table = header->relocation_table;

    MzImage image;
    image.header = *header;

    const uint32_t image_end = header->image_end();
    // The header size is in 16-byte paragraphs: 2 paragraphs start the module at byte 32.
    const uint32_t module_start = image.header.header_paragraphs * paragraph;
    if (header->pages == 0 || image_end > file.size() || module_start > image_end) {
        error = "the header's sizes do not fit the file";
        return std::nullopt;
    }
    // Each entry takes 4 bytes: 3 entries from byte 28 end at 40.
    if (relocation_table + 4u * relocation_count > module_start) {
        error = "the relocation table runs past the header";
        return std::nullopt;
    }
    for (uint16_t i = 0; i < relocation_count; ++i) {
        const size_t entry = relocation_table + 4u * i;
        image.relocations.push_back(Relocation{mz_word_at(file, entry), mz_word_at(file, entry + 2)});
    }
    image.module.assign(file.begin() + module_start, file.begin() + image_end);
    return image;
}

}  // namespace test_pc
