// An animated GIF written frame by frame: 256-colour frames of one size,
// looping for ever. Only what changed since the previous frame is stored,
// and a frame equal to the one before only lengthens that frame's time.
// Every write is checked as it happens; the file is written under a
// temporary name and takes its own name only when closed complete.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pending_file.h"

namespace gif {

using Colour = std::array<uint8_t, 3>;  // 8-bit red, green, blue
using Palette = std::vector<Colour>;    // 256 entries

class GifWriter {
public:
    GifWriter() = default;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter();

    // Gives an error message, or nothing on success.
    std::optional<std::string> open(const std::filesystem::path& path, uint16_t width, uint16_t height);
    // `indices` holds width * height palette indices; `delay` is in 1/100 s.
    // Gives an error message when a write failed, or nothing; after a failure
    // the GIF is given up.
    std::optional<std::string> add_frame(const std::vector<uint8_t>& indices, const Palette& palette, uint16_t delay);
    // Writes what is pending and the trailer, and gives the file its name;
    // gives an error message, or nothing. Without a single frame the file
    // is left empty.
    std::optional<std::string> close();
    // Gives the GIF up: nothing is left under its name.
    void discard();

private:
    struct Frame {
        uint16_t left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> indices;        // of the rectangle only
        std::optional<Palette> own_palette;  // when it differs from the global one
        uint16_t delay = 0;
    };
    void write_header(const Palette& palette);
    void write_frame(const Frame& frame);
    void put(const void* bytes, size_t count);
    void put16(uint16_t value);
    std::optional<std::string> failure();

    std::unique_ptr<whole_file::PendingFile> file_;
    bool write_failed_ = false;
    std::filesystem::path path_;
    uint16_t width_ = 0, height_ = 0;
    bool header_written_ = false;
    Palette global_palette_;
    Palette previous_palette_;
    std::vector<uint8_t> previous_indices_;
    std::optional<Frame> pending_;  // held back in case the next frame repeats it
};

// The delays, in 1/100 s, of the frames of a GIF that keeps every `step`-th
// frame of an animation at `rate` frames a second: each frame ends at the
// whole 1/100 s nearest its true end, so the GIF keeps time on average.
std::vector<uint16_t> delays_for(size_t kept_frames, unsigned step, unsigned rate);
// The delay of kept frame `kept_frame` (from 0) of such a GIF, for a GIF of
// any length.
uint16_t delay_of(uint64_t kept_frame, unsigned step, unsigned rate);

}  // namespace gif
