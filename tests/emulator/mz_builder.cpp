#include "mz_builder.h"

namespace {

void put_word(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = value & 0xFF;
    bytes[offset + 1] = value >> 8;
}

}  // namespace

std::vector<uint8_t> build_mz(const MzLayout& layout) {
    constexpr size_t relocation_table = 0x1C;
    const size_t header_bytes = (relocation_table + 4 * layout.relocations.size() + 15) / 16 * 16;
    std::vector<uint8_t> file(header_bytes, 0);
    file[0] = 'M';
    file[1] = 'Z';
    const size_t image_size = header_bytes + layout.module.size();
    put_word(file, 0x02, static_cast<uint16_t>(image_size % 512));
    put_word(file, 0x04, static_cast<uint16_t>((image_size + 511) / 512));
    put_word(file, 0x06, static_cast<uint16_t>(layout.relocations.size()));
    put_word(file, 0x08, static_cast<uint16_t>(header_bytes / 16));
    put_word(file, 0x0A, layout.min_extra_paragraphs);
    put_word(file, 0x0C, 0xFFFF);
    put_word(file, 0x0E, layout.initial_ss);
    put_word(file, 0x10, layout.initial_sp);
    put_word(file, 0x14, layout.initial_ip);
    put_word(file, 0x16, layout.initial_cs);
    put_word(file, 0x18, relocation_table);
    for (size_t i = 0; i < layout.relocations.size(); ++i) {
        put_word(file, relocation_table + 4 * i, layout.relocations[i].offset);
        put_word(file, relocation_table + 4 * i + 2, layout.relocations[i].segment);
    }
    file.insert(file.end(), layout.module.begin(), layout.module.end());
    file.insert(file.end(), layout.trailing_bytes.begin(), layout.trailing_bytes.end());
    return file;
}
