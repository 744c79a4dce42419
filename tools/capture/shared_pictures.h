// The capture's pictures for sharing: the animated GIF, the MP4s and the PNG
// of one frame, all scaled and shown at 4:3 as in the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture_options.h"
#include "gif_writer.h"
#include "mp4_pipe.h"
#include "video_encoding.h"
#include "virtual_pc.h"

// A video's picture: the frame scaled by `scale`, at (`left`, `top`) in a
// frame of its own size, black around it.
struct VideoPicture {
    int scale = 2;
    int left = 0;
    int top = 0;
    VideoEncoding encoding;
};

// The pictures of --mp4 and of --share.
VideoPicture mp4_picture(const CaptureOptions& options);
VideoPicture share_picture(const std::string& program);

class SharedPictures {
public:
    explicit SharedPictures(const CaptureOptions& options) : options_(options) {}

    // Each of these gives an error message, or nothing. Each picture is
    // written unnamed and takes its name at close().
    std::optional<std::string> open();
    // The timed pictures take each retrace of the screen (screen_pace.h),
    // numbered from 1; the PNG of --png-frame takes the program's frames.
    std::optional<std::string> add(const pc::PresentedFrame& retrace);
    std::optional<std::string> add_still(const pc::PresentedFrame& frame);
    std::optional<std::string> close();
    // Gives every picture up: none is left under its name.
    void discard();

    // The size of the exact video once closed, for the tool to report.
    std::optional<uint64_t> exact_video_bytes() const { return exact_bytes_; }

    // The GIF keeps every second frame of the 70 a second.
    static constexpr unsigned gif_step = 2;
    static constexpr unsigned frame_rate = 70;

private:
    struct Video {
        std::optional<std::filesystem::path> path;
        VideoPicture picture;
        Mp4Pipe pipe;
    };
    std::optional<std::string> add_to_video(Video& video, const pc::PresentedFrame& frame,
                                            const std::vector<std::array<uint8_t, 3>>& palette);

    const CaptureOptions& options_;
    gif::GifWriter gif_;
    Video mp4_, share_;
    uint32_t frames_added_ = 0;
    std::optional<uint64_t> exact_bytes_;
};
