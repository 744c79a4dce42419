#include "headless_run.h"

#include <fstream>
#include <iterator>

#include "scratch_folder.h"

namespace fs = std::filesystem;

std::vector<uint8_t> read_binary_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> program_artwork(const char* program) {
    return read_binary_file(fs::path(INTRO_SOURCE_DIR) / "assets" / program / "font.raw");
}

std::optional<uint8_t> run_headless_into(StepProcedure init_steps, StepProcedure frame_steps,
                                         const std::vector<uint8_t>& artwork, const pc::FrameSink& sink,
                                         const std::vector<pc::ScheduledScanCode>& keys, CallLog call_log) {
    // The artwork lives in a scratch folder that holds no "quarn.exe".
    const ScratchFolder scratch("headless-run");
    scratch.write("FONT.RAW", artwork);
    vpc::RunOptions options;
    options.current_directory = scratch.path();
    options.keys = keys;
    options.keep_call_log = call_log == CallLog::kept;
    options.sink = sink;
    return vpc::run_steps(init_steps, frame_steps, options).return_code;
}

HeadlessRun run_headless(StepProcedure init_steps, StepProcedure frame_steps, const std::vector<uint8_t>& artwork,
                         uint32_t frames, const std::vector<pc::ScheduledScanCode>& keys, CallLog call_log) {
    HeadlessRun run;
    const auto keep = [&](const pc::PresentedFrame& frame) {
        run.frames.push_back(CapturedFrame{frame.pixels, frame.palette});
        return frame.number < frames;
    };
    run.return_code = run_headless_into(init_steps, frame_steps, artwork, keep, keys, call_log);
    return run;
}
