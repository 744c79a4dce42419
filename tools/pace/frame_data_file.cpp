#include "frame_data_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "whole_number.h"

namespace pace {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

constexpr std::string_view digest_mark = "# executable ";
constexpr std::string_view first_columns = "frame,clocks_386,clocks_486";

}  // namespace

std::variant<FrameData, std::string> parse_frame_data(std::string_view text) {
    FrameData data;
    bool have_columns = false;
    int line_number = 0;
    for (std::string_view line : split(text, '\n')) {
        ++line_number;
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (line.empty()) continue;
        if (line.starts_with(digest_mark)) {
            const std::vector<std::string_view> words = split(line.substr(digest_mark.size()), ' ');
            if (words.size() != 3 || words[1] != "fnv1a64" || words[2].size() != 16)
                return where + "not '# executable STEM.EXE fnv1a64 HEX16'";
            data.executable = words[0];
            data.digest = words[2];
            continue;
        }
        if (line.front() == '#') continue;
        const std::vector<std::string_view> cells = split(line, ',');
        if (!have_columns) {
            if (!line.starts_with(first_columns) || cells.size() < 4)
                return where + "the columns are not frame,clocks_386,clocks_486 and a PC's at least";
            for (size_t i = 3; i < cells.size(); ++i) data.pcs.push_back({std::string(cells[i]), {}});
            have_columns = true;
            continue;
        }
        uint64_t frame = 0;
        if (cells.size() != data.pcs.size() + 3 || !parse_whole_number(cells[0], frame) || frame != data.frames + 1)
            return where + "not frame " + std::to_string(data.frames + 1) + " with a figure in every column";
        for (size_t i = 0; i < data.pcs.size(); ++i) {
            uint64_t retraces = 0;
            if (!parse_whole_number(cells[i + 3], retraces) || retraces == 0 || retraces > 255)
                return where + "the retraces of " + data.pcs[i].pc + " are not 1 to 255";
            data.pcs[i].retraces.push_back(static_cast<uint8_t>(retraces));
        }
        ++data.frames;
    }
    if (data.executable.empty()) return std::string("no '# executable' line");
    if (data.frames == 0) return std::string("no frames");
    return data;
}

PaceTable pace_table_of(const std::string& program, const FrameData& data, bool repeats) {
    return {program, data.executable, data.digest, data.frames, repeats, data.pcs};
}

std::optional<std::string> file_digest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    uint64_t digest = 0xcbf29ce484222325ull;
    for (auto byte = std::istreambuf_iterator<char>(in); byte != std::istreambuf_iterator<char>(); ++byte)
        digest = (digest ^ static_cast<uint8_t>(*byte)) * 0x100000001b3ull;
    if (in.bad()) return std::nullopt;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return hex;
}

}  // namespace pace
