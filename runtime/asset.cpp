#include "asset.h"

#include "asset_image.h"
#include "platform.h"

const char error_message[] = "ERROR! WHILE LOADING FONT....\r";
const char self_file_name[] = "quarn.exe";
const char asset_file_name[] = "font.raw";

static_assert(sizeof(error_message) - 1 == error_message_length);

namespace {

constexpr uint8_t teletype_colour = 1;
// The block is written from its fifth byte on first and its first four
// last, so that the placeholder's WILD outlives every other byte of it.
constexpr uint16_t block_head_size = 4;
constexpr uint16_t block_tail_size = AssetImage::size - block_head_size;
constexpr uint32_t block_last_offset = AssetImage::size - 1;

// The one handle shared by the file operations; at most one file is open.
uint16_t file_handle;

// Only a complete artwork is baked into the executable: a short "font.raw"
// serves the run but would leave a truncated picture in the file for good.
bool loaded_asset_is_complete;

// The marker as a file may hold it: WILD while it asks for the artwork, or
// part-way cleared (zeros, then the rest of WILD) when the write that zeroes
// it stopped short.
enum class MarkerState : uint8_t { none, asks, clearing };

// The search window is the marker field itself, read through a volatile view
// so that the byte comparisons stay single bytes: the code must never hold
// the marker's bytes in a row.
const volatile uint8_t* window() { return reinterpret_cast<const volatile uint8_t*>(&asset_marker); }

bool window_holds_wild() {
    const volatile uint8_t* w = window();
    return w[0] == 'W' && w[1] == 'I' && w[2] == 'L' && w[3] == 'D';
}

MarkerState window_marker_state() {
    if (window_holds_wild()) return MarkerState::asks;
    const volatile uint8_t* w = window();
    if (w[0] != 0) return MarkerState::none;
    if (w[1] == 'I') return w[2] == 'L' && w[3] == 'D' ? MarkerState::clearing : MarkerState::none;
    if (w[1] != 0) return MarkerState::none;
    if (w[2] == 'L') return w[3] == 'D' ? MarkerState::clearing : MarkerState::none;
    if (w[2] != 0) return MarkerState::none;
    return w[3] == 'D' ? MarkerState::clearing : MarkerState::none;
}

bool window_holds_artwork_at(uint16_t offset) {
    const volatile uint8_t* w = window();
    const AssetBytes artwork = AssetImage::bytes();
    for (uint16_t i = 0; i < 4; ++i) {
        if (w[i] != artwork[offset + i]) return false;
    }
    return true;
}

bool seek_to(uint16_t handle, uint32_t offset) {
    return !dos_seek(handle, dos_origin::start, static_cast<int32_t>(offset)).failed;
}

// Reads the next four bytes of the file into the window.
bool read_window(uint16_t handle) {
    const DosResult read = dos_read(handle, &asset_marker, 4);
    return !read.failed && read.count == 4;
}

// Searches from the start of the open file, one byte at a time, for the
// first marker in any state. On success the file stands at the match. Every
// seek is checked: the offset is counted here, and a window that did not
// move would put the writes in the wrong place.
bool find_marker_state(uint16_t handle, uint32_t& found_at, MarkerState& state) {
    if (!seek_to(handle, 0)) return false;
    for (uint32_t position = 0;; ++position) {
        if (!read_window(handle)) return false;
        if (dos_seek(handle, dos_origin::current, -4).failed) return false;
        state = window_marker_state();
        if (state != MarkerState::none) {
            found_at = position;
            return true;
        }
        if (dos_seek(handle, dos_origin::current, 1).failed) return false;
    }
}

// True when the file reaches at least to its byte `last`.
bool file_reaches(uint16_t handle, uint32_t last) {
    uint8_t probe;
    if (!seek_to(handle, last)) return false;
    const DosResult read = dos_read(handle, &probe, 1);
    return !read.failed && read.count == 1;
}

// True when the file, from `block_at + block_head_size`, holds the rest of
// the artwork in the asset block.
bool file_holds_artwork_tail(uint16_t handle, uint32_t block_at) {
    if (!seek_to(handle, block_at + block_head_size)) return false;
    for (uint16_t offset = block_head_size; offset < AssetImage::size; offset = static_cast<uint16_t>(offset + 4)) {
        if (!read_window(handle) || !window_holds_artwork_at(offset)) return false;
    }
    return true;
}

bool write_block_part(uint16_t handle, uint32_t block_at, uint16_t offset, uint16_t count) {
    if (!seek_to(handle, block_at + offset)) return false;
    const DosResult written = dos_write_asset_block(handle, offset, count);
    return !written.failed && written.count == count;
}

// The marker is zeroed last: until then the file asks for "font.raw" again
// rather than claiming artwork it lacks. A write of fewer than four bytes
// has failed.
bool clear_marker(uint16_t handle, uint32_t marker_at) {
    if (!seek_to(handle, marker_at)) return false;
    asset_marker = 0;
    const DosResult written = dos_write(handle, &asset_marker, 4);
    return !written.failed && written.count == 4;
}

// Only the program's own layout is written: the first marker in the file
// must lie where the program's own file has its marker, and the block is
// taken only where the program's own file has its block; anywhere else
// nothing is written. There the block may hold the placeholder (a fresh
// file, or one whose block write was cut short before its first four
// bytes), or the artwork from its fifth byte on (an embedding cut short
// after the block): either is finished.
bool write_artwork(uint16_t handle) {
    uint32_t marker_at = 0;
    MarkerState marker = MarkerState::none;
    if (!find_marker_state(handle, marker_at, marker)) return false;
    if (marker_at != asset_marker_file_offset()) return false;
    const uint32_t block_at = asset_block_file_offset();
    const uint32_t block_last = block_at + block_last_offset;
    if (block_last < block_at) return false;
    // Writing the block must not make the file longer.
    if (!file_reaches(handle, block_last)) return false;

    if (!seek_to(handle, block_at) || !read_window(handle)) return false;
    const bool head_is_placeholder = window_holds_wild();
    const bool head_is_artwork = window_holds_artwork_at(0);

    if (marker == MarkerState::asks && head_is_placeholder) {
        if (!write_block_part(handle, block_at, block_head_size, block_tail_size)) return false;
    } else {
        // A marker cleared in part was cleared after the whole block was
        // written: only the artwork itself is finished then.
        if (marker == MarkerState::clearing && !head_is_artwork) return false;
        if (!file_holds_artwork_tail(handle, block_at)) return false;
    }
    if (!head_is_artwork && !write_block_part(handle, block_at, 0, block_head_size)) return false;
    return clear_marker(handle, marker_at);
}

}  // namespace

bool asset_is_embedded() { return asset_marker == 0; }

bool load_asset_file() {
    if (dos_open(asset_file_name, dos_access::read_only, file_handle).failed) return false;
    const DosResult read = dos_read_asset_block(file_handle, AssetImage::size);
    if (read.failed) return false;
    loaded_asset_is_complete = read.count == AssetImage::size;
    dos_close(file_handle);
    return true;
}

bool embed_asset() {
#if defined(INTRO_TEST_FAULT_NEVER_EMBEDS)
    // A deliberate fault, compiled only into a test build, for the test that
    // shows the first-run fuzz oracle failing on a program that never embeds.
    return false;
#endif
    if (!loaded_asset_is_complete) return false;
    if (dos_open(self_file_name, dos_access::read_write, file_handle).failed) return false;
    const bool written = write_artwork(file_handle);
    const bool closed = !dos_close(file_handle).failed;
    return written && closed;
}

bool find_marker(uint16_t handle) {
    uint32_t found_at = 0;
    MarkerState state = MarkerState::none;
    return find_marker_state(handle, found_at, state);
}

// The message goes to the page on view: text written to any other page
// would never be seen.
void print_message(const char* text) {
    const uint8_t page = bios_get_active_page();
    for (uint16_t i = 0; i < error_message_length; ++i) {
        bios_teletype(static_cast<uint8_t>(text[i]), page, teletype_colour);
    }
}
