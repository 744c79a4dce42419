// mzimage --elf PROGRAM.elf --out PROGRAM.EXE
//
// Turns a DOS program linked by runtime/platform/dos/program.ld into an MZ
// executable, and prints the sizes of its segments.
#include <cstdio>
#include <fstream>
#include <string>

#include "elf_image.h"
#include "mz_executable.h"
#include "pending_file.h"
#include "same_file.h"

namespace {

uint32_t symbol_or_zero(const ElfImage& image, const char* name) { return image.symbol(name).value_or(0); }

// The start-up code's copy of the end mark (dos_image_end_mark, four bytes
// of its own code section) and the place of the image's end
// (dos_image_end, from the linker script).
std::optional<MzEndMark> end_mark_of(const ElfImage& image, std::string& error) {
    const auto mark = image.symbol("dos_image_end_mark");
    const auto end = image.symbol("dos_image_end");
    if (!mark || !end) {
        error = "no dos_image_end_mark or dos_image_end";
        return std::nullopt;
    }
    for (const ElfSection& section : image.sections) {
        if (section.stored && *mark >= section.address && *mark + 4 <= section.address + section.size) {
            const auto first = section.bytes.begin() + (*mark - section.address);
            return MzEndMark{*end, {first, first + 4}};
        }
    }
    error = "dos_image_end_mark lies in no stored section";
    return std::nullopt;
}

void print_layout(const ElfImage& image, const std::string& out) {
    const uint32_t bss_start = symbol_or_zero(image, "dos_bss_start");
    const uint32_t bss_end = symbol_or_zero(image, "dos_bss_end");
    const uint32_t stack_top = symbol_or_zero(image, "dos_stack_top");
    const ElfSection* text = image.section(".text");
    const ElfSection* rodata = image.section(".rodata");
    const ElfSection* data = image.section(".data");
    auto size_of = [](const ElfSection* section) { return section ? section->size : 0u; };
    std::printf(
        "%s: program segment %u of 65536 bytes (code %u, constants %u, data %u, bss %u, stack to %u); "
        "asset block stored at %05Xh, run at %05Xh, frame buffer at %05Xh\n",
        out.c_str(), stack_top, size_of(text), size_of(rodata), size_of(data), bss_end - bss_start, stack_top,
        symbol_or_zero(image, "dos_asset_block_stored"), symbol_or_zero(image, "dos_asset_block"),
        symbol_or_zero(image, "dos_frame_buffer"));
}

}  // namespace

int main(int argc, char** argv) {
    std::string elf_path;
    std::string out_path;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        std::string* value = option == "--elf" ? &elf_path : option == "--out" ? &out_path : nullptr;
        const std::string mistake = !value            ? "unknown option " + option
                                    : i + 1 >= argc   ? "option " + option + " needs a value"
                                    : !value->empty() ? "option " + option + " given twice"
                                                      : "";
        if (!mistake.empty()) {
            std::fprintf(stderr, "mzimage: %s\nusage: mzimage --elf PROGRAM.elf --out PROGRAM.EXE\n", mistake.c_str());
            return 2;
        }
        *value = argv[i + 1];
    }
    if (elf_path.empty() || out_path.empty()) {
        std::fprintf(stderr, "usage: mzimage --elf PROGRAM.elf --out PROGRAM.EXE\n");
        return 2;
    }

    if (whole_file::same_file(elf_path, out_path)) {
        std::fprintf(stderr, "mzimage: %s is the ELF file of --elf; it is not overwritten\n", out_path.c_str());
        return 2;
    }
    std::string error;
    const auto image = read_elf_image(elf_path, error);
    if (!image) {
        std::fprintf(stderr, "mzimage: %s\n", error.c_str());
        return 1;
    }
    const auto stack_paragraph = image->symbol("dos_entry_stack_paragraph");
    const auto stack_top = image->symbol("dos_entry_stack_top");
    if (!stack_paragraph || !stack_top) {
        std::fprintf(stderr, "mzimage: %s has no dos_entry_stack_paragraph or dos_entry_stack_top\n", elf_path.c_str());
        return 1;
    }
    const auto end_mark = end_mark_of(*image, error);
    if (!end_mark) {
        std::fprintf(stderr, "mzimage: %s: %s\n", elf_path.c_str(), error.c_str());
        return 1;
    }
    const auto executable = build_mz_executable(*image, MzEntryStack{*stack_paragraph, *stack_top}, error, end_mark);
    if (!executable) {
        std::fprintf(stderr, "mzimage: %s: %s\n", elf_path.c_str(), error.c_str());
        return 1;
    }
    // Whole or absent: a half-written executable would load short.
    std::string write_error;
    whole_file::PendingFile out(out_path, write_error);
    if (out.open() && std::fwrite(executable->data(), 1, executable->size(), out.stream()) != executable->size()) {
        write_error = "cannot write " + out_path;
        out.discard();
    }
    if (out.open()) {
        if (auto commit_error = out.commit()) write_error = *commit_error;
    }
    if (!write_error.empty()) {
        std::fprintf(stderr, "mzimage: %s\n", write_error.c_str());
        return 2;
    }
    print_layout(*image, out_path);
    return 0;
}
