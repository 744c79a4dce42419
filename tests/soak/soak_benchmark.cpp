// soak_benchmark [--frames N] [--program NAME]...: each intro headless on the
// virtual PC for N frames (default 1,000,000) with a random key stream,
// each in a process of its own, reporting frames per second and the
// process's peak memory after 10,000 frames and at the end. Run by hand.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "headless_run.h"
#include "program_registry.h"
#include "programs_list.h"
#include "virtual_pc.h"

namespace {

constexpr uint32_t early_checkpoint = 10'000;

// VmHWM: the most resident memory the process has had, in KiB.
long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Any byte but Esc's make code, which would end the run, on about one
// frame in eight.
struct RandomKeys {
    std::mt19937 generator{20261230};
    std::uniform_int_distribution<int> frame_has_key{0, 7};
    std::uniform_int_distribution<int> code{2, 255};

    void maybe_queue() {
        if (frame_has_key(generator) == 0) vpc::queue_scan_code(static_cast<uint8_t>(code(generator)));
    }
};

int soak(const std::string& name, uint32_t frames) {
    const RegisteredProgram* program = find_program(name);
    if (!program) {
        std::fprintf(stderr, "soak_benchmark: unknown program '%s' (%s)\n", name.c_str(), program_names().c_str());
        return 2;
    }
    RandomKeys keys;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto report = [&](uint32_t done) {
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        std::printf("%-10s %9u frames  %8.0f frames/s  peak memory %6ld KiB\n", name.c_str(), done, done / seconds,
                    peak_resident_kib());
        std::fflush(stdout);
    };
    vpc::RunOptions options;
    options.file_overrides["font.raw"] = std::string(INTRO_SOURCE_DIR) + "/assets/" + name + "/font.raw";
    options.current_directory = "/nonexistent-soak-directory";
    options.sink = [&](const pc::PresentedFrame& frame) {
        if (frame.number == early_checkpoint) report(frame.number);
        keys.maybe_queue();
        return frame.number < frames;
    };
    const vpc::RunResult result = vpc::run_steps(program->init_steps, program->frame_steps, options);
    report(result.frames_presented);
    if (result.return_code) {
        std::fprintf(stderr, "soak_benchmark: %s ended by itself after %u frames\n", name.c_str(),
                     result.frames_presented);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t frames = 1'000'000;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--frames" || arg == "--program") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--program") {
                programs.push_back(value);
            } else {
                char* end = nullptr;
                const unsigned long n = std::strtoul(value.c_str(), &end, 10);
                if (value.empty() || *end || n == 0 || n > 0xFFFFFFFFul) {
                    std::fprintf(stderr, "soak_benchmark: --frames needs a positive whole number, not '%s'\n",
                                 value.c_str());
                    return 2;
                }
                frames = static_cast<uint32_t>(n);
            }
        } else {
            std::fprintf(stderr, "usage: soak_benchmark [--frames N] [--program NAME]...\n");
            return arg == "--help" ? 0 : 2;
        }
    }
    if (programs.empty()) {
        for (const ListedProgram& program : listed_programs) programs.emplace_back(program.name);
    }

    // A process each, so that each peak is the program's own; all at once.
    std::vector<pid_t> children;
    for (const std::string& name : programs) {
        const pid_t child = fork();
        if (child == 0) _exit(soak(name, frames));
        children.push_back(child);
    }
    int worst = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        worst = std::max(worst, code);
    }
    return worst;
}
