// The committed artwork of a program (assets/<program>/font.raw), read as
// one asset image: the 320x200 picture and its 256-entry palette.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "machine_numbers.h"

std::vector<uint8_t> read_bytes(const std::filesystem::path& path);

std::filesystem::path committed_artwork_path(const std::string& program);

// The programs of programs.list whose artwork is one of these compositions
// of the artwork tool (the list's artwork column), in the list's order.
std::vector<std::string> programs_composed_as(std::initializer_list<std::string_view> compositions);
// Every program of programs.list.
std::vector<std::string> listed_program_names();

// A test of one program is named for the program.
inline std::string program_test_name(const testing::TestParamInfo<std::string>& info) { return info.param; }


struct Colour {
    int r, g, b;
    bool operator==(const Colour&) const = default;
};

struct Artwork {
    std::vector<uint8_t> bytes;

    uint8_t pixel(int x, int y) const { return bytes.at(static_cast<size_t>(y) * picture_width + x); }
    Colour colour(int entry) const {
        size_t at = palette_offset + 3 * static_cast<size_t>(entry);
        return {bytes.at(at), bytes.at(at + 1), bytes.at(at + 2)};
    }
};

Artwork committed_artwork(const std::string& program);

// Checks of the committed artwork of one program; instantiated for the
// programs drawn by a composition, a suite may have none.
class ProgramArtworkTest : public testing::TestWithParam<std::string> {
protected:
    Artwork art = committed_artwork(GetParam());
};

// The glyph atlas: five rows of cells; cell 26 is the space.
constexpr int space_cell = 26;
constexpr int atlas_width = glyph_cells_per_row * glyph_cell_width;
constexpr int atlas_height = glyph_count / glyph_cells_per_row * glyph_cell_height;
