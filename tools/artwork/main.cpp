// artwork --assets DIR --out DIR
//
// Draws the artwork of every program of programs.list by its composition
// (the list's artwork column) from the sources under the assets folder and
// writes, under the output folder, <program>/font.raw (the 64768-byte asset
// image), <program>/artwork.png and contact-sheet.png, in the list's order.
// A program whose artwork is its own folder's recipe is left to that recipe.
// The same sources always give the same font.raw bytes.
//
// Each file is whole or absent under its name (see pending_file.h): written
// unnamed and linked in once complete, nothing left by a failed write, by
// SIGINT or SIGTERM (the status stays 130 or 143) or by SIGKILL; a replaced
// file keeps its mode. An output that could not be written is refused before
// any composition, with a message and status 2; a failed write ends the run
// at once the same way; sources that break the artwork's rules end it with
// status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "pending_file.h"
#include "preview.h"
#include "programs.h"
#include "programs_list.h"

namespace {

using namespace artwork;
namespace fs = std::filesystem;

constexpr int contact_sheet_scale = 2;  // the glyphs are small; doubled they read

// Gives an error message, or nothing once the file is written whole.
std::optional<std::string> write_asset(const fs::path& path, const AssetImage& image) {
    std::vector<char> bytes(image.picture.begin(), image.picture.end());
    for (const Rgb& entry : image.palette) bytes.insert(bytes.end(), {char(entry.r), char(entry.g), char(entry.b)});
    std::string error;
    whole_file::PendingFile file(path, error);
    if (!file.open()) return error;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        const std::string reason = std::strerror(errno);
        file.discard();
        return "cannot write " + path.string() + ": " + reason;
    }
    // The flush and the close can fail too: the commit checks both.
    return file.commit();
}

std::optional<std::string> make_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot make the folder " + folder.string() + ": " + error.message();
    return std::nullopt;
}

int write_failure(const std::string& message) {
    std::fprintf(stderr, "artwork: %s\n", message.c_str());
    return 2;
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
    whole_file::remove_pending_files_on_interruption();

    // Every file the run writes, refused now, as cp refuses it, if it could
    // not be written: not after the compositions before it.
    std::vector<fs::path> outputs;
    for (const ListedProgram& program : listed_programs) {
        if (program.artwork == "recipe") continue;
        if (auto error = make_folder(out / program.name)) return write_failure(*error);
        outputs.insert(outputs.end(), {out / program.name / "font.raw", out / program.name / "artwork.png"});
    }
    outputs.push_back(out / "contact-sheet.png");
    for (const fs::path& output : outputs) {
        if (auto refusal = whole_file::refusal_to_write(output)) return write_failure(*refusal);
    }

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
            if (auto error = write_asset(folder / "font.raw", *image)) return write_failure(*error);
            previews.push_back(preview(*image));
            if (auto error = write_png(folder / "artwork.png", previews.back())) return write_failure(*error);
        }
        if (auto error = write_png(out / "contact-sheet.png", contact_sheet(previews, contact_sheet_scale)))
            return write_failure(*error);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
