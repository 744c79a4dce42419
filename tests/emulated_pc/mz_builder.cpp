#include "mz_builder.h"

#include "mz_header.h"

std::vector<uint8_t> build_mz(const MzLayout& layout) {
    MzHeader header;
    // The relocation table follows the fields; the header is whole paragraphs.
    const size_t header_bytes = (header.relocation_table + 4 * layout.relocations.size() + 15) / 16 * 16;
    header.header_paragraphs = static_cast<uint16_t>(header_bytes / 16);
    header.set_image_end(static_cast<uint32_t>(header_bytes + layout.module.size()));
    header.relocation_count = static_cast<uint16_t>(layout.relocations.size());
    header.min_extra_paragraphs = layout.min_extra_paragraphs;
    header.max_extra_paragraphs = 0xFFFF;
    header.initial_ss = layout.initial_ss;
    header.initial_sp = layout.initial_sp;
    header.initial_ip = layout.initial_ip;
    header.initial_cs = layout.initial_cs;
    std::vector<uint8_t> file = header.encode();
    for (size_t i = 0; i < layout.relocations.size(); ++i) {
        mz_put_word(file, header.relocation_table + 4 * i, layout.relocations[i].offset);
        mz_put_word(file, header.relocation_table + 4 * i + 2, layout.relocations[i].segment);
    }
    file.insert(file.end(), layout.module.begin(), layout.module.end());
    file.insert(file.end(), layout.trailing_bytes.begin(), layout.trailing_bytes.end());
    return file;
}
