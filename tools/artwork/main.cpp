// artwork --assets DIR --out DIR
//
// Draws the three programs' artwork from the sources under the assets
// folder and writes, under the output folder, <program>/font.raw (the
// 64768-byte asset image), <program>/artwork.png and contact-sheet.png.
// The same sources always give the same font.raw bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "preview.h"
#include "programs.h"

namespace {

using namespace artwork;
namespace fs = std::filesystem;

constexpr int contact_sheet_scale = 2;  // the glyphs are small; doubled they read

void write_asset(const fs::path& path, const AssetImage& image) {
    std::vector<char> bytes(image.picture.begin(), image.picture.end());
    for (const Rgb& entry : image.palette) bytes.insert(bytes.end(), {char(entry.r), char(entry.g), char(entry.b)});
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

int usage() {
    std::fprintf(stderr, "usage: artwork --assets DIR --out DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--assets") assets = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
        else return usage();
    }
    if (argc != 5 || assets.empty() || out.empty()) return usage();

    try {
        std::vector<ProgramArtwork> artwork = compose_artwork(read_sources(assets));
        std::vector<RgbImage> previews;
        for (const ProgramArtwork& program : artwork) {
            fs::create_directories(out / program.program);
            write_asset(out / program.program / "font.raw", program.image);
            previews.push_back(preview(program.image));
            write_png(out / program.program / "artwork.png", previews.back());
        }
        write_png(out / "contact-sheet.png", contact_sheet(previews, contact_sheet_scale));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
