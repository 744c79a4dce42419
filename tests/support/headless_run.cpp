#include "headless_run.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::vector<uint8_t> read_binary_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> program_artwork(const char* program) {
    return read_binary_file(fs::path(INTRO_SOURCE_DIR) / "assets" / program / "font.raw");
}

HeadlessRun run_headless(StepProcedure init_steps, StepProcedure frame_steps, const std::vector<uint8_t>& artwork,
                         uint32_t frames, const std::vector<vpc::ScheduledScanCode>& keys) {
    // The artwork lives in a scratch folder that holds no "quarn.exe".
    char scratch_template[] = "/tmp/headless_run.XXXXXX";
    const fs::path scratch = mkdtemp(scratch_template);
    {
        std::ofstream out(scratch / "FONT.RAW", std::ios::binary);
        out.write(reinterpret_cast<const char*>(artwork.data()), static_cast<std::streamsize>(artwork.size()));
    }
    HeadlessRun run;
    vpc::RunOptions options;
    options.current_directory = scratch;
    options.keys = keys;
    options.sink = [&](const vpc::PresentedFrame& frame) {
        run.frames.push_back(CapturedFrame{frame.pixels, frame.palette});
        return frame.number < frames;
    };
    run.return_code = vpc::run_steps(init_steps, frame_steps, options).return_code;
    fs::remove_all(scratch);
    return run;
}
