// screenshot_check --screenshot FILE --program NAME --asset FONT_RAW --frames N [--key FRAME:CODE]...
//
// Tells whether a screenshot shows one of the first N frames of a program,
// run headless with that artwork and those keys. A window screenshot (PPM)
// must be the frame at the 4:3 shape, 320*s by 240*s for the largest whole
// s that fits, centred, every pixel where shown_frame puts it and black all
// around; a 320x200 screenshot (DOSBox's PNG) is the frame as it stands.
// Colours are compared as 6-bit DAC values, the precision that both the
// window and DOSBox keep.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "indexed_png.h"
#include "keyview_steps.h"
#include "program_registry.h"
#include "shown_frame.h"
#include "virtual_pc.h"

namespace {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, each channel cut to its top 6 bits
};

uint32_t six_bit(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r >> 2) << 16 | uint32_t(g >> 2) << 8 | (b >> 2); }

// A binary PPM (P6, maximum 255), as ImageMagick's `import` writes it.
std::optional<RgbImage> read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max_value = 0;
    RgbImage image;
    in >> magic >> image.width >> image.height >> max_value;
    if (!in || magic != "P6" || max_value != 255 || image.width <= 0 || image.height <= 0) return std::nullopt;
    in.get();
    std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    for (size_t i = 0; i < bytes.size(); i += 3) image.pixels.push_back(six_bit(bytes[i], bytes[i + 1], bytes[i + 2]));
    return image;
}

std::optional<RgbImage> read_png(const std::string& path) {
    const auto picture = read_indexed_png(path);
    if (!picture) return std::nullopt;
    RgbImage image{static_cast<int>(picture->width), static_cast<int>(picture->height), {}};
    for (uint8_t index : picture->pixels) {
        const auto& colour = picture->palette.at(index);
        image.pixels.push_back(six_bit(colour[0], colour[1], colour[2]));
    }
    return image;
}

// The 320x200 frame that a screenshot shows; an error when it does not show
// one as a window must: at the largest whole scale that fits, centred, every
// pixel where shown_frame puts it and black all around. `place` tells where
// it was (scale 0 for a 320x200 screenshot).
std::variant<std::vector<uint32_t>, std::string> picture_of(const RgbImage& shot, shown_frame::Placement& place) {
    using namespace shown_frame;
    if (shot.width == picture_width && shot.height == picture_height) return shot.pixels;
    if (shot.width < width(1) || shot.height < height(1)) {
        return "a " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
               " screenshot is smaller than the frame at 4:3";
    }
    place = placement_in(shot.width, shot.height);
    const int scale = place.scale;
    auto at = [&](int x, int y) { return shot.pixels[(place.y + y) * shot.width + place.x + x]; };
    std::vector<uint32_t> picture(picture_width * picture_height);
    for (int y = 0; y < height(scale); ++y) {
        for (int x = 0; x < picture_width; ++x) picture[source_row(y, scale) * picture_width + x] = at(x * scale, y);
    }
    // Every shown pixel must hold its picture pixel: rows and columns of the
    // right heights and widths, in the right places.
    for (int y = 0; y < height(scale); ++y) {
        for (int x = 0; x < width(scale); ++x) {
            if (at(x, y) != picture[source_row(y, scale) * picture_width + x / scale]) {
                return "shown pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") is not its picture pixel: the frame is not scaled as shown_frame scales it";
            }
        }
    }
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const bool inside =
                x >= place.x && x < place.x + width(scale) && y >= place.y && y < place.y + height(scale);
            if (!inside && shot.pixels[y * shot.width + x] != 0) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") around the frame at factor " +
                       std::to_string(scale) + " is not black";
            }
        }
    }
    return picture;
}

const RegisteredProgram keyview{"keyview", keyview_init_steps, keyview_frame_steps};

struct CheckOptions {
    std::string screenshot;
    const RegisteredProgram* program = nullptr;
    std::string asset;
    uint32_t frames = 0;
    std::vector<pc::ScheduledScanCode> keys;
};

std::optional<CheckOptions> parse(const std::vector<std::string>& args) {
    CheckOptions options;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        if (args[i] == "--screenshot") options.screenshot = value;
        else if (args[i] == "--program") options.program = value == keyview.name ? &keyview : find_program(value);
        else if (args[i] == "--asset") options.asset = value;
        else if (args[i] == "--frames") options.frames = static_cast<uint32_t>(std::stoul(value));
        else if (args[i] == "--key") {
            const size_t colon = value.find(':');
            if (colon == std::string::npos) return std::nullopt;
            options.keys.push_back({static_cast<uint32_t>(std::stoul(value.substr(0, colon))),
                                    static_cast<uint8_t>(std::stoul(value.substr(colon + 1), nullptr, 16))});
        } else return std::nullopt;
    }
    if (args.size() % 2 || options.screenshot.empty() || !options.program || options.asset.empty() || !options.frames) {
        return std::nullopt;
    }
    return options;
}

vpc::RunOptions run_options(const CheckOptions& options) {
    vpc::RunOptions run;
    run.current_directory = "/nonexistent-screenshot-check-directory";
    run.file_overrides["font.raw"] = options.asset;
    run.keys = options.keys;
    return run;
}

// The share (in %) of a screenshot's pixels whose colour is in none of the
// palettes of the program's first N frames: colours that a scaler blended.
double foreign_share(const RgbImage& shot, const CheckOptions& options) {
    std::vector<bool> shown(1 << 18);
    vpc::RunOptions run = run_options(options);
    run.sink = [&](const pc::PresentedFrame& frame) {
        for (size_t i = 0; i < frame.palette.size(); i += 3)
            shown[frame.palette[i] << 12 | frame.palette[i + 1] << 6 | frame.palette[i + 2]] = true;
        return frame.number < options.frames;
    };
    vpc::run_steps(options.program->init_steps, options.program->frame_steps, run);
    size_t foreign = 0;
    for (uint32_t colour : shot.pixels)
        foreign += !shown[(colour >> 16) << 12 | (colour >> 8 & 0x3F) << 6 | (colour & 0x3F)];
    return 100.0 * static_cast<double>(foreign) / static_cast<double>(shot.pixels.size());
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fputs(
            "usage: screenshot_check --screenshot FILE --program NAME --asset FONT_RAW --frames N [--key FRAME:CODE]...\n",
            stderr);
        return 2;
    }
    const std::string& screenshot_path = options->screenshot;
    const std::string program_name(options->program->name);
    const RegisteredProgram* program = options->program;
    const bool is_ppm = screenshot_path.size() > 4 && screenshot_path.substr(screenshot_path.size() - 4) == ".ppm";
    const auto shot = is_ppm ? read_ppm(screenshot_path) : read_png(screenshot_path);
    if (!shot) {
        std::fprintf(stderr, "screenshot_check: cannot read %s\n", screenshot_path.c_str());
        return 2;
    }
    shown_frame::Placement place{0, 0, 0};
    const auto picture = picture_of(*shot, place);
    if (const auto* error = std::get_if<std::string>(&picture)) {
        std::fprintf(stderr, "screenshot_check: %s; %.1f %% of its pixels are colours that no palette of %s holds\n",
                     error->c_str(), foreign_share(*shot, *options), program_name.c_str());
        return 1;
    }
    const auto& expected = std::get<std::vector<uint32_t>>(picture);

    uint32_t matched = 0;
    size_t fewest_differences = expected.size() + 1;
    vpc::RunOptions run = run_options(*options);
    run.sink = [&](const pc::PresentedFrame& frame) {
        size_t differences = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const uint8_t* dac = &frame.palette[3 * frame.pixels[i]];
            differences += (uint32_t(dac[0]) << 16 | uint32_t(dac[1]) << 8 | dac[2]) != expected[i];
        }
        fewest_differences = std::min(fewest_differences, differences);
        if (differences == 0) matched = frame.number;
        return differences != 0 && frame.number < options->frames;
    };
    vpc::run_steps(program->init_steps, program->frame_steps, run);
    if (!matched) {
        std::fprintf(stderr, "screenshot_check: no frame of %s up to %u matches; the nearest differs in %zu pixels\n",
                     program_name.c_str(), options->frames, fewest_differences);
        return 1;
    }
    if (const int scale = place.scale)
        std::printf("frame %u of %s, shown at %dx%d (factor %d) at (%d, %d) of %dx%d\n", matched, program_name.c_str(),
                    shown_frame::width(scale), shown_frame::height(scale), scale, place.x, place.y, shot->width,
                    shot->height);
    else std::printf("frame %u of %s, 320x200\n", matched, program_name.c_str());
    return 0;
}
