/*
 * Turns the screen's retraces into a GIF and up to two MP4s, and one program frame into a PNG.
 * open() must come first, as it fills in the path and picture of both videos; add() then scales
 * each retrace and passes it to the outputs whose rate it falls on, and close() completes them.
 * The options are held by reference, so they must outlive the object. frames_added_ tells close()
 * whether there is anything to keep.
 */
#include "shared_pictures.h"

#include "indexed_png.h"
#include "share_preset.h"
#include "shown_frame.h"

VideoPicture mp4_picture(const CaptureOptions& options) {
    VideoPicture picture;
    picture.scale = options.scale;
    VideoEncoding& encoding = picture.encoding;
    encoding.width = options.frame ? options.frame->width : shown_frame::width(options.scale);
    encoding.height = options.frame ? options.frame->height : shown_frame::height(options.scale);
    // Even offsets keep each pair of columns (and rows) of the picture a
    // pair in the frame, where 4:2:0 chroma is made.
    picture.left = (encoding.width - shown_frame::width(options.scale)) / 4 * 2;
    // Dividing by 4 and then doubling halves the gap and rounds down to an even number: 638 spare
    // columns give 318, not 319. The frame must be at least as large as the scaled picture, or
    // add_to_video() would be given negative offsets.
    picture.top = (encoding.height - shown_frame::height(options.scale)) / 4 * 2;
    encoding.rate = options.mp4_rate;
    encoding.exact = options.exact;
    return picture;
}

// The scale comes from the preset, not from --scale, and the frame is exactly the picture's size,
// so left and top stay 0 and there is no border.
VideoPicture share_picture(const std::string& program) {
    const SharePreset preset = share_preset(program);
    VideoPicture picture;
    picture.scale = preset.scale;
    picture.encoding.width = shown_frame::width(preset.scale);
    picture.encoding.height = shown_frame::height(preset.scale);
    picture.encoding.rate = share_rate;
    picture.encoding.quality = preset.quality;
    return picture;
}

std::optional<std::string> SharedPictures::open() {
    const int width = shown_frame::width(options_.scale);
    const int height = shown_frame::height(options_.scale);
    if (options_.gif) {
        if (auto error = gif_.open(*options_.gif, static_cast<uint16_t>(width), static_cast<uint16_t>(height)))
            return error;
    }
    mp4_.path = options_.mp4;
    mp4_.picture = mp4_picture(options_);
    share_.path = options_.share;
    share_.picture = share_picture(options_.program);
    for (Video* video : {&mp4_, &share_}) {
        if (!video->path) continue;
        // An error leaves the outputs opened before it pending, until discard() gives them up.
        if (auto error = video->pipe.open(*video->path, video->picture.encoding)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> SharedPictures::add_to_video(Video& video, const pc::PresentedFrame& frame,
                                                        const std::vector<std::array<uint8_t, 3>>& palette) {
    // At 35 frames a second the step is 70 / 35 = 2, so retraces 1, 3, 5 are written; at 70 it is
    // 1 and all are. The rate must divide 70 for the video to keep time.
    if (!video.path || (frame.number - 1) % (frame_rate / unsigned(video.picture.encoding.rate)) != 0)
        return std::nullopt;
    const VideoPicture& picture = video.picture;
    const int frame_width = picture.encoding.width;
    // The zero fill is the black border; the loops below write only the picture's own pixels.
    std::vector<uint8_t> rgb(size_t(frame_width) * picture.encoding.height * 3, 0);
    const int width = shown_frame::width(picture.scale);
    std::vector<uint8_t> indices = shown_frame::scaled_indices(frame.pixels.data(), picture.scale);
    for (int y = 0; y < shown_frame::height(picture.scale); ++y) {
        // In a frame 1920 wide with left 318 and top 0, row 1 starts at byte (1920 + 318) * 3 =
        // 6714.
        uint8_t* row = rgb.data() + (size_t(picture.top + y) * frame_width + picture.left) * 3;
        for (int x = 0; x < width; ++x) {
            const auto& colour = palette[indices[size_t(y) * width + x]];
            row[3 * x] = colour[0];
            row[3 * x + 1] = colour[1];
            row[3 * x + 2] = colour[2];
        }
    }
    if (!video.pipe.write(rgb)) return std::string("ffmpeg stopped taking frames for ") + video.path->string();
    return std::nullopt;
}

std::optional<std::string> SharedPictures::add_still(const pc::PresentedFrame& frame) {
    // This number counts the program's frames, not retraces. The PNG is written at once and does
    // not count in frames_added_, so close() and discard() leave it alone.
    if (!options_.png_frame || options_.png_frame->frame != frame.number) return std::nullopt;
    const IndexedPicture picture{static_cast<uint32_t>(shown_frame::width(options_.scale)),
                                 static_cast<uint32_t>(shown_frame::height(options_.scale)),
                                 shown_frame::scaled_indices(frame.pixels.data(), options_.scale),
                                 palette_from_dac(frame.palette.data())};
    return write_indexed_png(options_.png_frame->file, picture);
}

std::optional<std::string> SharedPictures::add(const pc::PresentedFrame& retrace) {
    ++frames_added_;
    const bool to_gif = options_.gif && (retrace.number - 1) % gif_step == 0;
    // Skips the palette conversion when no output takes this retrace.
    if (!to_gif && !options_.mp4 && !options_.share) return std::nullopt;
    const auto palette = palette_from_dac(retrace.palette.data());
    if (to_gif) {
        const std::vector<uint8_t> indices = shown_frame::scaled_indices(retrace.pixels.data(), options_.scale);
        // Two retraces last 2/70 s, about 2.86 of the hundredths in which a GIF counts its delays,
        // so the delay is asked for by the GIF frame's index: retrace 5 is index 2.
        const uint16_t delay = gif::delay_of((retrace.number - 1) / gif_step, gif_step, frame_rate);
        if (auto error = gif_.add_frame(indices, palette, delay)) return error;
    }
    for (Video* video : {&mp4_, &share_}) {
        if (auto error = add_to_video(*video, retrace, palette)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> SharedPictures::close() {
    // A program that ended before its first frame (its artwork could not be
    // loaded) leaves no picture rather than an empty one.
    if (!frames_added_) {
        discard();
        return std::nullopt;
    }
    std::optional<std::string> error;
    if (options_.gif) error = gif_.close();
    for (Video* video : {&mp4_, &share_}) {
        if (!video->path) continue;
        uint64_t bytes = 0;
        // A failure does not keep the other video from being closed; the first error is the one
        // returned.
        if (auto video_error = video->pipe.close(&bytes); video_error && !error) error = video_error;
        if (video == &mp4_ && options_.exact) exact_bytes_ = bytes;
    }
    if (error) discard();
    return error;
}

void SharedPictures::discard() {
    gif_.discard();
    mp4_.pipe.discard();
    share_.pipe.discard();
}
