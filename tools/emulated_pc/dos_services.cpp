// The DOS, video BIOS and port services of the machine.
#include "dos_machine.h"
#include "machine_numbers.h"
#include "real_mode.h"

namespace test_pc {

namespace {

using pc::hex;

}  // namespace

// Every hook here is static because the engine calls plain functions; `self` brings the machine
// back. Any interrupt other than the two served ends the run as a failure, so a program that needs
// more is noticed rather than misled.
void DosMachine::on_interrupt(uc_engine*, uint32_t number, void* self) {
    auto& machine = *static_cast<DosMachine*>(self);
    switch (number) {
        case dos_interrupt:
            machine.dos_service();
            break;
        case video_bios_interrupt:
            machine.video_service();
            break;
        default:
            machine.fail("unexpected interrupt " + hex(number, 2));
    }
}

uint32_t DosMachine::on_port_in(uc_engine*, uint32_t port, int size, void* self) {
    auto& machine = *static_cast<DosMachine*>(self);
    // Only byte-wide access is modelled. fail() does not leave the hook, so a value must still go
    // back to the program: all bits set.
    if (size != 1) {
        machine.fail("unexpected " + std::to_string(8 * size) + "-bit read of port " + hex(port, 4));
        return 0xFFFFFFFF;
    }
    return machine.port_in(static_cast<uint16_t>(port));
}

void DosMachine::on_port_out(uc_engine*, uint32_t port, int size, uint32_t value, void* self) {
    auto& machine = *static_cast<DosMachine*>(self);
    if (size != 1) {
        machine.fail("unexpected " + std::to_string(8 * size) + "-bit write of port " + hex(port, 4));
        return;
    }
    machine.port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

// The registers are read before any service runs, so each case works from the values the program
// passed even after it has begun to set results.
void DosMachine::dos_service() {
    const uint32_t eax = reg(UC_X86_REG_EAX);
    const uint8_t ah = (eax >> 8) & 0xFF;
    const uint8_t al = eax & 0xFF;
    const uint16_t bx = static_cast<uint16_t>(reg(UC_X86_REG_EBX));
    const uint16_t cx = static_cast<uint16_t>(reg(UC_X86_REG_ECX));
    const uint16_t dx = static_cast<uint16_t>(reg(UC_X86_REG_EDX));
    const uint32_t ds_dx = pc::linear_address(static_cast<uint16_t>(reg(UC_X86_REG_DS)), dx);
    // Only AX changes; the upper half of EAX keeps its value from entry. With EAX 12343D00h, an
    // answer of 5 gives 12340005h.
    auto set_ax = [&](uint16_t ax) { set_reg(UC_X86_REG_EAX, (eax & 0xFFFF0000u) | ax); };
    // Success clears the carry flag and gives the value in AX; an error sets
    // it and gives the error code in AX.
    auto answer = [&](const pc::FileOutcome& outcome) {
        set_carry(outcome.error != 0);
        set_ax(static_cast<uint16_t>(outcome.error != 0 ? outcome.error : outcome.value));
    };

    switch (ah) {
        case dos_function::open:
            answer(files_.open(read_asciiz(ds_dx), al));
            break;
        case dos_function::close:
            answer(files_.close(bx));
            break;
        case dos_function::read: {
            std::vector<uint8_t> bytes(cx);
            const pc::FileOutcome outcome = files_.read(bx, bytes.data(), cx);
            // Cut to what was really read, so memory past a short read stays untouched: with CX
            // 512 and 100 bytes left, 100 bytes are stored and AX is 100. After an error nothing
            // is stored.
            bytes.resize(outcome.error == 0 ? outcome.value : 0);
            write_memory(ds_dx, bytes);
            answer(outcome);
            break;
        }
        case dos_function::write: {
            const std::vector<uint8_t> bytes = read_memory(ds_dx, cx);
            answer(files_.write(bx, bytes.data(), cx));
            break;
        }
        case dos_function::seek: {
            // CX is the high word and DX the low word of a signed distance: FFFFh and FFF6h make
            // -10.
            const int32_t distance = static_cast<int32_t>((static_cast<uint32_t>(cx) << 16) | dx);
            const pc::FileOutcome outcome = files_.seek(bx, al, distance);
            answer(outcome);
            // The new position needs two registers: 12345h comes back as 2345h in AX, cut by
            // answer(), and 1 in DX. After an error DX keeps what the program put there.
            if (outcome.error == 0) {
                set_reg(UC_X86_REG_EDX, (reg(UC_X86_REG_EDX) & 0xFFFF0000u) | (outcome.value >> 16));
            }
            break;
        }
        case dos_function::get_vector: {
            // Answered from the model's table, not from low memory, so set_vector has to keep the
            // two in step.
            const FarAddress handler = model_.vectors.get(al);
            set_reg(UC_X86_REG_EBX, (reg(UC_X86_REG_EBX) & 0xFFFF0000u) | handler.offset);
            set_reg(UC_X86_REG_ES, handler.segment);
            break;
        }
        case dos_function::set_vector:
            model_.vectors.set(al, FarAddress{dx, static_cast<uint16_t>(reg(UC_X86_REG_DS))});
            // Must follow the change to the table, because it copies the entry from there.
            write_vector_to_memory(al);
            break;
        case dos_function::terminate:
            // Hands over a frame whose retrace was already reported; no later port read will come
            // to do it.
            finish_present();
            result_.return_code = al;
            stopped_ = true;
            request_stop();
            break;
        default:
            fail("unexpected int 21h function " + hex(ah, 2));
    }
}

void DosMachine::video_service() {
    const uint32_t eax = reg(UC_X86_REG_EAX);
    const uint8_t ah = (eax >> 8) & 0xFF;
    const uint8_t al = eax & 0xFF;
    switch (ah) {
        case video_function::get_mode: {
            // AL the mode, AH the number of text columns, BH the active page.
            set_reg(UC_X86_REG_EAX, (eax & 0xFFFF0000u) | (80u << 8) | model_.vga.mode());
            // The mask clears BH alone, giving page 0; BL and the upper half of EBX survive.
            set_reg(UC_X86_REG_EBX, reg(UC_X86_REG_EBX) & 0xFFFF00FFu);
            break;
        }
        case video_function::set_mode: {
            // Has to come before the mode change and the clearing below, or the pending frame
            // would be taken from the new state instead of the picture the program had drawn.
            finish_present();
            model_.vga.set_mode(al);
            // Video memory itself (the model's screen is the presented copy)
            // is cleared unless bit 7 asks to keep it.
            if ((al & keep_video_memory_bit) == 0 && (al & ~keep_video_memory_bit) == graphics_mode_13h) {
                // Mode value 13h gets here; 93h, the same mode with bit 7 set, and text mode 03h
                // do not.
                write_memory(video_memory, std::vector<uint8_t>(video_memory_size, 0));
            }
            break;
        }
        case video_function::palette: {
            if (al != video_function::set_dac_block) {
                fail("unexpected int 10h function 10h sub-function " + hex(al, 2));
                break;
            }
            const uint16_t first = static_cast<uint16_t>(reg(UC_X86_REG_EBX));
            const uint16_t count = static_cast<uint16_t>(reg(UC_X86_REG_ECX));
            const uint32_t table = pc::linear_address(static_cast<uint16_t>(reg(UC_X86_REG_ES)),
                                                      static_cast<uint16_t>(reg(UC_X86_REG_EDX)));
            // Three bytes for each entry, so a count of 16 reads 48 bytes from ES:DX. The
            // temporary vector lives until the call returns, which keeps the pointer valid for
            // just that long.
            model_.vga.set_dac_block(first, count, read_memory(table, 3u * count).data());
            break;
        }
        case video_function::teletype:
            result_.teletype.push_back(static_cast<char>(al));
            break;
        default:
            fail("unexpected int 10h function " + hex(ah, 2));
    }
}

uint8_t DosMachine::port_in(uint16_t port) {
    // Handled apart from the model's other ports because this read also drives the presents and
    // the key schedule.
    if (port == input_status_port) return read_input_status();
    uint8_t value = 0xFF;
    if (!model_.read_port(port, value)) fail("unexpected read of port " + hex(port, 4));
    return value;
}

void DosMachine::port_out(uint16_t port, uint8_t value) {
    // A refused write ends here, before the interrupt controller check below.
    if (!model_.write_port(port, value)) {
        fail("unexpected write of " + hex(value, 2) + " to port " + hex(port, 4));
        return;
    }
    // After an end of interrupt the next waiting byte may be raised once IF
    // is set again.
    if (port == interrupt_controller_port && !pending_scan_codes_.empty()) request_stop();
}

// Alternates "no retrace" and "retrace", beginning with "no retrace", so
// that each wait ends at its second read. A read after a retrace began ends the present of that retrace.
uint8_t DosMachine::read_input_status() {
    finish_present();
    // Frames count from 1 in the schedule: before the first present, keys set for frame 0 or 1 are
    // due.
    const uint32_t frame = result_.frames_presented + 1;
    // Relies on `keys_` being in frame order, since a later key at the front holds back those
    // behind it. The index only moves forward, so each code is queued once.
    while (next_key_ < keys_.size() && keys_[next_key_].frame <= frame) {
        pending_scan_codes_.push_back(keys_[next_key_].code);
        ++next_key_;
    }
    // Delivery needs the emulation stopped between instructions, so it is only asked for here.
    // While an earlier IRQ 1 is in service the request waits for port_out() to see the end of
    // interrupt.
    if (!pending_scan_codes_.empty() && !model_.keyboard.irq1_in_service()) request_stop();

    const uint8_t status = model_.retrace.read_status();
    // Only marks the present as begun; finish_present() at the top of the next read completes it.
    if ((status & vertical_retrace_bit) != 0) present_pending_ = true;
    return status;
}

}  // namespace test_pc
