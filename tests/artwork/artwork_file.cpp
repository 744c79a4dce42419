#include "artwork_file.h"

#include <fstream>
#include <iterator>

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path committed_artwork_path(const std::string& program) {
    return std::filesystem::path(INTRO_SOURCE_DIR) / "assets" / program / "font.raw";
}

Artwork committed_artwork(const std::string& program) { return {read_bytes(committed_artwork_path(program))}; }
