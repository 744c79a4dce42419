// artwork --assets DIR --out DIR
//
// Draws the artwork of every program of programs.list by its composition
// (the list's artwork column) from the sources under the assets folder and
// writes, under the output folder, <program>/font.raw (the 64768-byte asset
// image), <program>/artwork.png and contact-sheet.png, in the list's order.
// A program whose artwork is its own folder's recipe is left to that recipe.
// The same sources always give the same font.raw bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "preview.h"
#include "programs.h"
#include "programs_list.h"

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
        const ArtworkSources sources = read_sources(assets);
        std::vector<RgbImage> previews;
        for (const ListedProgram& program : listed_programs) {
            if (program.artwork == "recipe") continue;
            const std::optional<AssetImage> image = compose(program.artwork, sources);
            if (!image)
                throw std::runtime_error(std::string(program.name) + ": programs.list names no composition '" +
                                         std::string(program.artwork) + "'");
            const fs::path folder = out / program.name;
            fs::create_directories(folder);
            write_asset(folder / "font.raw", *image);
            previews.push_back(preview(*image));
            write_png(folder / "artwork.png", previews.back());
        }
        write_png(out / "contact-sheet.png", contact_sheet(previews, contact_sheet_scale));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
