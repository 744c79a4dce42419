// capture: runs one program headless and writes the frames it presents.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "capture_options.h"
#include "exact_input.h"
#include "indexed_png.h"
#include "machine_numbers.h"
#include "memory_file.h"
#include "pending_file.h"
#include "program_registry.h"
#include "progress_bar.h"
#include "same_file.h"
#include "screen_pace.h"
#include "shared_pictures.h"
#include "virtual_pc.h"

namespace fs = std::filesystem;

namespace {

constexpr int failure_status = 2;

// Every file the run would write that may exist already: the outputs named,
// and the frame files in --out that this run would write again.
std::vector<fs::path> outputs_that_may_exist(const CaptureOptions& options) {
    std::vector<fs::path> outputs = output_files(options);
    if (!options.out_dir) return outputs;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(*options.out_dir, ignored)) {
        if (is_frame_file_name(entry.path().filename().string(), options.frames)) outputs.push_back(entry.path());
    }
    return outputs;
}

int capture(int argc, char** argv) {
    const auto parsed = parse_capture_options(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<HelpRequested>(parsed)) {
        std::fputs(capture_usage().c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "capture: %s\n\n%s", error->message.c_str(), capture_usage().c_str());
        return failure_status;
    }
    const CaptureOptions& options = std::get<CaptureOptions>(parsed);
    std::vector<fs::path> outputs = outputs_that_may_exist(options);
    // An output that is the artwork itself (by another path or a link too)
    // would destroy it: refused before anything is written.
    if (const auto clash = whole_file::output_that_is_an_input(outputs, {options.asset})) {
        std::fprintf(stderr, "capture: %s is the artwork of --asset; it is not overwritten\n", clash->c_str());
        return failure_status;
    }
    if ((options.mp4 || options.share) && !Mp4Pipe::ffmpeg_installed()) {
        std::fprintf(stderr, "capture: %s needs ffmpeg, which is not installed (Debian package ffmpeg)\n",
                     options.mp4 ? "--mp4" : "--share");
        return failure_status;
    }
    // The artwork is read once, whole, before the run: a FIFO or a device
    // would block or never end, a file of another size would be half a
    // picture. A missing one is the program's to report, as on DOS.
    const whole_file::ExactInput artwork = whole_file::read_exact_file(options.asset, asset_block_size);
    if (!artwork.bytes && !artwork.absent) {
        std::fprintf(stderr, "capture: --asset %s\n", artwork.error.c_str());
        return failure_status;
    }
    const whole_file::MemoryFile artwork_copy("font.raw");
    if (artwork.bytes && !artwork_copy.write(*artwork.bytes)) {
        std::fprintf(stderr, "capture: cannot hold the artwork in memory: %s\n", std::strerror(errno));
        return failure_status;
    }
    std::error_code folder_error;
    if (options.out_dir) fs::create_directories(*options.out_dir, folder_error);
    if (folder_error) {
        std::fprintf(stderr, "capture: cannot make %s: %s\n", options.out_dir->c_str(), folder_error.message().c_str());
        return failure_status;
    }
    // An output that could not be written is refused before the run, as cp
    // refuses it, rather than after the whole render; --out's folder must
    // take new frame files too.
    if (options.out_dir) outputs.push_back(*options.out_dir / frame_file_name(1, options.frames));
    for (const fs::path& output : outputs) {
        if (const auto refusal = whole_file::refusal_to_write(output)) {
            std::fprintf(stderr, "capture: %s\n", refusal->c_str());
            return failure_status;
        }
    }
    ScreenPace screen;
    if (options.pc) {
        auto paced = ScreenPace::of_pc(options.program, *options.pc);
        if (const auto* error = std::get_if<std::string>(&paced)) {
            std::fprintf(stderr, "capture: --pc %s: %s\n", options.pc->c_str(), error->c_str());
            return failure_status;
        }
        screen = std::move(std::get<ScreenPace>(paced));
    }
    SharedPictures shared(options);
    if (auto error = shared.open()) {
        std::fprintf(stderr, "capture: %s\n", error->c_str());
        return failure_status;
    }

    std::string write_error;
    ProgressBar progress("capture " + options.program, options.frames);
    vpc::RunOptions run;
    // The program sees the artwork as "font.raw"; there is no "quarn.exe"
    // for it to rewrite, so it stays in the placeholder state.
    run.current_directory = fs::path("/nonexistent-capture-directory");
    run.file_overrides["font.raw"] = artwork.bytes ? artwork_copy.path() : options.asset;
    run.keys = options.keys;
    run.echo_text_to_fd = STDOUT_FILENO;
    run.sink = [&](const pc::PresentedFrame& frame) {
        if (options.out_dir) {
            IndexedPicture picture{frame_width,
                                   frame_height,
                                   {frame.pixels.begin(), frame.pixels.end()},
                                   palette_from_dac(frame.palette.data())};
            if (auto error =
                    write_indexed_png(*options.out_dir / frame_file_name(frame.number, options.frames), picture)) {
                write_error = *error;
                return false;
            }
        }
        auto error = shared.add_still(frame);
        if (!error) error = screen.show(frame, [&](const pc::PresentedFrame& retrace) { return shared.add(retrace); });
        if (error) {
            write_error = *error;
            return false;
        }
        progress.update(frame.number);
        return frame.number < options.frames;
    };
    const RegisteredProgram* program = find_program(options.program);
    const vpc::RunResult result = vpc::run_steps(program->init_steps, program->frame_steps, run);
    progress.finish();
    if (!write_error.empty()) shared.discard();
    if (auto error = shared.close(); error && write_error.empty()) write_error = *error;
    if (write_error.empty() && options.png_frame && result.frames_presented < options.png_frame->frame) {
        write_error = "the program ended after frame " + std::to_string(result.frames_presented) + ", before frame " +
                      std::to_string(options.png_frame->frame) + " of --png-frame";
    }
    if (!write_error.empty()) {
        std::fprintf(stderr, "capture: %s\n", write_error.c_str());
        return failure_status;
    }
    if (const auto bytes = shared.exact_video_bytes())
        std::fprintf(stderr, "capture: %s: %llu bytes, lossless\n", options.mp4->c_str(),
                     static_cast<unsigned long long>(*bytes));
    return result.return_code.value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard output (the program's text, `capture ... | head`)
    // must not end the tool: writes to it just fail.
    signal(SIGPIPE, SIG_IGN);
    // An interrupted render leaves its finished files and removes the one
    // being written.
    whole_file::remove_pending_files_on_interruption();
    try {
        return capture(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "capture: %s\n", error.what());
        return failure_status;
    }
}
