// capture: runs one program headless and writes the frames it presents.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "capture_options.h"
#include "indexed_png.h"
#include "program_registry.h"
#include "virtual_pc.h"

namespace fs = std::filesystem;

namespace {

std::string frame_file_name(uint32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "%05u.png", number);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parse_capture_options(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<HelpRequested>(parsed)) {
        std::fputs(capture_usage().c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "capture: %s\n\n%s", error->message.c_str(), capture_usage().c_str());
        return 2;
    }
    const CaptureOptions& options = std::get<CaptureOptions>(parsed);
    if (options.out_dir) fs::create_directories(*options.out_dir);

    std::string write_error;
    vpc::RunOptions run;
    // The program sees the artwork as "font.raw"; there is no "quarn.exe"
    // for it to rewrite, so it stays in the placeholder state.
    run.current_directory = fs::path("/nonexistent-capture-directory");
    run.file_overrides["font.raw"] = options.asset;
    run.keys = options.keys;
    run.echo_text_to_fd = STDOUT_FILENO;
    run.sink = [&](const vpc::PresentedFrame& frame) {
        if (options.out_dir) {
            IndexedPicture picture{320, 200, {frame.pixels.begin(), frame.pixels.end()}, palette_from_dac(frame.palette.data())};
            if (auto error = write_indexed_png(*options.out_dir / frame_file_name(frame.number), picture)) {
                write_error = *error;
                return false;
            }
        }
        return frame.number < options.frames;
    };
    const RegisteredProgram* program = find_program(options.program);
    const vpc::RunResult result = vpc::run_steps(program->init_steps, program->frame_steps, run);
    if (!write_error.empty()) {
        std::fprintf(stderr, "capture: %s\n", write_error.c_str());
        return 2;
    }
    return result.return_code.value_or(0);
}
