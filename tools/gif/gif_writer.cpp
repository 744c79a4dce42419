/*
 * Encodes indexed pictures as an animated GIF, staying one frame behind its caller. add_frame()
 * cuts a picture to the area that changed and holds it until a different picture or close() comes,
 * because a repeat still adds to its delay. The header waits for the first frame, whose palette
 * becomes the global one. All output passes through put(), which remembers a failed write;
 * failure() later turns that into a message and drops the file. open() must come first, and only
 * close() commits the result.
 */
#include "gif_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lzw.h"

namespace gif {
namespace {

constexpr uint8_t table_of_256 = 0x07;  // a colour table of 2^(7+1) entries
constexpr uint8_t has_table = 0x80;
constexpr uint8_t disposal_keep = 1 << 2;  // the next frame draws over this one

struct Rectangle {
    uint16_t left, top, width, height;
};

// The smallest rectangle holding every pixel that differs; empty when none does.
std::optional<Rectangle> changed_area(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                      uint16_t width, uint16_t height) {
    // The limits start inside out, so the first differing row sets them all; `bottom` still at -1
    // means no row differed.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = &before[size_t(y) * width];
        const uint8_t* b = &after[size_t(y) * width];
        // Skipping equal rows also guarantees that the two scans below meet a difference before
        // they leave the row.
        if (std::memcmp(a, b, width) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        int x = 0;
        while (a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    if (bottom < 0) return std::nullopt;
    // Both edges are inclusive, hence the added 1: columns 3 to 5 give a width of 3.
    return Rectangle{uint16_t(left), uint16_t(top), uint16_t(right - left + 1), uint16_t(bottom - top + 1)};
}

}  // namespace

GifWriter::~GifWriter() = default;  // an unclosed GIF is removed with its pending file

std::optional<std::string> GifWriter::open(const std::filesystem::path& path, uint16_t width, uint16_t height) {
    std::string error;
    file_ = std::make_unique<whole_file::PendingFile>(path, error);
    if (!file_->open()) {
        file_.reset();
        return error;
    }
    write_failed_ = false;
    path_ = path;
    width_ = width;
    height_ = height;
    return std::nullopt;
}

void GifWriter::put(const void* bytes, size_t count) {
    // After one failed write the rest are skipped, so callers can put a whole frame and ask
    // failure() once.
    if (write_failed_) return;
    if (std::fwrite(bytes, 1, count, file_->stream()) != count) write_failed_ = true;
}

// Each frame's bytes are pushed to the file before the next frame is made,
// so that a failed write shows within a frame, not at the end.
std::optional<std::string> GifWriter::failure() {
    if (!write_failed_ && std::fflush(file_->stream()) == 0) return std::nullopt;
    const std::string message = "cannot write " + path_.string() + ": " + std::strerror(errno);
    discard();
    return message;
}

void GifWriter::discard() {
    // Does nothing when no file is open. The empty `file_` is also what makes add_frame() and
    // close() refuse afterwards.
    if (file_) file_->discard();
    file_.reset();
}

void GifWriter::put16(uint16_t value) {
    // GIF stores the low byte first: 320 goes out as 40h, 01h.
    const uint8_t bytes[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
    put(bytes, 2);
}

void GifWriter::write_header(const Palette& palette) {
    put("GIF89a", 6);
    put16(width_);
    put16(height_);
    const uint8_t screen[3] = {uint8_t(has_table | 0x70 | table_of_256), 0, 0};  // 8 bits of colour resolution
    put(screen, 3);
    for (const Colour& colour : palette) put(colour.data(), 3);
    // Loop for ever.
    const uint8_t looping[19] = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S', 'C', 'A', 'P',
                                 'E',  '2',  '.',  '0', 0x03, 0x01, 0,   0,   0};
    put(looping, sizeof looping);
    global_palette_ = palette;
    header_written_ = true;
}

void GifWriter::write_frame(const Frame& frame) {
    const uint8_t control[4] = {0x21, 0xF9, 0x04, disposal_keep};
    put(control, 4);
    put16(frame.delay);
    // The transparent index, unused because the flags leave transparency off, then the end of the
    // block.
    const uint8_t control_end[2] = {0, 0};
    put(control_end, 2);

    const uint8_t separator = 0x2C;
    put(&separator, 1);
    put16(frame.left);
    put16(frame.top);
    put16(frame.width);
    put16(frame.height);
    const uint8_t layout = frame.own_palette ? uint8_t(has_table | table_of_256) : 0;
    put(&layout, 1);
    if (frame.own_palette) {
        for (const Colour& colour : *frame.own_palette) put(colour.data(), 3);
    }
    const uint8_t code_size = minimum_code_size;
    put(&code_size, 1);
    const std::vector<uint8_t> codes = lzw_compress(frame.indices.data(), frame.indices.size());
    // Image data goes in blocks of at most 255 bytes, each after its length: 600 bytes become 255,
    // 255 and 90. The zero length below ends them.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const uint8_t length = uint8_t(std::min<size_t>(255, codes.size() - at));
        put(&length, 1);
        put(codes.data() + at, length);
    }
    const uint8_t block_end = 0;
    put(&block_end, 1);
}

std::optional<std::string> GifWriter::add_frame(const std::vector<uint8_t>& indices, const Palette& given_palette,
                                                uint16_t delay) {
    if (!file_) return "no GIF is open";
    Palette palette = given_palette;
    // Shorter palettes are filled up with black, before the comparisons below, so that padding
    // never counts as a change.
    palette.resize(256);  // colour tables here always have 256 entries
    if (!header_written_) write_header(palette);
    Rectangle area{0, 0, width_, height_};
    // Against the previous frame only the changed rectangle is stored; a new
    // palette changes every colour, so then the whole frame is.
    if (pending_ && palette == previous_palette_) {
        const auto changed = changed_area(previous_indices_, indices, width_, height_);
        if (!changed) {
            pending_->delay = static_cast<uint16_t>(pending_->delay + delay);
            return failure();
        }
        area = *changed;
    }
    // The new picture differs, so the held frame's delay is now final and it can be written.
    if (pending_) write_frame(*pending_);
    Frame frame{area.left, area.top, area.width, area.height, {}, {}, delay};
    // Compared with the global palette, not the previous one: a return to the first frame's
    // colours needs no table of its own.
    if (palette != global_palette_) frame.own_palette = palette;
    frame.indices.reserve(size_t(area.width) * area.height);
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto row = indices.begin() + y * width_ + area.left;
        frame.indices.insert(frame.indices.end(), row, row + area.width);
    }
    // The whole picture is kept, not the cut-out, since the next comparison covers the full size.
    previous_indices_ = indices;
    previous_palette_ = palette;
    pending_ = std::move(frame);
    return failure();
}

std::optional<std::string> GifWriter::close() {
    if (!file_) return "no GIF is open";
    if (pending_) write_frame(*pending_);
    pending_.reset();
    const uint8_t trailer = 0x3B;
    if (header_written_) put(&trailer, 1);  // a GIF without frames stays an empty file
    // Flushes first, so that commit() is reached only when every write succeeded.
    if (auto error = failure()) return error;
    auto error = file_->commit();
    file_.reset();
    return error;
}

uint16_t delay_of(uint64_t kept_frame, unsigned step, unsigned rate) {
    // Subtracting rounded end times keeps rounding errors from adding up. At rate 70 and step 1
    // the ends are 0, 1, 3, 4, so the delays run 1, 2, 1, and seven frames take exactly 10. `rate`
    // must not be zero.
    auto end_of = [&](uint64_t frame) { return (frame * step * 200 + rate) / (2 * rate); };  // rounded 1/100 s
    return static_cast<uint16_t>(end_of(kept_frame + 1) - end_of(kept_frame));
}

std::vector<uint16_t> delays_for(size_t kept_frames, unsigned step, unsigned rate) {
    std::vector<uint16_t> delays;
    for (size_t i = 0; i < kept_frames; ++i) delays.push_back(delay_of(i, step, rate));
    return delays;
}

}  // namespace gif
