#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pending_file.h"

namespace {

// libpng's own handlers print to standard error; the caller reports the
// failure in its own words instead.
void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// libpng reports an error by longjmp back to the setjmp below. Only this
// function's frame lies between the two, and it holds no C++ object, so no
// destructor is skipped; everything it needs was made by the caller. On a
// failure, `failed_errno` holds errno as the failing call left it.
bool encode(std::FILE* file, const PngRows& picture, const png_color* palette, int palette_size, int& failed_errno) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        failed_errno = errno;
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    if (picture.compression_level) png_set_compression_level(png, *picture.compression_level);
    const bool indexed = picture.colour == PngRows::Colour::indexed;
    png_set_IHDR(png, info, picture.width, picture.height, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(png, info, palette, palette_size);
    png_write_info(png, info);
    const size_t row_bytes = static_cast<size_t>(picture.width) * (indexed ? 1 : 3);
    for (uint32_t y = 0; y < picture.height; ++y) png_write_row(png, picture.pixels + y * row_bytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::string> write_png(const std::filesystem::path& path, const PngRows& picture) {
    if (picture.palette.size() > 256) return "a PNG palette holds at most 256 colours";
    std::vector<png_color> palette;
    for (const auto& entry : picture.palette) palette.push_back(png_color{entry[0], entry[1], entry[2]});

    // libpng checks each write and stops at the first that fails; the
    // picture takes its name only once complete.
    std::string error;
    whole_file::PendingFile file(path, error);
    if (!file.open()) return error;
    int failed_errno = 0;
    if (!encode(file.stream(), picture, palette.data(), static_cast<int>(palette.size()), failed_errno)) {
        file.discard();
        return "cannot write " + path.string() + (failed_errno ? std::string(": ") + std::strerror(failed_errno) : "");
    }
    return file.commit();
}
