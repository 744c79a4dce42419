#include "virtual_pc.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

#include "asset.h"
#include "keyboard.h"
#include "platform/pc/machine_model.h"
#include "platform_segments.h"
#include "real_mode.h"

alignas(16) uint8_t host_frame_buffer[frame_size];  // also filled as FrameWords

namespace vpc {
namespace {

// The machine model, and what only the host's virtual PC has: DOS files on
// the host's file system, the call log, the keys of a run, the pacing and
// the frame sink.
struct Machine {
    RunOptions options;
    std::vector<Call> log;
    std::string text;
    std::vector<uint8_t> bios_keys;
    std::optional<pc::DosFiles> files;
    pc::Palette dac{};
    pc::Screen video{};
    pc::MachineModel model{video.data(), dac.data(), text_mode_03h, pc::FirstStatusRead::in_retrace};
    bool interrupt_flag = true;
    std::deque<uint8_t> pending_keys;
    size_t next_scheduled_key = 0;
    uint32_t presents = 0;
    bool paced_retrace = false;
    std::optional<std::chrono::steady_clock::time_point> last_retrace_start;
    std::jmp_buf exit_point;
    std::optional<uint8_t> return_code;
};

Machine machine;
std::optional<std::vector<uint8_t>> program_storage;  // the asset storage, saved at first boot

void log_call(Call call) {
    if (machine.options.keep_call_log) machine.log.push_back(std::move(call));
}

// Each waiting byte in turn, as long as the keyboard controller may raise
// IRQ 1. A byte that the BIOS's handler takes goes to its buffer.
void service_keyboard() {
    if (machine.options.poll_input) machine.options.poll_input();
    while (!machine.pending_keys.empty() && machine.model.keyboard.can_raise_irq1(machine.interrupt_flag)) {
        const uint8_t code = machine.pending_keys.front();
        machine.pending_keys.pop_front();
        const pc::Irq1Taken taken = machine.model.take_irq1_natively(code, machine.interrupt_flag, keyboard_interrupt);
        if (taken == pc::Irq1Taken::by_bios) machine.bios_keys.push_back(code);
    }
}

void schedule_keys_for_current_frame() {
    const uint32_t frame = machine.presents + 1;
    const auto& keys = machine.options.keys;
    while (machine.next_scheduled_key < keys.size() && keys[machine.next_scheduled_key].frame <= frame) {
        machine.pending_keys.push_back(keys[machine.next_scheduled_key].code);
        ++machine.next_scheduled_key;
    }
}

uint8_t read_input_status() {
    schedule_keys_for_current_frame();
    service_keyboard();
    if (machine.options.pacing == Pacing::instant) return machine.model.retrace.read_status();
    using clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::nanoseconds(1'000'000'000 / 70);
    const auto now = clock::now();
    if (!machine.last_retrace_start) machine.last_retrace_start = now;
    if (now - *machine.last_retrace_start >= period) {
        *machine.last_retrace_start += period * ((now - *machine.last_retrace_start) / period);
        // Far behind (a slow frame): start the next retrace from now.
        if (now - *machine.last_retrace_start > period) machine.last_retrace_start = now;
        machine.paced_retrace = true;
        return vertical_retrace_bit;
    }
    if (machine.paced_retrace) {
        machine.paced_retrace = false;  // a retrace is seen by one read only
        return vertical_retrace_bit;
    }
    std::this_thread::sleep_until(*machine.last_retrace_start + period);
    return 0;
}

void boot(const RunOptions& options) {
    if (!program_storage) program_storage = asset_storage();
    const std::vector<uint8_t>& storage = options.asset_storage ? *options.asset_storage : *program_storage;
    std::memcpy(&asset_marker, storage.data(), 4);
    std::memcpy(asset_block, storage.data() + 4, sizeof asset_block);
    std::memset(host_frame_buffer, 0, sizeof host_frame_buffer);

    machine.options = options;
    machine.log.clear();
    machine.text.clear();
    machine.bios_keys.clear();
    machine.files.emplace(options.current_directory, options.file_overrides,
                          pc::FileFaults{options.fail_file_call, options.short_file_call});
    machine.model.boot(options.initial_video_mode, pc::FirstStatusRead::in_retrace);
    machine.interrupt_flag = true;
    machine.pending_keys.clear();
    machine.next_scheduled_key = 0;
    machine.presents = 0;
    machine.paced_retrace = false;
    machine.last_retrace_start.reset();
    machine.return_code.reset();
    std::stable_sort(machine.options.keys.begin(), machine.options.keys.end(),
                     [](const pc::ScheduledScanCode& a, const pc::ScheduledScanCode& b) { return a.frame < b.frame; });
}

void shut_down() {
    machine.files->close_all();
    // The carriage return that ends a message leaves the cursor at the start
    // of its line; end that line so the terminal's prompt does not cover it.
    if (machine.options.echo_text_to_fd >= 0 && !machine.text.empty() && machine.text.back() != '\n') {
        (void)!::write(machine.options.echo_text_to_fd, "\n", 1);
    }
}

StepProcedure pending_init_steps;
StepProcedure pending_frame_steps;

[[noreturn]] void entry_with_pending_steps() { run_intro(pending_init_steps, pending_frame_steps); }

}  // namespace

RunResult run(StepProcedure entry, const RunOptions& options) {
    boot(options);
    if (setjmp(machine.exit_point) == 0) entry();
    shut_down();
    return RunResult{machine.return_code, machine.presents};
}

RunResult run_steps(StepProcedure init_steps, StepProcedure frame_steps, const RunOptions& options) {
    pending_init_steps = init_steps;
    pending_frame_steps = frame_steps;
    return run(entry_with_pending_steps, options);
}

const std::vector<Call>& call_log() { return machine.log; }
const std::string& text_screen() { return machine.text; }
const std::vector<uint8_t>& bios_key_buffer() { return machine.bios_keys; }
uint8_t video_mode() { return machine.model.vga.mode(); }
const pc::Palette& dac() { return machine.dac; }
const pc::Screen& video_memory() { return machine.video; }
uint32_t file_calls() { return machine.files ? machine.files->calls() : 0; }
FarAddress interrupt_vector(uint8_t vector) { return machine.model.vectors.get(vector); }
bool interrupts_enabled() { return machine.interrupt_flag; }
void queue_scan_code(uint8_t code) { machine.pending_keys.push_back(code); }

std::vector<uint8_t> asset_storage() {
    std::vector<uint8_t> storage(4 + sizeof asset_block);
    std::memcpy(storage.data(), &asset_marker, 4);
    std::memcpy(storage.data() + 4, asset_block, sizeof asset_block);
    return storage;
}

}  // namespace vpc

// --- platform.h on the virtual PC -----------------------------------------

using vpc::machine;
using vpc::Service;

namespace {

DosResult answer(const pc::FileOutcome& outcome) {
    return {outcome.error != 0, static_cast<uint16_t>(outcome.error != 0 ? 0 : outcome.value)};
}

// A read or write answers its count; the others answer no value.
DosResult answer_without_value(const pc::FileOutcome& outcome) { return {outcome.error != 0, 0}; }

}  // namespace

DosResult dos_open(const char* name, uint8_t access, uint16_t& handle) {
    vpc::log_call({.service = Service::dos_open, .name = name, .access = access});
    const pc::FileOutcome outcome = machine.files->open(name, access);
    if (outcome.error == 0) handle = static_cast<uint16_t>(outcome.value);
    return answer_without_value(outcome);
}

DosResult dos_read(uint16_t handle, void* buffer, uint16_t count) {
    vpc::log_call({.service = Service::dos_read, .count = count});
    return answer(machine.files->read(handle, static_cast<uint8_t*>(buffer), count));
}

DosResult dos_write(uint16_t handle, const void* buffer, uint16_t count) {
    vpc::log_call({.service = Service::dos_write, .count = count});
    return answer(machine.files->write(handle, static_cast<const uint8_t*>(buffer), count));
}

DosResult dos_read_asset_block(uint16_t handle, uint16_t count) {
    vpc::log_call({.service = Service::dos_read_asset_block, .count = count});
    return answer(machine.files->read(handle, asset_block, count));
}

DosResult dos_write_asset_block(uint16_t handle, uint16_t offset, uint16_t count) {
    vpc::log_call({.service = Service::dos_write_asset_block, .count = count, .offset = offset});
    if (offset + count > sizeof asset_block) return {true, 0};
    return answer(machine.files->write(handle, asset_block + offset, count));
}

DosResult dos_seek(uint16_t handle, uint8_t origin, int32_t distance) {
    vpc::log_call({.service = Service::dos_seek, .origin = origin, .distance = distance});
    return answer_without_value(machine.files->seek(handle, origin, distance));
}

DosResult dos_close(uint16_t handle) {
    vpc::log_call({.service = Service::dos_close});
    return answer_without_value(machine.files->close(handle));
}

FarAddress dos_get_vector(uint8_t vector) {
    vpc::log_call({.service = Service::dos_get_vector, .vector = vector});
    return machine.model.vectors.get(vector);
}

void dos_set_vector(uint8_t vector, FarAddress handler) {
    vpc::log_call({.service = Service::dos_set_vector, .vector = vector, .handler = handler});
    machine.model.vectors.set(vector, handler);
}

void dos_terminate(uint8_t return_code) {
    vpc::log_call({.service = Service::dos_terminate, .return_code = return_code});
    machine.return_code = return_code;
    std::longjmp(machine.exit_point, 1);
}

FarAddress keyboard_entry_address() { return pc::native_keyboard_entry; }

uint32_t asset_marker_file_offset() { return machine.options.asset_marker_file_offset; }
uint32_t asset_block_file_offset() { return machine.options.asset_block_file_offset; }

uint8_t bios_get_video_mode() {
    vpc::log_call({.service = Service::bios_get_mode});
    return machine.model.vga.mode();
}

uint8_t bios_get_active_page() {
    vpc::log_call({.service = Service::bios_get_active_page});
    return machine.options.active_page;
}

void bios_set_video_mode(uint8_t mode) {
    vpc::log_call({.service = Service::bios_set_mode, .mode = mode});
    machine.model.vga.set_mode(mode);
}

void bios_set_dac_block_from_asset(uint16_t first, uint16_t count) {
    vpc::log_call({.service = Service::bios_set_dac_block, .count = count, .first = first});
    machine.model.vga.set_dac_block(first, count, asset_block + palette_offset);
}

void bios_teletype(uint8_t character, uint8_t page, uint8_t colour) {
    vpc::log_call({.service = Service::bios_teletype, .character = character, .page = page, .colour = colour});
    machine.text.push_back(static_cast<char>(character));
    if (machine.options.echo_text_to_fd >= 0) (void)!::write(machine.options.echo_text_to_fd, &character, 1);
}

uint8_t port_in(uint16_t port) {
    if (port == input_status_port) return vpc::read_input_status();
    uint8_t value = 0xFF;  // what a port that nothing answers gives
    machine.model.read_port(port, value);
    vpc::log_call({.service = Service::port_in, .port = port, .value = value});
    return value;
}

void port_out(uint16_t port, uint8_t value) {
    vpc::log_call({.service = Service::port_out, .port = port, .value = value});
    machine.model.write_port(port, value);
}

void interrupts_enable() {
    vpc::log_call({.service = Service::interrupts_enable});
    machine.interrupt_flag = true;
}

void interrupts_disable() {
    vpc::log_call({.service = Service::interrupts_disable});
    machine.interrupt_flag = false;
}

void video_copy_frame() {
    vpc::log_call({.service = Service::present});
    machine.model.vga.present(host_frame_buffer);
    ++machine.presents;
    const bool go_on =
        !machine.options.sink || machine.options.sink(pc::PresentedFrame{machine.presents, machine.video, machine.dac});
    if (!go_on) std::longjmp(machine.exit_point, 1);
}
