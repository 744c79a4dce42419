#include "asset.h"

#include "asset_image.h"
#include "platform.h"

const char error_message[] = "ERROR! WHILE LOADING FONT....\r";
const char self_file_name[] = "quarn.exe";
const char asset_file_name[] = "font.raw";

static_assert(sizeof(error_message) - 1 == error_message_length);

namespace {

constexpr uint8_t teletype_colour = 1;

// The one handle shared by the file operations; at most one file is open.
uint16_t file_handle;

// Only a complete artwork is baked into the executable: a short "font.raw"
// serves the run but would leave a truncated picture in the file for good.
bool loaded_asset_is_complete;

// The search window is the marker field itself, read through a volatile view
// so that the four byte comparisons stay four: the code must never hold the
// marker's bytes in a row.
bool window_holds_marker_bytes() {
    const volatile uint8_t* window = reinterpret_cast<const volatile uint8_t*>(&asset_marker);
    return window[0] == 'W' && window[1] == 'I' && window[2] == 'L' && window[3] == 'D';
}

// Searches from byte `start` of the open file, one byte at a time. On
// success the file stands at the match and `found_at` is its offset. Every
// seek is checked: the offset is counted here, and a window that did not
// move would put the writes in the wrong place.
bool find_marker_from(uint16_t handle, uint32_t start, uint32_t& found_at) {
    if (dos_seek(handle, dos_origin::start, static_cast<int32_t>(start)).failed) return true;
    uint32_t position = start;
    for (;;) {
        const DosResult read = dos_read(handle, &asset_marker, 4);
        if (read.failed || read.count < 4) return true;
        if (dos_seek(handle, dos_origin::current, -4).failed) return true;
        if (window_holds_marker_bytes()) {
            found_at = position;
            return false;
        }
        if (dos_seek(handle, dos_origin::current, 1).failed) return true;
        ++position;
    }
}

// True unless the file reaches at least to its byte `last`.
bool file_is_shorter_than(uint16_t handle, uint32_t last) {
    uint8_t probe;
    if (dos_seek(handle, dos_origin::start, static_cast<int32_t>(last)).failed) return true;
    const DosResult read = dos_read(handle, &probe, 1);
    return read.failed || read.count != 1;
}

bool write_marker_and_block(uint16_t handle) {
    uint32_t marker_at = 0;
    uint32_t placeholder_at = 0;
    if (find_marker_from(handle, 0, marker_at)) return true;
    if (find_marker_from(handle, marker_at + 4, placeholder_at)) return true;
    // Writing the block must not make the file longer.
    if (file_is_shorter_than(handle, placeholder_at + AssetImage::size - 1)) return true;

    // Artwork first, marker last: a failure in between leaves the file in
    // the placeholder state rather than claiming artwork it lacks.
    if (dos_seek(handle, dos_origin::start, static_cast<int32_t>(placeholder_at)).failed) return true;
    const DosResult block = dos_write_asset_block(handle, AssetImage::size);
    if (block.failed || block.count != AssetImage::size) return true;
    if (dos_seek(handle, dos_origin::start, static_cast<int32_t>(marker_at)).failed) return true;
    asset_marker = 0;
    const DosResult marker = dos_write(handle, &asset_marker, 4);
    return marker.failed || marker.count != 4;
}

}  // namespace

bool asset_is_embedded() { return asset_marker == 0; }

bool load_asset_file() {
    if (dos_open(asset_file_name, dos_access::read_only, file_handle).failed) return true;
    const DosResult read = dos_read_asset_block(file_handle, AssetImage::size);
    if (read.failed) return true;
    loaded_asset_is_complete = read.count == AssetImage::size;
    dos_close(file_handle);
    return false;
}

bool embed_asset() {
    if (!loaded_asset_is_complete) return true;
    if (dos_open(self_file_name, dos_access::read_write, file_handle).failed) return true;
    const bool failed = write_marker_and_block(file_handle);
    const bool close_failed = dos_close(file_handle).failed;
    return failed || close_failed;
}

bool find_marker(uint16_t handle) {
    uint32_t found_at = 0;
    return find_marker_from(handle, 0, found_at);
}

// The message goes to the page on view: text written to any other page
// would never be seen.
void print_message(const char* text) {
    const uint8_t page = bios_get_active_page();
    for (uint16_t i = 0; i < error_message_length; ++i) {
        bios_teletype(static_cast<uint8_t>(text[i]), page, teletype_colour);
    }
}
