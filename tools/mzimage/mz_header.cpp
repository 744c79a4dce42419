#include "mz_header.h"

namespace {

constexpr uint32_t page_size = 512;

}  // namespace

uint16_t mz_word_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t MzHeaderFields::image_end() const {
    const uint32_t end = uint32_t{pages} * page_size;
    return last_page_bytes == 0 ? end : end - (page_size - last_page_bytes);
}

std::optional<MzHeaderFields> read_mz_header_fields(const std::vector<uint8_t>& file) {
    if (file.size() < MzHeaderFields::minimum_size || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
    MzHeaderFields fields;
    fields.last_page_bytes = mz_word_at(file, 0x02);
    fields.pages = mz_word_at(file, 0x04);
    fields.relocation_count = mz_word_at(file, 0x06);
    fields.header_paragraphs = mz_word_at(file, 0x08);
    fields.min_extra_paragraphs = mz_word_at(file, 0x0A);
    fields.max_extra_paragraphs = mz_word_at(file, 0x0C);
    fields.initial_ss = mz_word_at(file, 0x0E);
    fields.initial_sp = mz_word_at(file, 0x10);
    fields.initial_ip = mz_word_at(file, 0x14);
    fields.initial_cs = mz_word_at(file, 0x16);
    fields.relocation_table = mz_word_at(file, 0x18);
    return fields;
}
