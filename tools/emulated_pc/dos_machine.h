// A DOS PC around a CPU emulator: runs a real-mode MZ executable with just
// the services that the intros call, served here. It is the machine model
// (runtime/platform/pc) with the CPU emulator's hooks: the emulated
// processor, its memory and what the hooks read from and write to them.
//
// - DOS (int 21h): files of one host folder (3Dh, 3Fh, 40h, 42h, 3Eh),
//   interrupt vectors (35h, 25h), terminate (4Ch).
// - Video BIOS (int 10h): get mode (0Fh), set mode (00h), DAC block (10h/12h),
//   teletype (0Eh).
// - Ports: VGA input status 3DAh, keyboard 60h/61h, interrupt controller 20h.
// - IRQ 1: scan codes go through vector 9 between instructions, only while
//   the interrupt flag is set and after the previous one's end of interrupt.
//
// Every retrace wait ends at once: port 3DAh reads alternate between "no
// retrace" and "retrace". The read that reports a retrace starts a present;
// the copy is taken as done at the next port 3DAh read, at the next mode set
// or at termination, whichever comes first, and video memory and the DAC are
// handed over then.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos_files.h"
#include "machine_model.h"
#include "presented_frame.h"

namespace test_pc {

struct MachineOptions {
    // The current directory of the drive; the program is loaded from it.
    std::filesystem::path directory;
    std::string program = "QUARN.EXE";
    std::vector<pc::ScheduledScanCode> keys;
    pc::FrameSink sink;
    uint8_t initial_video_mode = 0x03;
    // Faults at chosen DOS file calls, as pc::FileFaults describes them.
    std::optional<uint32_t> fail_file_call;
    std::optional<pc::ShortFileCall> short_file_call;
    // Fills free memory, the DAC after a mode set, the upper halves of the
    // 32-bit registers at entry and video memory after each present with
    // non-zero garbage: what the program does not clear or write shows.
    uint32_t garbage_seed = 0x9E3779B9;
};

struct MachineResult {
    std::optional<uint8_t> return_code;  // empty when stopped by the sink or a fault
    uint32_t frames_presented = 0;
    std::string fault;     // why the emulation failed, with CS:IP; empty if it did not
    std::string teletype;  // characters written through int 10h, 0Eh
    std::vector<std::string> files_opened;
    uint8_t final_video_mode = 0;
    bool keyboard_vector_restored = false;  // vector 9 at the end is the one found at start
};

// Real-mode layout: the program's PSP, then its load module, as DOS would
// place them after its own data.
constexpr uint16_t psp_segment = 0x0800;
constexpr uint16_t load_segment = psp_segment + 0x10;
// The VGA's graphics memory, as mode 13h maps it.
constexpr uint32_t video_memory = 0xA0000;
constexpr uint32_t video_memory_size = 0x10000;

class DosMachine {
public:
    explicit DosMachine(MachineOptions options);
    ~DosMachine();
    DosMachine(const DosMachine&) = delete;
    DosMachine& operator=(const DosMachine&) = delete;

    // Runs the loaded program until it terminates, the sink stops it or the
    // emulation fails.
    MachineResult run();

    // For instrumentation (instruction counting hooks) before run().
    uc_engine* engine() { return engine_; }
    // Bytes of the machine's memory at a linear address, e.g. after run().
    std::vector<uint8_t> memory(uint32_t address, uint32_t size) { return read_memory(address, size); }

private:
    bool load_program();
    void fill_with_garbage(uint32_t address, uint32_t size, uint32_t variant);
    void resume_at_current_position();
    void run_until_interrupts_enabled();
    static void on_instruction_while_masked(uc_engine* engine, uint64_t address, uint32_t size, void* self);
    void stop_before(uint64_t address);
    void deliver_irq1();
    // The emulated processor reads vector `vector` from low memory: the
    // model's table written where it would find it.
    void write_vector_to_memory(uint8_t vector);
    bool irq1_deliverable();
    void fail(const std::string& reason);
    void finish_present();
    // Stops the emulation before the next block of instructions starts. A
    // stop from inside a port hook would make the engine run the current
    // block again from its start, so every stop goes through the block hook.
    void request_stop() { stop_requested_ = true; }
    static void on_block(uc_engine* engine, uint64_t address, uint32_t size, void* self);

    // Registers and memory.
    uint32_t reg(int id);
    void set_reg(int id, uint32_t value);
    uint16_t flags();
    void set_carry(bool set);
    std::vector<uint8_t> read_memory(uint32_t address, uint32_t size);
    void write_memory(uint32_t address, const std::vector<uint8_t>& bytes);
    std::string read_asciiz(uint32_t address);

    // Services (dos_services.cpp).
    static void on_interrupt(uc_engine* engine, uint32_t number, void* self);
    static uint32_t on_port_in(uc_engine* engine, uint32_t port, int size, void* self);
    static void on_port_out(uc_engine* engine, uint32_t port, int size, uint32_t value, void* self);
    void dos_service();
    void video_service();
    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    uint8_t read_input_status();

    MachineOptions options_;
    uc_engine* engine_ = nullptr;
    pc::DosFiles files_;
    MachineResult result_;
    bool stopped_ = false;  // terminated, stopped by the sink or failed

    std::vector<uint8_t> garbage_;
    pc::Palette dac_{};
    pc::Screen screen_{};  // video memory as handed over at the last present
    // A wait for the retrace ends at its second read, so that the read that
    // finds it is the one that starts a present.
    pc::MachineModel model_{screen_.data(), dac_.data(), options_.initial_video_mode, pc::FirstStatusRead::no_retrace};
    FarAddress original_keyboard_vector_{};

    bool present_pending_ = false;

    std::vector<pc::ScheduledScanCode> keys_;
    size_t next_key_ = 0;
    std::deque<uint8_t> pending_scan_codes_;
    bool stop_requested_ = false;
    // The linear address of the instruction that a hook stopped before.
    std::optional<uint32_t> stopped_before_;

    std::vector<uc_hook> hooks_;
};

}  // namespace test_pc
