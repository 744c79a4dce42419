#include "routine_runner.h"

#include <fstream>
#include <iterator>

#include "mz_image.h"

namespace {

constexpr uint16_t program_segment = 0x1000;
constexpr uint16_t frame_segment = 0x2000;
constexpr uint16_t asset_segment = 0x3000;
constexpr uint32_t memory_size = 0x40000;
// The call returns to this offset of the program segment, which holds hlt.
constexpr uint16_t return_offset = 0xFFFE;
constexpr uint16_t stack_top = 0xFFF0;

uint32_t linear(uint16_t segment, uint16_t offset) { return segment * 16u + offset; }

}  // namespace

RoutineRunner::RoutineRunner(const std::filesystem::path& executable, const std::filesystem::path& elf) {
    std::ifstream file(executable, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto image = test_pc::parse_mz(bytes, error_);
    if (!image) return;
    const auto functions = clock_model::read_function_symbols(elf, error_);
    if (!functions) return;
    functions_ = *functions;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &engine_) != UC_ERR_OK ||
        uc_mem_map(engine_, 0, memory_size, UC_PROT_ALL) != UC_ERR_OK) {
        error_ = "cannot start the CPU emulator";
        return;
    }
    // The code, constants and initialised data, below the near data; the
    // stored asset block beyond them is not needed.
    const uint32_t loaded = image->module.size() < near_data_start ? image->module.size() : near_data_start;
    uc_mem_write(engine_, linear(program_segment, 0), image->module.data(), loaded);
    const uint8_t hlt = 0xF4;
    uc_mem_write(engine_, linear(program_segment, return_offset), &hlt, 1);
}

RoutineRunner::~RoutineRunner() {
    if (engine_ != nullptr) uc_close(engine_);
}

uint32_t RoutineRunner::reg(int id) {
    uint32_t value = 0;
    uc_reg_read(engine_, id, &value);
    return value;
}

void RoutineRunner::set_reg(int id, uint32_t value) { uc_reg_write(engine_, id, &value); }

void RoutineRunner::write_frame(const uint8_t* bytes, uint32_t size) {
    uc_mem_write(engine_, linear(frame_segment, 0), bytes, size);
}

void RoutineRunner::write_asset(const uint8_t* bytes, uint32_t size) {
    uc_mem_write(engine_, linear(asset_segment, 0), bytes, size);
}

std::vector<uint8_t> RoutineRunner::frame(uint32_t size) {
    std::vector<uint8_t> bytes(size);
    uc_mem_read(engine_, linear(frame_segment, 0), bytes.data(), size);
    return bytes;
}

void RoutineRunner::write_near(uint16_t offset, const std::vector<uint8_t>& bytes) {
    uc_mem_write(engine_, linear(program_segment, offset), bytes.data(), bytes.size());
}

std::vector<uint8_t> RoutineRunner::near(uint16_t offset, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    uc_mem_read(engine_, linear(program_segment, offset), bytes.data(), size);
    return bytes;
}

uint16_t RoutineRunner::place_near_data(const std::vector<uint8_t>& bytes) {
    if (near_data_start + bytes.size() > near_data_end) return 0;
    write_near(near_data_start, bytes);
    return near_data_start;
}

std::string RoutineRunner::call(const std::string& routine, const std::vector<uint32_t>& stack_arguments,
                                const CallRegisters& registers) {
    if (!error_.empty()) return error_;
    const clock_model::FunctionSymbol* symbol = nullptr;
    for (const auto& function : functions_) {
        if (function.name == routine) symbol = &function;
    }
    if (symbol == nullptr) return "no routine " + routine + " in the executable";

    // The stack as a 32-bit call leaves it: return address, then the
    // arguments, which the caller removes.
    std::vector<uint32_t> stack{return_offset};
    stack.insert(stack.end(), stack_arguments.begin(), stack_arguments.end());
    const uint16_t sp = static_cast<uint16_t>(stack_top - 4 * stack.size());
    uc_mem_write(engine_, linear(program_segment, sp), stack.data(), 4 * stack.size());

    // Registers the routine must keep hold values that show a change,
    // upper halves included.
    struct Kept {
        int id;
        const char* name;
        uint32_t value;
    };
    Kept kept[] = {{UC_X86_REG_EBX, "EBX", 0x5A5B5C5D},    {UC_X86_REG_ESI, "ESI", 0x6A6B6C6D},
                   {UC_X86_REG_EDI, "EDI", 0x7A7B7C7D},    {UC_X86_REG_EBP, "EBP", 0x8A8B8C8D},
                   {UC_X86_REG_DS, "DS", program_segment}, {UC_X86_REG_ES, "ES", program_segment},
                   {UC_X86_REG_SS, "SS", program_segment}, {UC_X86_REG_FS, "FS", frame_segment},
                   {UC_X86_REG_GS, "GS", asset_segment},   {UC_X86_REG_ESP, "ESP", sp + 4u}};
    for (const Kept& k : kept) set_reg(k.id, k.value);
    set_reg(UC_X86_REG_ESP, sp);
    set_reg(UC_X86_REG_CS, program_segment);
    set_reg(UC_X86_REG_EAX, registers.eax);
    set_reg(UC_X86_REG_EDX, registers.edx);
    set_reg(UC_X86_REG_ECX, registers.ecx);
    set_reg(UC_X86_REG_EFLAGS, 0x0002);  // DF clear, as the compiled code keeps it

    const uc_err result = uc_emu_start(engine_, linear(program_segment, static_cast<uint16_t>(symbol->start)),
                                       linear(program_segment, return_offset), 0, 50'000'000);
    if (result != UC_ERR_OK) return routine + ": " + uc_strerror(result);
    if (reg(UC_X86_REG_CS) != program_segment || (reg(UC_X86_REG_EIP) & 0xFFFF) != return_offset) {
        return routine + " did not return to its caller";
    }
    std::string wrong;
    for (const Kept& k : kept) {
        if (reg(k.id) != k.value) wrong += std::string(wrong.empty() ? "" : ", ") + k.name;
    }
    return wrong.empty() ? "" : routine + " did not keep " + wrong;
}
