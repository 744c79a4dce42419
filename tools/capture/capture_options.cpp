#include "capture_options.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "program_registry.h"
#include "embedded_pace_tables.h"

namespace {

// Every option and how many values follow it.
const std::map<std::string, size_t> option_values = {
    {"--program", 1}, {"--asset", 1}, {"--frames", 1},    {"--out", 1},   {"--key", 1},
    {"--gif", 1},     {"--mp4", 1},   {"--png-frame", 2}, {"--scale", 1}, {"--pc", 1},
};

// The PCs of the pace tables, for messages.
std::string pc_names() {
    std::string names;
    for (const std::string& name : pace::embedded_pc_names()) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none: the build has no pace tables" : names;
}

bool is_help(const std::string& arg) { return arg == "--help" || arg == "-h"; }
bool looks_like_option(const std::string& arg) { return arg.rfind("--", 0) == 0; }

template <typename Number>
bool parse_number(const std::string& text, Number& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && last == end && !text.empty();
}

bool parse_key(const std::string& text, pc::ScheduledScanCode& key) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    uint32_t frame = 0;
    unsigned code = 0;
    if (!parse_number(text.substr(0, colon), frame) || frame == 0) return false;
    if (!parse_number(text.substr(colon + 1), code, 16) || code > 0xFF) return false;
    key = {frame, static_cast<uint8_t>(code)};
    return true;
}

}  // namespace

std::string capture_usage() {
    return "usage: capture --program NAME --asset FONT_RAW --frames N [options]\n"
           "\n"
           "Runs one program headless on the virtual PC with the given artwork\n"
           "and writes what it presents. Its exit status is the program's return code;\n"
           "2 for a bad command line or a file that cannot be written.\n"
           "Each file is written under a temporary name and renamed when complete: a run that\n"
           "fails or is interrupted leaves only whole files. An option other than --key is given\n"
           "once, and no output may be the artwork.\n"
           "\n"
           "  --program NAME       the program to run: " +
           program_names() +
           "\n"
           "  --asset FONT_RAW     the artwork, read as the program's \"font.raw\"\n"
           "  --frames N           stop after presenting frame N (with --png-frame alone,\n"
           "                       it defaults to K)\n"
           "  --out DIR            write frame k as DIR/NNNNN.png (320x200, indexed, with the DAC palette)\n"
           "  --key FRAME:CODE     feed scan code byte CODE (hex) during frame FRAME; repeatable\n"
           "\n"
           "Pictures for sharing, 320*S x 240*S: each pixel 1.2 times as tall as wide, as in the window:\n"
           "  --gif FILE           an animated GIF of frames 1..N at true speed: every second frame,\n"
           "                       with delays of 2 and 3 hundredths that keep 70 frames a second\n"
           "  --mp4 FILE           an H.264 MP4 of frames 1..N at 70 frames a second (needs ffmpeg)\n"
           "  --png-frame K FILE   frame K as an indexed PNG\n"
           "  --scale S            the whole factor S of those pictures, 1.." +
           std::to_string(largest_capture_scale) +
           " (default 2: 640x480)\n"
           "  --pc NAME            the GIF and the MP4 at the pace of that PC of the cost table's rate\n"
           "                       table (" +
           pc_names() +
           "):\n"
           "                       each frame held for the retraces that the PC takes to make the next\n"
           "\n"
           "  --help               show this text\n";
}

std::variant<CaptureOptions, UsageError, HelpRequested> parse_capture_options(const std::vector<std::string>& args) {
    CaptureOptions options;
    if (std::any_of(args.begin(), args.end(), is_help)) return HelpRequested{};
    // An unknown option is named as such wherever it stands, even where a
    // value was due: no value begins with "--".
    for (const std::string& arg : args) {
        if (looks_like_option(arg) && !option_values.count(arg)) return UsageError{"unknown option " + arg};
    }
    // Only --key adds up; any other option given twice would silently lose
    // one of its values.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (!looks_like_option(option)) return UsageError{"unexpected argument '" + option + "'"};
        if (option != "--key" && !given.insert(option).second) return UsageError{"option " + option + " given twice"};
        const size_t values = option_values.at(option);
        bool values_present = i + values < args.size();
        for (size_t v = 1; v <= values && values_present; ++v) values_present = !looks_like_option(args[i + v]);
        if (!values_present) {
            return UsageError{"option " + option + (values == 2 ? " needs a frame and a file" : " needs a value")};
        }
        const std::string& value = args[++i];
        if (option == "--program") {
            if (!find_program(value))
                return UsageError{"unknown program '" + value + "' (known: " + program_names() + ")"};
            options.program = value;
        } else if (option == "--asset") {
            options.asset = value;
        } else if (option == "--frames") {
            if (!parse_number(value, options.frames) || options.frames == 0) {
                return UsageError{"--frames needs a positive whole number, not '" + value + "'"};
            }
        } else if (option == "--out") {
            options.out_dir = value;
        } else if (option == "--key") {
            pc::ScheduledScanCode key{};
            if (!parse_key(value, key))
                return UsageError{"--key needs FRAME:CODE, a frame from 1 and a hex byte, not '" + value + "'"};
            options.keys.push_back(key);
        } else if (option == "--gif") {
            options.gif = value;
        } else if (option == "--mp4") {
            options.mp4 = value;
        } else if (option == "--png-frame") {
            PngFrame png{0, args[++i]};
            if (!parse_number(value, png.frame) || png.frame == 0) {
                return UsageError{"--png-frame needs a frame from 1, not '" + value + "'"};
            }
            options.png_frame = png;
        } else if (option == "--pc") {
            const std::vector<std::string> pcs = pace::embedded_pc_names();
            if (std::find(pcs.begin(), pcs.end(), value) == pcs.end())
                return UsageError{"--pc takes a PC of the rate table (" + pc_names() + "), not '" + value + "'"};
            options.pc = value;
        } else if (option == "--scale") {
            if (!parse_number(value, options.scale) || options.scale < 1 || options.scale > largest_capture_scale) {
                return UsageError{"--scale needs a whole factor from 1 to " + std::to_string(largest_capture_scale) +
                                  ", not '" + value + "'"};
            }
        }
    }
    if (options.program.empty()) return UsageError{"--program is required"};
    if (options.asset.empty()) return UsageError{"--asset is required"};
    if (options.frames == 0 && options.png_frame && !options.gif && !options.mp4 && !options.out_dir) {
        options.frames = options.png_frame->frame;
    }
    if (options.frames == 0) return UsageError{"--frames is required"};
    if (options.png_frame && options.png_frame->frame > options.frames) {
        return UsageError{"--png-frame " + std::to_string(options.png_frame->frame) + " lies beyond --frames " +
                          std::to_string(options.frames)};
    }
    return options;
}
