// PNG files: indexed pictures come back as written; a file that cannot be
// written or read is reported, and libpng's error path leaves nothing behind
// (the sanitizer build finds what a skipped destructor would leak).
#include <gtest/gtest.h>

#include <fstream>

#include "indexed_png.h"
#include "png_writer.h"
#include "scratch_folder.h"

namespace {

// Noise that no compression shrinks: more bytes than a stdio buffer holds.
IndexedPicture sample_picture() {
    IndexedPicture picture;
    picture.width = 320;
    picture.height = 200;
    uint32_t state = 1;
    for (uint32_t i = 0; i < picture.width * picture.height; ++i) {
        state = state * 1103515245u + 12345u;
        picture.pixels.push_back(static_cast<uint8_t>(state >> 24));
    }
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<uint8_t>(i);
        picture.palette.push_back({level, static_cast<uint8_t>(255 - level), static_cast<uint8_t>(level / 2)});
    }
    return picture;
}

TEST(IndexedPng, ComesBackAsWritten) {
    ScratchFolder folder;
    const IndexedPicture written = sample_picture();
    ASSERT_EQ(write_indexed_png(folder.path() / "a.png", written), std::nullopt);
    const auto read = read_indexed_png(folder.path() / "a.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, written.width);
    EXPECT_EQ(read->height, written.height);
    EXPECT_EQ(read->pixels, written.pixels);
    EXPECT_EQ(read->palette, written.palette);
}

TEST(IndexedPng, WriteFailuresAreReported) {
    ScratchFolder folder;
    IndexedPicture picture = sample_picture();
    EXPECT_NE(write_indexed_png(folder.path() / "no" / "such" / "folder.png", picture), std::nullopt);
    // Every write to /dev/full fails: libpng's error path, with the reason.
    const auto full = write_indexed_png("/dev/full", picture);
    ASSERT_NE(full, std::nullopt);
    EXPECT_EQ(*full, "cannot write /dev/full: No space left on device");
    picture.pixels.pop_back();
    EXPECT_NE(write_indexed_png(folder.path() / "short.png", picture), std::nullopt) << "pixels that do not fill it";
    IndexedPicture too_many_colours = sample_picture();
    too_many_colours.palette.resize(257);
    EXPECT_NE(write_indexed_png(folder.path() / "palette.png", too_many_colours), std::nullopt);
}

TEST(IndexedPng, DamagedOrForeignFilesAreNotPictures) {
    ScratchFolder folder;
    ASSERT_EQ(write_indexed_png(folder.path() / "whole.png", sample_picture()), std::nullopt);
    const std::vector<uint8_t> whole = folder.read("whole.png");
    folder.write("cut.png", std::vector<uint8_t>(whole.begin(), whole.end() - 30));
    std::vector<uint8_t> damaged = whole;
    damaged[damaged.size() / 2] ^= 0xFF;
    folder.write("damaged.png", damaged);
    folder.write("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    folder.write("empty.png", {});

    PngRows rgb;
    const std::vector<uint8_t> pixels(2 * 2 * 3, 0x80);
    rgb.width = 2;
    rgb.height = 2;
    rgb.colour = PngRows::Colour::rgb;
    rgb.pixels = pixels.data();
    ASSERT_EQ(write_png(folder.path() / "rgb.png", rgb), std::nullopt);

    for (const char* name : {"cut.png", "damaged.png", "text.png", "empty.png", "rgb.png", "missing.png"}) {
        EXPECT_EQ(read_indexed_png(folder.path() / name), std::nullopt) << name;
    }
}

}  // namespace
