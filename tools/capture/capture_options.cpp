#include "capture_options.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <span>
#include <string_view>

#include "embedded_pace_tables.h"
#include "program_registry.h"
#include "same_file.h"
#include "share_preset.h"
#include "shown_frame.h"
#include "video_encoding.h"

namespace {

using Values = std::span<const std::string>;
// Takes an option's values into the options; gives a message when they are wrong.
using Apply = std::optional<std::string> (*)(CaptureOptions&, Values);

// The PCs of the pace tables, for messages.
std::string pc_names() {
    std::string names;
    for (const std::string& name : pace::embedded_pc_names()) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none: the build has no pace tables" : names;
}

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

bool parse_frame_size(const std::string& text, FrameSize& size) {
    const size_t x = text.find('x');
    return x != std::string::npos && parse_number(text.substr(0, x), size.width) &&
           parse_number(text.substr(x + 1), size.height);
}

// A file option's value: an empty name would be refused only at the
// rename, after the whole render.
std::optional<std::string> file_name(const char* option, const std::string& value,
                                     std::optional<std::filesystem::path>& into) {
    if (value.empty()) return std::string(option) + " needs a file name, not ''";
    into = value;
    return std::nullopt;
}

struct Option {
    std::string_view name;
    size_t values;
    Apply apply;
};

// Every option: its name, how many values follow it, and what it does with them.
const Option options_table[] = {
    {"--program", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         if (!find_program(v[0])) return "unknown program '" + v[0] + "' (known: " + program_names() + ")";
         o.program = v[0];
         return std::nullopt;
     }},
    {"--asset", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         if (v[0].empty()) return "--asset needs a file name, not ''";
         o.asset = v[0];
         return std::nullopt;
     }},
    {"--frames", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         if (parse_number(v[0], o.frames) && o.frames != 0) return std::nullopt;
         return "--frames needs a positive whole number, not '" + v[0] + "'";
     }},
    {"--out", 1, [](CaptureOptions& o, Values v) { return file_name("--out", v[0], o.out_dir); }},
    {"--key", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         pc::ScheduledScanCode key{};
         if (!parse_key(v[0], key)) return "--key needs FRAME:CODE, a frame from 1 and a hex byte, not '" + v[0] + "'";
         o.keys.push_back(key);
         return std::nullopt;
     }},
    {"--gif", 1, [](CaptureOptions& o, Values v) { return file_name("--gif", v[0], o.gif); }},
    {"--mp4", 1, [](CaptureOptions& o, Values v) { return file_name("--mp4", v[0], o.mp4); }},
    {"--share", 1, [](CaptureOptions& o, Values v) { return file_name("--share", v[0], o.share); }},
    {"--png-frame", 2,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         PngFrame png{0, v[1]};
         if (!parse_number(v[0], png.frame) || png.frame == 0)
             return "--png-frame needs a frame from 1, not '" + v[0] + "'";
         if (v[1].empty()) return "--png-frame needs a file name, not ''";
         o.png_frame = png;
         return std::nullopt;
     }},
    {"--scale", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         if (parse_number(v[0], o.scale) && o.scale >= 1 && o.scale <= largest_capture_scale) return std::nullopt;
         return "--scale needs a whole factor from 1 to " + std::to_string(largest_capture_scale) + ", not '" + v[0] +
                "'";
     }},
    {"--pc", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         const std::vector<std::string> pcs = pace::embedded_pc_names();
         if (std::find(pcs.begin(), pcs.end(), v[0]) == pcs.end())
             return "--pc takes a PC of the rate table (" + pc_names() + "), not '" + v[0] + "'";
         o.pc = v[0];
         return std::nullopt;
     }},
    {"--fps", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         if (v[0] == "70" || v[0] == "35") {
             o.mp4_rate = std::stoi(v[0]);
             return std::nullopt;
         }
         return "--fps needs 70 (every frame) or 35 (every second frame), not '" + v[0] + "'";
     }},
    {"--exact", 0,
     [](CaptureOptions& o, Values) -> std::optional<std::string> {
         o.exact = true;
         return std::nullopt;
     }},
    {"--frame", 1,
     [](CaptureOptions& o, Values v) -> std::optional<std::string> {
         FrameSize size;
         if (parse_frame_size(v[0], size) && size.width > 0 && size.height > 0 && size.width % 2 == 0 &&
             size.height % 2 == 0 && size.width <= largest_frame.width && size.height <= largest_frame.height) {
             o.frame = size;
             return std::nullopt;
         }
         return "--frame needs WxH, an even width and height up to " + std::to_string(largest_frame.width) + "x" +
                std::to_string(largest_frame.height) + ", not '" + v[0] + "'";
     }},
};

const Option* find_option(std::string_view name) {
    for (const Option& option : options_table)
        if (option.name == name) return &option;
    return nullptr;
}

bool is_help(const std::string& arg) { return arg == "--help" || arg == "-h"; }
bool looks_like_option(const std::string& arg) { return arg.rfind("--", 0) == 0; }

// Options that change --mp4 alone, refused without it.
std::optional<std::string> mp4_option_alone(const CaptureOptions& options) {
    if (options.mp4) return std::nullopt;
    if (options.exact) return "--exact";
    if (options.mp4_rate != 70) return "--fps";
    if (options.frame) return "--frame";
    return std::nullopt;
}

// Two outputs that are one file would silently lose one of them; so would
// an output that is one of --out's frames.
std::optional<std::string> outputs_that_clash(const CaptureOptions& options) {
    const std::vector<std::filesystem::path> files = output_files(options);
    for (size_t i = 0; i < files.size(); ++i) {
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (whole_file::same_destination(files[i], files[j])) return files[i].string() + " is named by two outputs";
        }
        if (!options.out_dir || !whole_file::same_destination(
                                    files[i].parent_path().empty() ? "." : files[i].parent_path(), *options.out_dir))
            continue;
        if (is_frame_file_name(files[i].filename().string(), options.frames))
            return files[i].string() + " is one of the frames of --out";
    }
    return std::nullopt;
}

}  // namespace

std::string frame_file_name(uint32_t number, uint32_t last) {
    const int digits = std::max(5, static_cast<int>(std::to_string(last).size()));
    char name[32];
    std::snprintf(name, sizeof name, "%0*u.png", digits, number);
    return name;
}

bool is_frame_file_name(const std::string& name, uint32_t last) {
    uint32_t number = 0;
    return parse_number(name.substr(0, name.find('.')), number) && number >= 1 && number <= last &&
           name == frame_file_name(number, last);
}

std::vector<std::filesystem::path> output_files(const CaptureOptions& options) {
    std::vector<std::filesystem::path> files;
    for (const auto& file : {options.gif, options.mp4, options.share})
        if (file) files.push_back(*file);
    if (options.png_frame) files.push_back(options.png_frame->file);
    return files;
}

// The share presets, a line each for the help: where a preset's quality is
// lower than --mp4's, its size was reached by lowering it, and the help says so.
std::string share_preset_lines() {
    const int mp4_quality = VideoEncoding{}.quality;
    std::string lines;
    for (const SharePreset& preset : share_presets()) {
        lines += "                         " + std::string(preset.program) + ": " +
                 std::to_string(shown_frame::width(preset.scale)) + "x" +
                 std::to_string(shown_frame::height(preset.scale)) + ", " +
                 std::to_string(share_frames(preset.program)) + " frames, quality " + std::to_string(preset.quality) +
                 (preset.quality > mp4_quality ? " (lowered from --mp4's " + std::to_string(mp4_quality) + " to fit)"
                                               : " (--mp4's)") +
                 "\n";
    }
    return lines;
}

std::string capture_usage() {
    return "usage: capture --program NAME --asset FONT_RAW --frames N [options]\n"
           "\n"
           "Runs one program headless on the virtual PC with the given artwork\n"
           "and writes what it presents. Its exit status is the program's return code;\n"
           "2 for a bad command line or a file that cannot be written.\n"
           "Each file is written unnamed (or under a temporary name) and takes its name when\n"
           "complete: a run that fails or is interrupted leaves only whole files. An existing\n"
           "file keeps its mode; one that could not be written is refused before the run. An\n"
           "option other than --key is given once, no two outputs name one file, and no output\n"
           "may be the artwork.\n"
           "\n"
           "  --program NAME       the program to run: " +
           program_names() +
           "\n"
           "  --asset FONT_RAW     the artwork, read as the program's \"font.raw\": a regular file\n"
           "                       of 64768 bytes\n"
           "  --frames N           stop after presenting frame N (with --png-frame alone,\n"
           "                       it defaults to K; with --share, to the share file's frames)\n"
           "  --out DIR            write frame k as DIR/NNNNN.png (320x200, indexed, with the DAC palette)\n"
           "  --key FRAME:CODE     feed scan code byte CODE (hex) during frame FRAME; repeatable\n"
           "\n"
           "Pictures for sharing, 320*S x 240*S: each pixel 1.2 times as tall as wide, as in the window:\n"
           "  --gif FILE           an animated GIF of frames 1..N at true speed: every second frame,\n"
           "                       with delays of 2 and 3 hundredths that keep 70 frames a second\n"
           "  --share FILE         an MP4 to post: each intro's whole cycle (the fireworks' opening)\n"
           "                       in at most " +
           std::to_string(share_file_limit) +
           " bytes, at 35 frames a second (every second frame),\n"
           "                       H.264 High, 4:2:0, faststart, at the scale and quality measured\n"
           "                       for each intro (--scale, --fps, --exact and --frame do not apply):\n" +
           share_preset_lines() +
           "  --mp4 FILE           an H.264 MP4 of frames 1..N at 70 frames a second (needs ffmpeg)\n"
           "  --fps R              --mp4's rate: 70 (every frame) or 35 (every second frame)\n"
           "  --exact              --mp4 lossless, in RGB (High 4:4:4): every pixel as the PNG has it,\n"
           "                       for editing and archives; its size is reported\n"
           "  --frame WxH          --mp4's frame: the picture centred on black in a frame of that size,\n"
           "                       even, e.g. 1920x1080 (--scale 4) or 3840x2160 (--scale 9)\n"
           "  --png-frame K FILE   frame K as an indexed PNG\n"
           "  --scale S            the whole factor S of those pictures, 1.." +
           std::to_string(largest_capture_scale) +
           " (default 2: 640x480)\n"
           "  --pc NAME            the GIF, the MP4 and the share file at the pace of that PC of the\n"
           "                       cost table's rate table (" +
           pc_names() +
           "):\n"
           "                       each frame held for the retraces that the PC takes to make the next\n"
           "\n"
           "Every MP4 says how its colours were made: BT.709 primaries and matrix, the sRGB curve,\n"
           "limited range (full for --exact, in RGB). Its chroma (4:2:0) is the mean of each 2x2\n"
           "block of pixels, sited at the block's centre, at every scale: at an even scale a\n"
           "picture pixel covers whole pairs of columns, so its colour stays its own across them;\n"
           "rows never pair up (a picture row covers 1.2*S rows); and at odd scales the centre was\n"
           "measured closer than H.264's usual place, beside the left column of each pair.\n"
           "\n"
           "  --help               show this text\n";
}

std::variant<CaptureOptions, UsageError, HelpRequested> parse_capture_options(const std::vector<std::string>& args) {
    CaptureOptions options;
    if (std::any_of(args.begin(), args.end(), is_help)) return HelpRequested{};
    // An unknown option is named as such wherever it stands, even where a
    // value was due: no value begins with "--".
    for (const std::string& arg : args) {
        if (looks_like_option(arg) && !find_option(arg)) return UsageError{"unknown option " + arg};
    }
    // Only --key adds up; any other option given twice would silently lose
    // one of its values.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (!looks_like_option(name)) return UsageError{"unexpected argument '" + name + "'"};
        if (name != "--key" && !given.insert(name).second) return UsageError{"option " + name + " given twice"};
        const Option& option = *find_option(name);
        bool values_present = i + option.values < args.size();
        for (size_t v = 1; v <= option.values && values_present; ++v) values_present = !looks_like_option(args[i + v]);
        if (!values_present) {
            return UsageError{"option " + name + (option.values == 2 ? " needs a frame and a file" : " needs a value")};
        }
        if (auto error = option.apply(options, Values(args).subspan(i + 1, option.values))) return UsageError{*error};
        i += option.values;
    }
    if (options.program.empty()) return UsageError{"--program is required"};
    if (options.asset.empty()) return UsageError{"--asset is required"};
    if (options.frames == 0 && options.share) options.frames = share_frames(options.program);
    if (options.frames == 0 && options.png_frame && !options.gif && !options.mp4 && !options.out_dir) {
        options.frames = options.png_frame->frame;
    }
    if (options.frames == 0) return UsageError{"--frames is required"};
    if (options.png_frame && options.png_frame->frame > options.frames) {
        return UsageError{"--png-frame " + std::to_string(options.png_frame->frame) + " lies beyond --frames " +
                          std::to_string(options.frames)};
    }
    if (const auto alone = mp4_option_alone(options)) return UsageError{*alone + " is of --mp4, which is not given"};
    if (options.frame && (options.frame->width < shown_frame::width(options.scale) ||
                          options.frame->height < shown_frame::height(options.scale))) {
        return UsageError{"--frame " + std::to_string(options.frame->width) + "x" +
                          std::to_string(options.frame->height) + " cannot hold the picture at --scale " +
                          std::to_string(options.scale) + ", " + std::to_string(shown_frame::width(options.scale)) +
                          "x" + std::to_string(shown_frame::height(options.scale))};
    }
    if (auto clash = outputs_that_clash(options)) return UsageError{*clash};
    return options;
}
