// How close a capture's MP4 comes to the frames it was made from: decoded by
// ffmpeg with its colour tags honoured (matrix, range, chroma placement, read
// by ffprobe and named to the conversion), every frame of the video against
// the program's frame run headless here and shown at the same scale, as
// --png-frame writes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct VideoTags {
    std::string codec, profile, pixel_format, rate, average_rate, matrix, primaries, transfer, range, chroma_location;
    int width = 0, height = 0;
    uint32_t frames = 0;
    double seconds = 0;
};

// ffprobe's fields of the video's first stream; frames counted by decoding.
VideoTags probe_video(const std::filesystem::path& video);

struct Fidelity {
    uint32_t frames = 0;               // compared
    uint64_t pixels = 0;               // compared, all frames
    uint64_t far_pixels = 0;           // more than 16 levels off in some channel
    int max_error = 0;                 // the largest difference of any channel
    int border_max = 0;                // the brightest channel around the picture, 16 pixels off
    std::vector<int> frame_max_error;  // per frame
    std::string error;                 // why it could not be measured, or empty

    double far_share() const { return pixels ? double(far_pixels) / double(pixels) : 0; }
};

// `program` run with `artwork` for `frames` frames; the video holds every
// `step`-th of them (1 at 70 a second, 2 at 35), each scaled by `scale` and
// centred (at even offsets) in the video's frame.
Fidelity measure_fidelity(const std::string& program, const std::vector<uint8_t>& artwork,
                          const std::filesystem::path& video, int scale, unsigned step, uint32_t frames);
