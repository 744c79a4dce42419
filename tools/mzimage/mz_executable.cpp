#include "mz_executable.h"

#include <algorithm>

namespace {

constexpr uint32_t paragraph = 16;
// DOS loads at most the conventional memory; a load image above this is wrong.
constexpr uint32_t largest_image = 0xA0000;

}  // namespace

std::optional<std::vector<uint8_t>> build_mz_executable(const ElfImage& image, const MzEntryStack& stack,
                                                        std::string& error, const std::optional<MzEndMark>& end_mark) {
    // The file holds the stored sections at their load addresses; the
    // memory reaches the highest run address of any section.
    uint32_t stored_end = 0;
    uint32_t memory_end = 0;
    for (const ElfSection& section : image.sections) {
        memory_end = std::max(memory_end, section.address + section.size);
        if (section.stored) stored_end = std::max(stored_end, section.load_address + section.size);
    }
    if (end_mark) {
        if (end_mark->at != stored_end || end_mark->bytes.size() != 4) {
            error = "the end mark's place is not the end of the stored image";
            return std::nullopt;
        }
        stored_end += 4;
    }
    memory_end = std::max(memory_end, stored_end);
    if (memory_end > largest_image) {
        error = "the program needs more memory than DOS has";
        return std::nullopt;
    }
    if (image.entry > 0xFFFF) {
        error = "the entry lies outside the program segment";
        return std::nullopt;
    }
    if (stack.top > 0xFFFF || stack.top == 0 || stack.paragraph > 0xFFFF ||
        stack.paragraph * paragraph + stack.top > memory_end) {
        error = "the stack lies outside the program's memory";
        return std::nullopt;
    }

    std::vector<uint8_t> load_image(stored_end, 0);
    for (const ElfSection& section : image.sections) {
        if (section.stored) {
            std::copy(section.bytes.begin(), section.bytes.end(), load_image.begin() + section.load_address);
        }
    }
    if (end_mark) std::copy(end_mark->bytes.begin(), end_mark->bytes.end(), load_image.end() - 4);

    MzHeader header;
    header.header_paragraphs = mz_executable_header_size / paragraph;
    header.set_image_end(mz_executable_header_size + stored_end);
    header.min_extra_paragraphs = static_cast<uint16_t>((memory_end - stored_end + paragraph - 1) / paragraph);
    header.max_extra_paragraphs = header.min_extra_paragraphs;  // the program needs nothing beyond its own memory
    header.initial_ss = static_cast<uint16_t>(stack.paragraph);
    header.initial_sp = static_cast<uint16_t>(stack.top);
    header.initial_ip = static_cast<uint16_t>(image.entry);

    std::vector<uint8_t> file = header.encode();
    file.insert(file.end(), load_image.begin(), load_image.end());
    return file;
}
