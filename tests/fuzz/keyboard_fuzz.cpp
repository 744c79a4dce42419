// Scan-code byte streams through the keyboard service: fed directly, byte by
// byte, and delivered through vector 9 inside a run on the virtual PC. After
// every byte the keyboard state must be what the byte's rule makes of the
// state before it, and must stay inside its invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "clear_key_state.h"
#include "keyboard.h"
#include "virtual_pc.h"

namespace {

constexpr uint16_t tracked_mask_bits = 0x1FFF;
constexpr uint8_t break_bit = 0x80;
// A run presents a frame for every byte: the stream inside a run is kept
// short so that each input stays quick.
constexpr size_t longest_stream_in_a_run = 256;

struct KeyModel {
    uint16_t held = 0;
    uint16_t events = 0;
    uint8_t pressed = 0;
    uint8_t repeats = 0;
    uint8_t released = 0;

    void take(uint8_t code) {
        if ((code & break_bit) == 0) {
            repeats = code == pressed ? static_cast<uint8_t>(repeats + 1) : 1;
            pressed = code;
            held = static_cast<uint16_t>(held | key_mask_for(code));
            events = static_cast<uint16_t>(events | key_mask_for(code) | key_event::press);
        } else {
            released = static_cast<uint8_t>(code & ~break_bit);
            held = static_cast<uint16_t>(held & ~key_mask_for(released));
            events = static_cast<uint16_t>(events | key_event::release);
        }
    }
};

[[noreturn]] void fail(const char* what, size_t byte_index) {
    std::fprintf(stderr, "keyboard_fuzz: %s after byte %zu\n", what, byte_index);
    std::abort();
}

void check_state_matches(const KeyModel& model, size_t byte_index) {
    if (key_state.held_mask != model.held) fail("held mask differs from the model", byte_index);
    if (key_state.event_mask != model.events) fail("event mask differs from the model", byte_index);
    if (key_state.last_pressed != model.pressed) fail("last pressed differs from the model", byte_index);
    if (key_state.repeat_count != model.repeats) fail("repeat count differs from the model", byte_index);
    if (key_state.last_released != model.released) fail("last released differs from the model", byte_index);
    // What holds whatever the bytes were.
    if ((key_state.held_mask & ~tracked_mask_bits) != 0) fail("a held bit outside the tracked keys", byte_index);
    if ((key_state.held_mask & ~key_state.event_mask) != 0) fail("a held key without its press event", byte_index);
    if ((key_state.last_pressed & break_bit) != 0) fail("a break code as the last pressed", byte_index);
    if ((key_state.last_released & break_bit) != 0) fail("a break bit in the last released", byte_index);
}

void feed_directly(const uint8_t* data, size_t size) {
    clear_key_state();
    KeyModel model;
    for (size_t i = 0; i < size; ++i) {
        process_scan_code(data[i]);
        model.take(data[i]);
        check_state_matches(model, i);
    }
}

// The stream inside a run: byte k reaches the handler while frame k + 1
// waits for the retrace, and the steps of frame k + 2 check the state it
// left. The first Esc ends the run at the end of its frame.
struct RunCheck {
    std::vector<uint8_t> stream;
    KeyModel model;
};
RunCheck run_check;

// What the main flow sees in every frame while the handler is installed.
void check_machine_in_frame(size_t byte_index) {
    if (!vpc::bios_key_buffer().empty()) fail("a byte reached the BIOS while the handler was installed", byte_index);
    if (!vpc::interrupts_enabled()) fail("interrupts left disabled after the handler", byte_index);
}

std::vector<uint8_t> embedded_asset_storage() {
    std::vector<uint8_t> storage = vpc::asset_storage();
    std::fill_n(storage.begin(), 4, 0);  // the marker says embedded: no file is opened
    return storage;
}

void feed_through_vector_nine(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> storage = embedded_asset_storage();
    run_check = RunCheck{};
    clear_key_state();  // install leaves the repeat count as it was
    run_check.stream.assign(data, data + std::min(size, longest_stream_in_a_run));

    vpc::RunOptions options;
    options.asset_storage = storage;
    for (size_t k = 0; k < run_check.stream.size(); ++k) {
        options.keys.push_back({static_cast<uint32_t>(k + 1), run_check.stream[k]});
    }
    static size_t frames_begun;
    frames_begun = 0;
    const auto frame_steps = [] {
        ++frames_begun;
        if (frames_begun < 2) return;
        const size_t byte_index = frames_begun - 2;
        if (byte_index < run_check.stream.size()) {
            run_check.model.take(run_check.stream[byte_index]);
            check_state_matches(run_check.model, byte_index);
        }
        check_machine_in_frame(byte_index);
    };
    const uint32_t frames = static_cast<uint32_t>(run_check.stream.size() + 1);
    options.sink = [frames](const pc::PresentedFrame& frame) { return frame.number < frames; };
    const vpc::RunResult result = vpc::run_steps([] {}, frame_steps, options);

    size_t escape_at = run_check.stream.size();
    for (size_t k = 0; k < run_check.stream.size(); ++k) {
        if (run_check.stream[k] == scan_code_escape) {
            escape_at = k;
            break;
        }
    }
    const bool ended_by_escape = escape_at < run_check.stream.size();
    if (ended_by_escape != result.return_code.has_value())
        fail("the run did not end exactly at its first Esc", escape_at);
    if (ended_by_escape) {
        if (result.frames_presented != escape_at + 1) fail("the run did not end after the frame of its Esc", escape_at);
        const FarAddress restored = vpc::interrupt_vector(9);
        if (restored.segment != 0xF000 || restored.offset != 0xE987) fail("vector 9 not restored", escape_at);
        if (vpc::video_mode() != 0x03) fail("video mode not restored", escape_at);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    feed_directly(data, size);
    feed_through_vector_nine(data, size);
    return 0;
}
