#include "shared_pictures.h"

#include "indexed_png.h"
#include "shown_frame.h"

std::optional<std::string> SharedPictures::open() {
    const int width = shown_frame::width(options_.scale);
    const int height = shown_frame::height(options_.scale);
    if (options_.gif) {
        if (auto error = gif_.open(*options_.gif, static_cast<uint16_t>(width), static_cast<uint16_t>(height)))
            return error;
    }
    if (options_.mp4) {
        if (auto error = mp4_.open(*options_.mp4, width, height, frame_rate)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> SharedPictures::add_still(const pc::PresentedFrame& frame) {
    if (!options_.png_frame || options_.png_frame->frame != frame.number) return std::nullopt;
    const IndexedPicture picture{static_cast<uint32_t>(shown_frame::width(options_.scale)),
                                 static_cast<uint32_t>(shown_frame::height(options_.scale)),
                                 shown_frame::scaled_indices(frame.pixels.data(), options_.scale),
                                 palette_from_dac(frame.palette.data())};
    return write_indexed_png(options_.png_frame->file, picture);
}

std::optional<std::string> SharedPictures::add(const pc::PresentedFrame& frame) {
    ++frames_added_;
    const bool to_gif = options_.gif && (frame.number - 1) % gif_step == 0;
    if (!to_gif && !options_.mp4) return std::nullopt;
    const std::vector<uint8_t> indices = shown_frame::scaled_indices(frame.pixels.data(), options_.scale);
    const auto palette = palette_from_dac(frame.palette.data());
    if (to_gif) {
        const uint16_t delay = gif::delay_of((frame.number - 1) / gif_step, gif_step, frame_rate);
        if (auto error = gif_.add_frame(indices, palette, delay)) return error;
    }
    if (options_.mp4) {
        std::vector<uint8_t> rgb(indices.size() * 3);
        for (size_t i = 0; i < indices.size(); ++i) {
            const auto& colour = palette[indices[i]];
            rgb[3 * i] = colour[0];
            rgb[3 * i + 1] = colour[1];
            rgb[3 * i + 2] = colour[2];
        }
        if (!mp4_.write(rgb)) return std::string("ffmpeg stopped taking frames for ") + options_.mp4->string();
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
    if (options_.mp4) {
        if (auto mp4_error = mp4_.close(); mp4_error && !error) error = mp4_error;
    }
    if (error) discard();
    return error;
}

void SharedPictures::discard() {
    gif_.discard();
    mp4_.discard();
}
