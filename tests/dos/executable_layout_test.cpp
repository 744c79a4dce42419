// Every built DOS executable against the layout the first-run embedding
// relies on: reading the file from its first byte, WILD occurs first at the
// stored asset marker, next at the first byte of the stored placeholder, and
// nowhere else before it; both are initialised data inside the load image.
// The placeholder is stored straight after the initialised data and runs
// above it, after the stack, so the file carries no zero-filled data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "asset.h"
#include "built_executables.h"
#include "elf_image.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "mz_executable.h"
#include "programs_list.h"

namespace {

struct LoadedExecutable {
    std::vector<uint8_t> file;
    MzHeader header;
    ElfImage elf;
};

std::optional<LoadedExecutable> load(const BuiltExecutable& built) {
    LoadedExecutable loaded;
    loaded.file = read_binary_file(built.executable);
    const auto header = read_mz_header(loaded.file);
    std::string error;
    auto elf = read_elf_image(built.elf, error);
    EXPECT_TRUE(header) << built.executable << " has no MZ header";
    EXPECT_TRUE(elf) << error;
    if (!header || !elf) return std::nullopt;
    EXPECT_EQ(header->header_size(), mz_executable_header_size);
    loaded.header = *header;
    loaded.elf = std::move(*elf);
    return loaded;
}

uint32_t symbol(const ElfImage& elf, const char* name) {
    const auto value = elf.symbol(name);
    EXPECT_TRUE(value) << "no symbol " << name;
    return value.value_or(0);
}

// The allocated section that holds [address, address + size).
const ElfSection* section_holding(const ElfImage& elf, uint32_t address, uint32_t size) {
    for (const ElfSection& section : elf.sections) {
        if (address >= section.address && address + size <= section.address + section.size) return &section;
    }
    return nullptr;
}

std::vector<uint32_t> occurrences_of_wild(const std::vector<uint8_t>& bytes, uint32_t end) {
    std::vector<uint32_t> found;
    for (uint32_t at = 0; at + 4 <= std::min<size_t>(end, bytes.size()); ++at) {
        if (std::memcmp(&bytes[at], "WILD", 4) == 0) found.push_back(at);
    }
    return found;
}

class DosExecutable : public testing::TestWithParam<BuiltExecutable> {};

// The checks below cover every executable built; these must be among them.
TEST(DosExecutables, EveryProgramOfTheListAndTheAssetViewerAreAmongThem) {
    const auto built = built_dos_executables();
    std::vector<std::string> expected = {"ASSETVEW.EXE"};
    for (const ListedProgram& program : listed_programs) expected.push_back(std::string(program.dos_stem) + ".EXE");
    for (const std::string& name : expected) {
        EXPECT_TRUE(std::any_of(built.begin(), built.end(), [&](const BuiltExecutable& b) {
            return b.executable.filename() == name;
        })) << name;
    }
}

TEST_P(DosExecutable, LoadImageIsTheLinkedProgram) {
    const auto loaded = load(GetParam());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.image_end(), loaded->file.size());
    EXPECT_EQ(loaded->header.relocation_count, 0);
    for (const ElfSection& section : loaded->elf.sections) {
        if (!section.stored) continue;
        const uint32_t at = mz_executable_header_size + section.load_address;
        ASSERT_LE(at + section.size, loaded->file.size()) << section.name;
        EXPECT_TRUE(std::equal(section.bytes.begin(), section.bytes.end(), loaded->file.begin() + at))
            << section.name << " differs from the linked program";
    }
}

TEST_P(DosExecutable, HeaderGivesTheProgramItsSegmentsAndStack) {
    const auto loaded = load(GetParam());
    ASSERT_TRUE(loaded);
    const ElfImage& elf = loaded->elf;
    const uint32_t image_size = loaded->header.image_end() - mz_executable_header_size;
    EXPECT_EQ(loaded->header.initial_cs, 0);
    EXPECT_EQ(loaded->header.initial_ip, symbol(elf, "dos_start"));
    EXPECT_EQ(loaded->header.initial_ss, symbol(elf, "dos_entry_stack_paragraph"));
    EXPECT_EQ(loaded->header.initial_sp, symbol(elf, "dos_entry_stack_top"));
    EXPECT_LE(symbol(elf, "dos_stack_top"), 0x10000u) << "the program segment exceeds 64 KiB";

    const uint32_t asset_block = symbol(elf, "dos_asset_block");
    const uint32_t asset_stored = symbol(elf, "dos_asset_block_stored");
    const uint32_t frame_buffer = symbol(elf, "dos_frame_buffer");
    const uint32_t memory_end = image_size + loaded->header.min_extra_paragraphs * 16u;
    EXPECT_EQ(asset_block % 16, 0u);
    EXPECT_EQ(asset_stored % 16, 0u);
    EXPECT_EQ(frame_buffer % 16, 0u);
    EXPECT_GE(asset_block, symbol(elf, "dos_stack_top")) << "the asset block overlaps the program segment";
    EXPECT_GE(frame_buffer, asset_block + asset_block_size) << "the frame buffer overlaps the asset block";
    uint32_t other_stored_end = 0;
    for (const ElfSection& section : elf.sections) {
        if (section.stored && section.name != ".asset_block") {
            other_stored_end = std::max(other_stored_end, section.load_address + section.size);
        }
    }
    EXPECT_EQ(asset_stored, (other_stored_end + 15) / 16 * 16) << "zero-filled data is stored before the asset block";
    EXPECT_EQ(asset_stored + asset_block_size + 4, image_size)
        << "the asset block and the end mark do not end the file";
    EXPECT_GE(memory_end, frame_buffer + frame_size) << "the loader does not allocate the whole frame buffer";

    // DOS may write below the entry stack before the first instruction, so
    // it must lie clear of both places of the asset block, in memory the
    // program owns.
    const uint32_t entry_stack_top = loaded->header.initial_ss * 16u + loaded->header.initial_sp;
    EXPECT_GE(entry_stack_top, asset_block + asset_block_size + 256) << "the entry stack overlaps the asset block";
    EXPECT_LE(entry_stack_top, memory_end) << "the entry stack lies beyond the program's memory";
}

TEST_P(DosExecutable, WildFirstAtTheMarkerThenAtThePlaceholder) {
    const auto loaded = load(GetParam());
    ASSERT_TRUE(loaded);
    const ElfImage& elf = loaded->elf;
    const uint32_t marker = symbol(elf, "asset_marker");
    const uint32_t placeholder = symbol(elf, "dos_asset_block");
    const uint32_t placeholder_stored = symbol(elf, "dos_asset_block_stored");

    // Both are initialised data: stored, writable-data sections of the image.
    const ElfSection* marker_section = section_holding(elf, marker, 4);
    const ElfSection* placeholder_section = section_holding(elf, placeholder, asset_block_size);
    ASSERT_NE(marker_section, nullptr);
    ASSERT_NE(placeholder_section, nullptr);
    EXPECT_TRUE(marker_section->stored && !marker_section->executable) << marker_section->name;
    EXPECT_TRUE(placeholder_section->stored && !placeholder_section->executable) << placeholder_section->name;

    const uint32_t marker_in_file = mz_executable_header_size + marker;
    const uint32_t placeholder_in_file = mz_executable_header_size + placeholder_stored;
    EXPECT_EQ(placeholder_section->load_address, placeholder_stored) << "the linked block lies elsewhere in the file";
    ASSERT_LE(placeholder_in_file + asset_block_size, loaded->file.size());
    const std::vector<uint32_t> expected{marker_in_file, placeholder_in_file};
    EXPECT_EQ(occurrences_of_wild(loaded->file, placeholder_in_file + 4), expected);
}

// The image ends with the start-up's end mark, after the block, where the
// start-up looks for it; a short image ends with the program's own loading
// message, held in the start-up's first bytes. The start-up's first check,
// that those bytes are loaded, compares the message's last four with a
// constant of its own: the two must agree, and neither may be zero (what
// memory beyond a short file holds on a fresh machine). Likewise the mark.
TEST_P(DosExecutable, TheImageEndsWithTheStartUpsEndMark) {
    const auto loaded = load(GetParam());
    ASSERT_TRUE(loaded);
    const ElfImage& elf = loaded->elf;
    const uint32_t mark = symbol(elf, "dos_image_end_mark");
    const ElfSection* start_up = section_holding(elf, mark, 4);
    ASSERT_NE(start_up, nullptr);
    const auto mark_bytes = start_up->bytes.begin() + (mark - start_up->address);
    EXPECT_FALSE(std::all_of(mark_bytes, mark_bytes + 4, [](uint8_t byte) { return byte == 0; }));
    const uint32_t image_end = symbol(elf, "dos_image_end");
    EXPECT_EQ(image_end, symbol(elf, "dos_asset_block_stored") + asset_block_size);
    EXPECT_EQ(symbol(elf, "dos_image_end_paragraph") * 16, image_end);
    ASSERT_EQ(loaded->file.size(), mz_executable_header_size + image_end + 4);
    EXPECT_TRUE(std::equal(mark_bytes, mark_bytes + 4, loaded->file.end() - 4))
        << "the file does not end with the mark";

    const uint32_t message = symbol(elf, "dos_short_image_message");
    const uint32_t message_end = symbol(elf, "dos_short_image_message_end");
    ASSERT_EQ(message_end - message, error_message_length);
    const ElfSection* holding = section_holding(elf, message, error_message_length);
    ASSERT_EQ(holding, start_up) << "the message lies outside the start-up's section";
    const uint8_t* text = &holding->bytes[message - holding->address];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), error_message_length), std::string(error_message))
        << "the start-up's message for a short image is not the program's loading message";
    EXPECT_LT(message_end, symbol(elf, "asset_marker")) << "the start-up lies beyond the marker";

    // cmpl $constant, %cs:address: 2Eh 66h 81h 3Eh, the address, the constant.
    const uint32_t entry = symbol(elf, "dos_start");
    ASSERT_EQ(entry, start_up->address);
    const uint8_t* first_check = start_up->bytes.data();
    const uint8_t opcode[] = {0x2E, 0x66, 0x81, 0x3E};
    ASSERT_TRUE(std::equal(opcode, opcode + 4, first_check)) << "the start-up does not begin with its first check";
    EXPECT_EQ(first_check[4] | first_check[5] << 8, message_end - 4) << "the first check reads another place";
    EXPECT_TRUE(std::equal(first_check + 6, first_check + 10, text + error_message_length - 4))
        << "the first check's constant is not the message's last four bytes";
}

std::string test_name(const testing::TestParamInfo<BuiltExecutable>& info) {
    return info.param.executable.stem().string();
}

INSTANTIATE_TEST_SUITE_P(Built, DosExecutable, testing::ValuesIn(built_dos_executables()), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DosExecutable);

}  // namespace
