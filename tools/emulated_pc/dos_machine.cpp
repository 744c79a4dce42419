#include "dos_machine.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "mz_image.h"
#include "real_mode.h"

namespace test_pc {

namespace {

constexpr uint32_t memory_size = 0x110000;  // 1 MiB and the area above it that a segment can reach
constexpr uint32_t conventional_end = 0xA0000;
constexpr uint16_t top_of_memory_segment = conventional_end >> 4;
// Never executed: the emulation runs until a hook stops it.
constexpr uint64_t no_end_address = 0xFFFFF;

constexpr uint16_t flag_carry = 0x0001;
constexpr uint16_t flag_trap = 0x0100;
constexpr uint16_t flag_interrupt = 0x0200;

using pc::linear_address;

std::vector<uint8_t> make_garbage(uint32_t seed, size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed == 0 ? 1 : seed;
    for (uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state % 255 + 1);  // never 0
    }
    return bytes;
}

}  // namespace

DosMachine::DosMachine(MachineOptions options)
    : options_(std::move(options)),
      files_(options_.directory, {}, pc::FileFaults{options_.fail_file_call, options_.short_file_call}) {
    garbage_ = make_garbage(options_.garbage_seed, video_memory_size + 4096);
    keys_ = options_.keys;
    std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::copy_n(garbage_.begin(), dac_.size(), dac_.begin());
    for (uint8_t& value : dac_) value &= dac_value_mask;

    if (uc_open(UC_ARCH_X86, UC_MODE_16, &engine_) != UC_ERR_OK) {
        engine_ = nullptr;
        fail("the CPU emulator did not start");
        return;
    }
    uc_mem_map(engine_, 0, memory_size, UC_PROT_ALL);
    uc_hook hook;
    uc_hook_add(engine_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&DosMachine::on_interrupt), this, 1, 0);
    hooks_.push_back(hook);
    uc_hook_add(engine_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&DosMachine::on_block), this, 1, 0);
    hooks_.push_back(hook);
    uc_hook_add(engine_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&DosMachine::on_port_in), this, 1, 0,
                UC_X86_INS_IN);
    hooks_.push_back(hook);
    uc_hook_add(engine_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&DosMachine::on_port_out), this, 1, 0,
                UC_X86_INS_OUT);
    hooks_.push_back(hook);
    load_program();
}

DosMachine::~DosMachine() {
    if (engine_ != nullptr) uc_close(engine_);
}

// `variant` shifts the pattern, so that no two fills look alike.
void DosMachine::fill_with_garbage(uint32_t address, uint32_t size, uint32_t variant) {
    for (uint32_t done = 0; done < size;) {
        const uint32_t chunk = std::min<uint32_t>(size - done, video_memory_size);
        uc_mem_write(engine_, address + done, garbage_.data() + (variant + done / 16) % 4096, chunk);
        done += chunk;
    }
}

// As DOS loads an EXE: the PSP at the load segment - 10h, the load module at
// the load segment with its relocations applied, the rest of the program's
// memory as it was (garbage), DS = ES = PSP, CS:IP and SS:SP from the header.
bool DosMachine::load_program() {
    const std::filesystem::path path = files_.host_path(options_.program);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot read " + path.string());
        return false;
    }
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<MzImage> image = parse_mz(file, error);
    if (!image) {
        fail(path.string() + ": " + error);
        return false;
    }
    const uint32_t module_paragraphs = static_cast<uint32_t>((image->module.size() + 15) / 16);
    if (load_segment + module_paragraphs + image->header.min_extra_paragraphs > top_of_memory_segment) {
        fail("not enough memory for the program");
        return false;
    }

    fill_with_garbage(0x500, conventional_end - 0x500, 0);
    fill_with_garbage(video_memory, 0x20000, 1);

    // The model's vector table as the BIOS leaves it, with the code that its
    // entries name: a bare iret, and a keyboard handler that takes the byte
    // and ends the interrupt.
    for (int vector = 0; vector < pc::interrupt_vector_count; ++vector) {
        write_vector_to_memory(static_cast<uint8_t>(vector));
    }
    original_keyboard_vector_ = model_.vectors.get(keyboard_vector);
    write_memory(linear_address(pc::bios_iret_handler.segment, pc::bios_iret_handler.offset), {0xCF});  // iret
    // push ax; in al,60h; mov al,20h; out 20h,al; pop ax; iret
    write_memory(linear_address(pc::bios_keyboard_handler.segment, pc::bios_keyboard_handler.offset),
                 {0x50, 0xE4, keyboard_data_port, 0xB0, end_of_interrupt, 0xE6, interrupt_controller_port, 0x58, 0xCF});

    // The PSP: int 20h at 0, the first segment beyond the program's memory
    // at 2, an empty command tail at 80h.
    std::vector<uint8_t> psp(256, 0);
    psp[0] = 0xCD;
    psp[1] = 0x20;
    psp[2] = top_of_memory_segment & 0xFF;
    psp[3] = top_of_memory_segment >> 8;
    psp[0x81] = 0x0D;
    write_memory(linear_address(psp_segment, 0), psp);

    std::vector<uint8_t> module = image->module;
    for (const Relocation& relocation : image->relocations) {
        const uint32_t at = linear_address(relocation.segment, relocation.offset);
        if (at + 2 > module.size()) {
            fail("a relocation lies outside the load module");
            return false;
        }
        const uint16_t word = static_cast<uint16_t>((module[at] | (module[at + 1] << 8)) + load_segment);
        module[at] = word & 0xFF;
        module[at + 1] = word >> 8;
    }
    write_memory(linear_address(load_segment, 0), module);

    // Registers as DOS leaves them; the upper halves hold whatever ran before.
    const uint32_t dirty = static_cast<uint32_t>(garbage_[0] | (garbage_[1] << 8)) << 16;
    set_reg(UC_X86_REG_EAX, dirty | 0x0000);
    set_reg(UC_X86_REG_EBX, dirty | 0x0000);
    set_reg(UC_X86_REG_ECX, dirty | 0x00FF);
    set_reg(UC_X86_REG_EDX, dirty | psp_segment);
    set_reg(UC_X86_REG_ESI, dirty | image->header.initial_ip);
    set_reg(UC_X86_REG_EDI, dirty | image->header.initial_sp);
    set_reg(UC_X86_REG_EBP, dirty | 0x091C);
    set_reg(UC_X86_REG_ESP, dirty | image->header.initial_sp);
    set_reg(UC_X86_REG_DS, psp_segment);
    set_reg(UC_X86_REG_ES, psp_segment);
    set_reg(UC_X86_REG_FS, 0xDEAD);
    set_reg(UC_X86_REG_GS, 0xBEEF);
    set_reg(UC_X86_REG_SS, static_cast<uint16_t>(load_segment + image->header.initial_ss));
    set_reg(UC_X86_REG_CS, static_cast<uint16_t>(load_segment + image->header.initial_cs));
    set_reg(UC_X86_REG_EIP, image->header.initial_ip);
    set_reg(UC_X86_REG_EFLAGS, 0x0202);
    return true;
}

MachineResult DosMachine::run() {
    while (!stopped_) {
        if (irq1_deliverable()) {
            deliver_irq1();
        } else if (!pending_scan_codes_.empty() && !model_.keyboard.irq1_in_service() &&
                   (flags() & flag_interrupt) == 0) {
            run_until_interrupts_enabled();
            continue;
        }
        resume_at_current_position();
    }
    result_.keyboard_vector_restored = model_.vectors.get(keyboard_vector) == original_keyboard_vector_;
    result_.final_video_mode = model_.vga.mode();
    result_.files_opened = files_.opened_names();
    return result_;
}

void DosMachine::resume_at_current_position() {
    const uint16_t cs = static_cast<uint16_t>(reg(UC_X86_REG_CS));
    const uint16_t ip = static_cast<uint16_t>(reg(UC_X86_REG_EIP));
    stopped_before_.reset();
    const uc_err error = uc_emu_start(engine_, linear_address(cs, ip), no_end_address, 0, 0);
    // A stop from a hook may leave the linear address in EIP: put back the
    // offset of the instruction that has not run yet.
    if (stopped_before_) {
        set_reg(UC_X86_REG_EIP, static_cast<uint16_t>(*stopped_before_ - (reg(UC_X86_REG_CS) << 4)));
    }
    if (stopped_) return;
    const std::string at =
        pc::segment_offset_text(static_cast<uint16_t>(reg(UC_X86_REG_CS)), static_cast<uint16_t>(reg(UC_X86_REG_EIP)));
    if (error != UC_ERR_OK) {
        fail(std::string(uc_strerror(error)) + " at " + at);
    } else if (!stopped_before_) {
        fail("the processor halted at " + at);
    }
}

void DosMachine::stop_before(uint64_t address) {
    stop_requested_ = false;
    stopped_before_ = static_cast<uint32_t>(address);
    uc_emu_stop(engine_);
}

void DosMachine::on_block(uc_engine*, uint64_t address, uint32_t, void* self) {
    auto& machine = *static_cast<DosMachine*>(self);
    if (machine.stop_requested_) machine.stop_before(address);
}

// A byte waits for the interrupt flag: run with a hook before every
// instruction that stops at the first one found with IF set, so that the
// byte comes at the first chance, as the interrupt controller would raise it.
void DosMachine::run_until_interrupts_enabled() {
    uc_hook hook;
    uc_hook_add(engine_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&DosMachine::on_instruction_while_masked), this,
                1, 0);
    uc_ctl_remove_cache(engine_, 0, memory_size);  // code translated before must call the hook too
    resume_at_current_position();
    uc_hook_del(engine_, hook);
    uc_ctl_remove_cache(engine_, 0, memory_size);
}

void DosMachine::on_instruction_while_masked(uc_engine*, uint64_t address, uint32_t, void* self) {
    auto& machine = *static_cast<DosMachine*>(self);
    if (machine.stop_requested_ || (machine.flags() & flag_interrupt) != 0) machine.stop_before(address);
}

bool DosMachine::irq1_deliverable() {
    return !pending_scan_codes_.empty() && model_.keyboard.can_raise_irq1((flags() & flag_interrupt) != 0);
}

// As the processor takes an external interrupt: push FLAGS, CS and IP,
// clear IF and TF, continue at the handler that vector 9 names.
void DosMachine::deliver_irq1() {
    model_.keyboard.raise_irq1(pending_scan_codes_.front());
    pending_scan_codes_.pop_front();

    const uint16_t ss = static_cast<uint16_t>(reg(UC_X86_REG_SS));
    uint16_t sp = static_cast<uint16_t>(reg(UC_X86_REG_ESP));
    const uint16_t frame[3] = {static_cast<uint16_t>(reg(UC_X86_REG_EIP)), static_cast<uint16_t>(reg(UC_X86_REG_CS)),
                               flags()};
    for (const uint16_t word : {frame[2], frame[1], frame[0]}) {
        sp = static_cast<uint16_t>(sp - 2);
        write_memory(linear_address(ss, sp), {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)});
    }
    set_reg(UC_X86_REG_ESP, (reg(UC_X86_REG_ESP) & 0xFFFF0000u) | sp);
    set_reg(UC_X86_REG_EFLAGS, flags() & ~(flag_interrupt | flag_trap));
    const FarAddress handler = model_.vectors.get(keyboard_vector);
    set_reg(UC_X86_REG_CS, handler.segment);
    set_reg(UC_X86_REG_EIP, handler.offset);
}

void DosMachine::write_vector_to_memory(uint8_t vector) {
    const FarAddress entry = model_.vectors.get(vector);
    write_memory(4u * vector, {static_cast<uint8_t>(entry.offset & 0xFF), static_cast<uint8_t>(entry.offset >> 8),
                               static_cast<uint8_t>(entry.segment & 0xFF), static_cast<uint8_t>(entry.segment >> 8)});
}

void DosMachine::fail(const std::string& reason) {
    if (result_.fault.empty()) result_.fault = reason;
    result_.return_code.reset();
    stopped_ = true;
    request_stop();
}

// The copy of the frame that began at the last retrace is done: hand video
// memory and the DAC over, then spoil video memory so that the next present
// must write every byte again.
void DosMachine::finish_present() {
    if (!present_pending_) return;
    present_pending_ = false;
    uc_mem_read(engine_, video_memory, screen_.data(), screen_.size());
    ++result_.frames_presented;
    const bool go_on = !options_.sink || options_.sink(pc::PresentedFrame{result_.frames_presented, screen_, dac_});
    fill_with_garbage(video_memory, static_cast<uint32_t>(screen_.size()), result_.frames_presented);
    if (!go_on && !stopped_) {
        stopped_ = true;
        request_stop();
    }
}

uint32_t DosMachine::reg(int id) {
    uint32_t value = 0;
    uc_reg_read(engine_, id, &value);
    return value;
}

void DosMachine::set_reg(int id, uint32_t value) { uc_reg_write(engine_, id, &value); }

uint16_t DosMachine::flags() { return static_cast<uint16_t>(reg(UC_X86_REG_EFLAGS)); }

void DosMachine::set_carry(bool set) {
    const uint32_t value = reg(UC_X86_REG_EFLAGS);
    set_reg(UC_X86_REG_EFLAGS, set ? value | flag_carry : value & ~static_cast<uint32_t>(flag_carry));
}

std::vector<uint8_t> DosMachine::read_memory(uint32_t address, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    if (size != 0) uc_mem_read(engine_, address, bytes.data(), size);
    return bytes;
}

void DosMachine::write_memory(uint32_t address, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) uc_mem_write(engine_, address, bytes.data(), bytes.size());
}

std::string DosMachine::read_asciiz(uint32_t address) {
    std::string text;
    for (uint32_t i = 0; i < 128; ++i) {
        uint8_t c = 0;
        uc_mem_read(engine_, address + i, &c, 1);
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

}  // namespace test_pc
