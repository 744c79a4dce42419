#include "mz_executable.h"

#include <algorithm>

#include "mz_header.h"

namespace {

constexpr uint32_t page_size = 512;
constexpr uint32_t paragraph = 16;
constexpr uint32_t relocation_table_offset = 0x1C;
// DOS loads at most the conventional memory; a load image above this is wrong.
constexpr uint32_t largest_image = 0xA0000;

void put16(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::vector<uint8_t> MzHeader::encode() const {
    std::vector<uint8_t> bytes(header_size, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put16(bytes, 2, file_size % page_size);                      // bytes in the last page
    put16(bytes, 4, (file_size + page_size - 1) / page_size);    // pages
    put16(bytes, 6, relocation_count);
    put16(bytes, 8, header_paragraphs);
    put16(bytes, 10, min_alloc);
    put16(bytes, 12, max_alloc);
    put16(bytes, 14, initial_ss);
    put16(bytes, 16, initial_sp);
    put16(bytes, 20, initial_ip);
    put16(bytes, 22, initial_cs);
    put16(bytes, 24, relocation_table_offset);
    return bytes;
}

std::optional<MzHeader> parse_mz_header(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < MzHeader::header_size) return std::nullopt;
    const std::optional<MzHeaderFields> fields = read_mz_header_fields(bytes);
    if (!fields || fields->header_paragraphs != MzHeader::header_paragraphs) return std::nullopt;
    MzHeader header;
    header.file_size = fields->image_end();
    header.relocation_count = fields->relocation_count;
    header.min_alloc = fields->min_extra_paragraphs;
    header.max_alloc = fields->max_extra_paragraphs;
    header.initial_ss = fields->initial_ss;
    header.initial_sp = fields->initial_sp;
    header.initial_ip = fields->initial_ip;
    header.initial_cs = fields->initial_cs;
    return header;
}

std::optional<std::vector<uint8_t>> build_mz_executable(const ElfImage& image, uint32_t stack_top,
                                                         std::string& error) {
    uint32_t stored_end = 0;
    uint32_t memory_end = 0;
    for (const ElfSection& section : image.sections) {
        memory_end = std::max(memory_end, section.address + section.size);
        if (section.stored) stored_end = std::max(stored_end, section.address + section.size);
    }
    if (memory_end > largest_image) {
        error = "the program needs more memory than DOS has";
        return std::nullopt;
    }
    if (image.entry > 0xFFFF || stack_top > 0xFFFF || stack_top == 0) {
        error = "the entry or the stack lies outside the program segment";
        return std::nullopt;
    }

    std::vector<uint8_t> load_image(stored_end, 0);
    for (const ElfSection& section : image.sections) {
        if (section.stored) std::copy(section.bytes.begin(), section.bytes.end(), load_image.begin() + section.address);
    }

    MzHeader header;
    header.file_size = MzHeader::header_size + stored_end;
    header.min_alloc = static_cast<uint16_t>((memory_end - stored_end + paragraph - 1) / paragraph);
    header.max_alloc = header.min_alloc;  // the program needs nothing beyond its own memory
    header.initial_sp = static_cast<uint16_t>(stack_top);
    header.initial_ip = static_cast<uint16_t>(image.entry);

    std::vector<uint8_t> file = header.encode();
    file.insert(file.end(), load_image.begin(), load_image.end());
    return file;
}
