// The DOS file calls answer alike on both emulated PCs: one sequence (open
// by a name of another case, read, seek from the end, write, close), made by
// a hand-assembled DOS program on the test PC and through the platform layer
// on the host's virtual PC, with and without a fault at each call.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "dos_machine.h"
#include "mz_builder.h"
#include "real_mode.h"
#include "platform.h"
#include "scratch_folder.h"
#include "virtual_pc.h"

namespace {

constexpr uint16_t flag_carry = 0x0001;
constexpr uint8_t origin_end = 2;  // DOS's third seek origin, which the runtime never uses

// What the program saw of its five calls, and the file afterwards.
struct FileCallsSeen {
    std::array<bool, 5> failed{};  // open, read, seek, write, close
    uint16_t read_count = 0;
    std::string read_bytes;
    uint16_t write_count = 0;
    std::string file_after;

    bool operator==(const FileCallsSeen&) const = default;
};

void PrintTo(const FileCallsSeen& seen, std::ostream* out) {
    *out << "failed";
    for (const bool failed : seen.failed) *out << ' ' << failed;
    *out << ", read " << seen.read_count << " '" << seen.read_bytes << "', wrote " << seen.write_count << ", file '"
         << seen.file_after << "'";
}

const std::vector<uint8_t> file_before = {'1', '2', '3', '4', '5', '6'};

std::string text_of(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The few instructions the program needs, assembled.
struct Code {
    std::vector<uint8_t> bytes;

    void word(uint16_t value) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
    }
    void mov_ax(uint16_t value) { bytes.push_back(0xB8), word(value); }
    void mov_cx(uint16_t value) { bytes.push_back(0xB9), word(value); }
    void mov_dx(uint16_t value) { bytes.push_back(0xBA), word(value); }
    void mov_ah(uint8_t value) { bytes.insert(bytes.end(), {0xB4, value}); }
    // int 21h; pushf; pop [results]; mov [results + 2], ax
    void dos_call_keeping_flags_and_ax(uint16_t results) {
        bytes.insert(bytes.end(), {0xCD, 0x21, 0x9C, 0x8F, 0x06});
        word(results);
        bytes.push_back(0xA3);
        word(static_cast<uint16_t>(results + 2));
    }
};

// Module offsets: the name at 80h, the bytes to write at 90h, each call's
// FLAGS and AX from A0h on (the seek's DX after its AX), the read buffer at C0h.
constexpr uint16_t name_at = 0x80;
constexpr uint16_t bytes_to_write_at = 0x90;
constexpr uint16_t flags_at[5] = {0xA0, 0xA4, 0xA8, 0xAE, 0xB2};  // open, read, seek, write, close
constexpr uint16_t read_buffer_at = 0xC0;

MzLayout file_calls_program() {
    Code code;
    code.bytes = {0x0E, 0x1F};  // push cs; pop ds
    code.mov_ax(0x3D02);        // open for reading and writing
    code.mov_dx(name_at);
    code.dos_call_keeping_flags_and_ax(flags_at[0]);
    code.bytes.insert(code.bytes.end(), {0x89, 0xC3});  // mov bx, ax
    code.mov_ah(0x3F);                                  // read 4
    code.mov_cx(4);
    code.mov_dx(read_buffer_at);
    code.dos_call_keeping_flags_and_ax(flags_at[1]);
    code.mov_ax(0x4202);  // seek by -2 (CX:DX) from the end
    code.mov_cx(0xFFFF);
    code.mov_dx(0xFFFE);
    code.dos_call_keeping_flags_and_ax(flags_at[2]);
    code.bytes.insert(code.bytes.end(), {0x89, 0x16});  // mov [seek's AX + 2], dx
    code.word(flags_at[2] + 4);
    code.mov_ah(0x40);  // write 3
    code.mov_cx(3);
    code.mov_dx(bytes_to_write_at);
    code.dos_call_keeping_flags_and_ax(flags_at[3]);
    code.mov_ah(0x3E);  // close
    code.dos_call_keeping_flags_and_ax(flags_at[4]);
    code.mov_ax(0x4C00);  // terminate
    code.bytes.insert(code.bytes.end(), {0xCD, 0x21});

    MzLayout layout;
    layout.module = code.bytes;
    layout.module.resize(read_buffer_at + 4, 0x90);
    std::memcpy(&layout.module[name_at], "data.BIN", 9);
    std::memcpy(&layout.module[bytes_to_write_at], "xyz", 3);
    std::fill(layout.module.begin() + flags_at[0], layout.module.end(), 0);
    return layout;
}

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

struct DosRun {
    FileCallsSeen seen;
    uint32_t position_after_seek = 0;  // DX:AX
};

DosRun run_on_test_pc(const pc::FileFaults& faults) {
    ScratchFolder folder;
    folder.write("QUARN.EXE", build_mz(file_calls_program()));
    folder.write("DATA.bin", file_before);
    test_pc::MachineOptions options{.directory = folder.path()};
    options.fail_file_call = faults.fail_call;
    options.short_file_call = faults.short_call;
    test_pc::DosMachine machine(options);
    const test_pc::MachineResult result = machine.run();
    EXPECT_EQ(result.fault, "");
    EXPECT_EQ(result.return_code, 0);
    const std::vector<uint8_t> data = machine.memory(pc::linear_address(test_pc::load_segment, 0), read_buffer_at + 4);
    DosRun run;
    for (size_t call = 0; call < 5; ++call) run.seen.failed[call] = (word_at(data, flags_at[call]) & flag_carry) != 0;
    if (!run.seen.failed[1]) {
        run.seen.read_count = word_at(data, flags_at[1] + 2);
        const auto read_buffer = data.begin() + read_buffer_at;
        run.seen.read_bytes = std::string(read_buffer, read_buffer + run.seen.read_count);
    }
    if (!run.seen.failed[3]) run.seen.write_count = word_at(data, flags_at[3] + 2);
    run.position_after_seek = word_at(data, flags_at[2] + 2) | uint32_t{word_at(data, flags_at[2] + 4)} << 16;
    run.seen.file_after = text_of(folder.read("DATA.bin"));
    return run;
}

FileCallsSeen host_seen;

void host_file_calls() {
    uint16_t handle = 0;
    host_seen.failed[0] = dos_open("data.BIN", dos_access::read_write, handle).failed;
    uint8_t buffer[4] = {};
    const DosResult read = dos_read(handle, buffer, 4);
    host_seen.failed[1] = read.failed;
    host_seen.read_count = read.failed ? 0 : read.count;
    host_seen.read_bytes = std::string(buffer, buffer + host_seen.read_count);
    host_seen.failed[2] = dos_seek(handle, origin_end, -2).failed;
    const DosResult written = dos_write(handle, "xyz", 3);
    host_seen.failed[3] = written.failed;
    host_seen.write_count = written.failed ? 0 : written.count;
    host_seen.failed[4] = dos_close(handle).failed;
    dos_terminate(0);
}

FileCallsSeen run_on_virtual_pc(const pc::FileFaults& faults) {
    ScratchFolder folder;
    folder.write("DATA.bin", file_before);
    vpc::RunOptions options;
    options.current_directory = folder.path();
    options.fail_file_call = faults.fail_call;
    options.short_file_call = faults.short_call;
    host_seen = FileCallsSeen{};
    EXPECT_EQ(vpc::run(host_file_calls, options).return_code, 0);
    host_seen.file_after = text_of(folder.read("DATA.bin"));
    return host_seen;
}

TEST(FileCalls, AnswerAlikeOnBothMachines) {
    const DosRun clean = run_on_test_pc({});
    const FileCallsSeen expected{{false, false, false, false, false}, 4, "1234", 3, "1234xyz"};
    EXPECT_EQ(clean.seen, expected);
    EXPECT_EQ(clean.position_after_seek, 4u) << "two bytes before the end of six";
    EXPECT_EQ(run_on_virtual_pc({}), expected);

    struct Case {
        const char* what;
        pc::FileFaults faults;
    };
    const Case cases[] = {
        {"the open fails", {1, {}}},
        {"the read fails", {2, {}}},
        {"the seek fails", {3, {}}},
        {"the write fails", {4, {}}},
        {"the close fails", {5, {}}},
        {"a short read", {{}, pc::ShortFileCall{2, 1}}},
        {"a short write", {{}, pc::ShortFileCall{4, 2}}},
    };
    for (const Case& c : cases) {
        const FileCallsSeen on_test_pc = run_on_test_pc(c.faults).seen;
        EXPECT_NE(on_test_pc, expected) << c.what << " changes what the program sees";
        EXPECT_EQ(run_on_virtual_pc(c.faults), on_test_pc) << c.what;
    }
}

}  // namespace
