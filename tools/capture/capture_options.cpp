#include "capture_options.h"

#include <charconv>

#include "program_registry.h"

namespace {

template <typename Number>
bool parse_number(const std::string& text, Number& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && last == end && !text.empty();
}

bool parse_key(const std::string& text, vpc::ScheduledScanCode& key) {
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
           "and writes what it presents. Its exit status is the program's return code.\n"
           "\n"
           "  --program NAME     the program to run: " + program_names() + "\n"
           "  --asset FONT_RAW   the artwork, read as the program's \"font.raw\"\n"
           "  --frames N         stop after presenting frame N\n"
           "  --out DIR          write frame k as DIR/NNNNN.png (indexed, with the DAC palette)\n"
           "  --key FRAME:CODE   feed scan code byte CODE (hex) during frame FRAME; repeatable\n"
           "  --help             show this text\n";
}

std::variant<CaptureOptions, UsageError, HelpRequested> parse_capture_options(const std::vector<std::string>& args) {
    CaptureOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") return HelpRequested{};
        if (i + 1 >= args.size()) return UsageError{"option " + option + " needs a value"};
        const std::string& value = args[++i];
        if (option == "--program") {
            if (!find_program(value)) return UsageError{"unknown program '" + value + "' (known: " + program_names() + ")"};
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
            vpc::ScheduledScanCode key{};
            if (!parse_key(value, key)) return UsageError{"--key needs FRAME:CODE, a frame from 1 and a hex byte, not '" + value + "'"};
            options.keys.push_back(key);
        } else {
            return UsageError{"unknown option " + option};
        }
    }
    if (options.program.empty()) return UsageError{"--program is required"};
    if (options.asset.empty()) return UsageError{"--asset is required"};
    if (options.frames == 0) return UsageError{"--frames is required"};
    return options;
}
