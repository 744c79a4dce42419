#include "video_fidelity.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "headless_run.h"
#include "indexed_png.h"
#include "program_registry.h"
#include "shown_frame.h"

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};
using Pipe = std::unique_ptr<std::FILE, PipeCloser>;

std::string output_of(const std::string& command) {
    const Pipe pipe(popen(command.c_str(), "r"));
    std::string text;
    char chunk[4096];
    size_t got = 0;
    while (pipe && (got = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0) text.append(chunk, got);
    return text;
}

// The conversion to RGB that the tags ask for. swscale's chroma positions
// are in 1/256 of a luma sample from the top left.
std::string rgb_conversion(const VideoTags& tags) {
    if (tags.matrix == "gbr") return "format=rgb24";
    const std::map<std::string, std::string> horizontal = {{"left", "0"},  {"center", "128"},   {"topleft", "0"},
                                                           {"top", "128"}, {"bottomleft", "0"}, {"bottom", "128"}};
    const std::map<std::string, std::string> vertical = {{"left", "128"}, {"center", "128"},     {"topleft", "0"},
                                                         {"top", "0"},    {"bottomleft", "256"}, {"bottom", "256"}};
    const std::string location = horizontal.count(tags.chroma_location) ? tags.chroma_location : "left";
    const std::string matrix = tags.matrix == "bt709" ? "bt709" : tags.matrix == "smpte170m" ? "smpte170m" : "bt601";
    return "scale=in_color_matrix=" + matrix + ":in_range=" + (tags.range == "pc" ? "pc" : "tv") +
           ":in_h_chr_pos=" + horizontal.at(location) + ":in_v_chr_pos=" + vertical.at(location) +
           ":flags=bilinear,format=rgb24";
}

}  // namespace

VideoTags probe_video(const std::filesystem::path& video) {
    const std::string fields =
        "codec_name,profile,pix_fmt,width,height,r_frame_rate,avg_frame_rate,nb_read_frames,color_space,color_primaries,"
        "color_transfer,color_range,chroma_location:format=duration";
    std::istringstream lines(output_of("ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=" +
                                       fields + " -of default=noprint_wrappers=1 " + quoted(video.string())));
    std::map<std::string, std::string> value;
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) value[line.substr(0, equals)] = line.substr(equals + 1);
    }
    VideoTags tags;
    tags.codec = value["codec_name"];
    tags.profile = value["profile"];
    tags.pixel_format = value["pix_fmt"];
    tags.rate = value["r_frame_rate"];
    tags.average_rate = value["avg_frame_rate"];
    tags.matrix = value["color_space"];
    tags.primaries = value["color_primaries"];
    tags.transfer = value["color_transfer"];
    tags.range = value["color_range"];
    tags.chroma_location = value["chroma_location"];
    tags.width = std::atoi(value["width"].c_str());
    tags.height = std::atoi(value["height"].c_str());
    tags.frames = uint32_t(std::strtoul(value["nb_read_frames"].c_str(), nullptr, 10));
    tags.seconds = std::atof(value["duration"].c_str());
    return tags;
}

Fidelity measure_fidelity(const std::string& program, const std::vector<uint8_t>& artwork,
                          const std::filesystem::path& video, int scale, unsigned step, uint32_t frames) {
    Fidelity fidelity;
    const RegisteredProgram* registered = find_program(program);
    if (!registered) {
        fidelity.error = "no program " + program;
        return fidelity;
    }
    const VideoTags tags = probe_video(video);
    if (tags.width <= 0 || tags.height <= 0) {
        fidelity.error = "ffprobe cannot read " + video.string();
        return fidelity;
    }
    const Pipe decoded(popen(("ffmpeg -v error -i " + quoted(video.string()) + " -vf " + rgb_conversion(tags) +
                              " -f rawvideo -pix_fmt rgb24 pipe:1")
                                 .c_str(),
                             "r"));
    const int width = shown_frame::width(scale), height = shown_frame::height(scale);
    const int left = (tags.width - width) / 4 * 2, top = (tags.height - height) / 4 * 2;
    std::vector<uint8_t> picture(size_t(tags.width) * tags.height * 3);
    bool video_ended = false;
    run_headless_into(registered->init_steps, registered->frame_steps, artwork, [&](const pc::PresentedFrame& frame) {
        if ((frame.number - 1) % step == 0) {
            if (std::fread(picture.data(), 1, picture.size(), decoded.get()) != picture.size()) {
                video_ended = true;
                return false;
            }
            const auto palette = palette_from_dac(frame.palette.data());
            const std::vector<uint8_t> indices = shown_frame::scaled_indices(frame.pixels.data(), scale);
            int frame_max = 0;
            for (int y = 0; y < height; ++y) {
                const uint8_t* row = picture.data() + (size_t(top + y) * tags.width + left) * 3;
                for (int x = 0; x < width; ++x) {
                    const auto& colour = palette[indices[size_t(y) * width + x]];
                    int pixel_max = 0;
                    for (int c = 0; c < 3; ++c)
                        pixel_max = std::max(pixel_max, std::abs(int(row[3 * x + c]) - colour[c]));
                    fidelity.far_pixels += pixel_max > 16;
                    frame_max = std::max(frame_max, pixel_max);
                }
            }
            for (int y = 0; y < tags.height; ++y) {
                for (int x = 0; x < tags.width; ++x) {
                    // Beside the picture, compression rings: the border is
                    // looked at a macroblock away.
                    if (y >= top - 16 && y < top + height + 16 && x >= left - 16 && x < left + width + 16) continue;
                    const uint8_t* pixel = picture.data() + (size_t(y) * tags.width + x) * 3;
                    fidelity.border_max = std::max({fidelity.border_max, int(pixel[0]), int(pixel[1]), int(pixel[2])});
                }
            }
            fidelity.pixels += uint64_t(width) * height;
            fidelity.frame_max_error.push_back(frame_max);
            fidelity.max_error = std::max(fidelity.max_error, frame_max);
            ++fidelity.frames;
        }
        return frame.number < frames;
    });
    if (video_ended) fidelity.error = "the video ends after " + std::to_string(fidelity.frames) + " frames";
    else if (std::fgetc(decoded.get()) != EOF) fidelity.error = "the video holds more frames than the run";
    return fidelity;
}
