// The capture's pictures for sharing: the animated GIF, the MP4 and the PNG
// of one frame, all scaled and shown at 4:3 as in the window.
#pragma once

#include <optional>
#include <string>

#include "capture_options.h"
#include "gif_writer.h"
#include "mp4_pipe.h"
#include "virtual_pc.h"

class SharedPictures {
public:
    explicit SharedPictures(const CaptureOptions& options) : options_(options) {}

    // Each of these gives an error message, or nothing. Each picture is
    // written under a temporary name and takes its own at close().
    std::optional<std::string> open();
    // The timed pictures take each retrace of the screen (screen_pace.h),
    // numbered from 1; the PNG of --png-frame takes the program's frames.
    std::optional<std::string> add(const pc::PresentedFrame& retrace);
    std::optional<std::string> add_still(const pc::PresentedFrame& frame);
    std::optional<std::string> close();
    // Gives every picture up: none is left under its name.
    void discard();

    // The GIF keeps every second frame of the 70 a second.
    static constexpr unsigned gif_step = 2;
    static constexpr unsigned frame_rate = 70;

private:
    const CaptureOptions& options_;
    gif::GifWriter gif_;
    Mp4Pipe mp4_;
    uint32_t frames_added_ = 0;
};
