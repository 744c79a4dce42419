// The capture tool's files are whole or absent: a write that fails ends the
// run at once with status 2, an output that is the artwork is refused before
// anything is written, and a render interrupted at random points (SIGINT,
// SIGTERM, or a write that fails because the file may grow no further)
// leaves only complete files under their final names and no temporary one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "command_run.h"
#include "gif_decoder.h"
#include "indexed_png.h"
#include "interrupted_run.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string artwork = std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw";

std::vector<std::string> capture_args(const std::vector<std::string>& more) {
    std::vector<std::string> args = {CAPTURE_TOOL, "--program", "plasma", "--asset", artwork};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool ffprobe_reads(const fs::path& mp4) {
    return run_command("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 " +
                       mp4.string())
               .status == 0;
}

// Every file under `folder` is complete; names every one that is not.
std::vector<std::string> broken_files(const fs::path& folder) {
    std::vector<std::string> broken;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) continue;
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        bool whole = false;
        if (name.front() == '.') {
            whole = false;  // a temporary file left behind
        } else if (path.extension() == ".png") {
            const auto picture = read_indexed_png(path);
            whole = picture && !picture->pixels.empty();
        } else if (path.extension() == ".gif") {
            GifSize size;
            whole = !read_gif(path, size, [](const DecodedGif::Frame&) {});
        } else if (path.extension() == ".mp4") {
            whole = ffprobe_reads(path);
        }
        if (!whole) broken.push_back(path.string());
    }
    return broken;
}

bool ffmpeg_installed() { return run_command("command -v ffmpeg >/dev/null").status == 0; }

TEST(WholeOutputs, AFailedWriteEndsTheRunAtOnceWithStatusTwo) {
    // Before: the GIF writer saw the failure only at the end, after
    // 4294967295 frames.
    std::vector<std::string> outputs = {"--gif", "--png-frame"};
    if (ffmpeg_installed()) outputs.push_back("--mp4");
    for (const std::string& output : outputs) {
        ChildCommand command;
        command.arguments = capture_args({"--frames", "4294967295", "--scale", "1"});
        command.arguments.push_back(output);
        if (output == "--png-frame") command.arguments.push_back("3");
        command.arguments.push_back("/dev/full");
        command.output_with_errors = true;
        const CommandOutcome ended = run_command(command, 60s);
        EXPECT_EQ(ended.status, 2) << output << ": " << ended.output;
        // In the tool's own words, with the reason (ffmpeg gives its own).
        const std::string message = output == "--mp4" ? "capture: ffmpeg stopped taking frames for /dev/full"
                                                       : "capture: cannot write /dev/full: No space left on device";
        EXPECT_NE(ended.output.find(message), std::string::npos) << output << ": " << ended.output;
        EXPECT_EQ(ended.output.find("libpng"), std::string::npos) << output << ": " << ended.output;
    }
}

TEST(WholeOutputs, AnOutputThatIsTheArtworkIsRefusedBeforeAnythingIsWritten) {
    const ScratchFolder scratch("whole-outputs");
    const fs::path asset = scratch.path() / "font.raw";
    fs::copy_file(artwork, asset);
    fs::create_hard_link(asset, scratch.path() / "linked.raw");
    fs::create_directory(scratch.path() / "frames");
    fs::create_hard_link(asset, scratch.path() / "frames" / "00002.png");
    const std::string second_path = (scratch.path() / "frames" / ".." / "font.raw").string();
    const std::string link = (scratch.path() / "linked.raw").string();
    const std::vector<std::vector<std::string>> outputs = {
        {"--gif", asset.string()},
        {"--png-frame", "2", asset.string()},
        {"--mp4", second_path},
        {"--gif", link},
        {"--out", (scratch.path() / "frames").string()},
    };
    const std::vector<uint8_t> before = scratch.read("font.raw");
    for (const auto& output : outputs) {
        std::vector<std::string> args = {CAPTURE_TOOL, "--program", "plasma", "--asset", asset.string(), "--frames", "3"};
        args.insert(args.end(), output.begin(), output.end());
        ChildCommand command;
        command.arguments = args;
        command.output_with_errors = true;
        const CommandOutcome refused = run_command(command, 60s);
        EXPECT_EQ(refused.status, 2) << output[0];
        EXPECT_NE(refused.output.find("is the artwork of --asset"), std::string::npos) << refused.output;
        EXPECT_EQ(scratch.read("font.raw"), before) << output[0] << " changed the artwork";
    }
    // Nothing was written: no frame beside the link, no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() / "frames"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 3);
}

TEST(WholeOutputs, ASigintIgnoredAtTheStartStaysIgnoredAndSigtermStillCleansUp) {
    const ScratchFolder scratch("ignored-sigint");
    Interruption started_in_background;
    started_in_background.sigint_ignored = true;
    const pid_t child = start_interrupted(
        capture_args({"--frames", "4294967295", "--gif", (scratch.path() / "a.gif").string()}), started_in_background);
    std::this_thread::sleep_for(300ms);
    kill(child, SIGINT);
    std::this_thread::sleep_for(300ms);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "ended by an ignored SIGINT: wait status " << status;
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 0)
        << "the temporary GIF was left";
}

TEST(WholeOutputs, ARenderInterruptedAtRandomPointsLeavesOnlyWholeFiles) {
    const bool with_mp4 = ffmpeg_installed();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    constexpr int runs = 18;
    for (int run = 0; run < runs; ++run) {
        const ScratchFolder scratch("interrupted");
        const fs::path& folder = scratch.path();
        std::vector<std::string> outputs = {"--frames",    "60",  "--scale", "1", "--gif", (folder / "a.gif").string(),
                                            "--png-frame", "30",  (folder / "a.png").string(),
                                            "--out",       (folder / "frames").string()};
        // ffmpeg is slow to start and busy: in every third run only.
        if (with_mp4 && run % 3 == 0) {
            outputs.push_back("--mp4");
            outputs.push_back((folder / "a.mp4").string());
        }
        Interruption interruption;
        std::string how;
        switch (run % 3) {
            case 0:
            case 1: {
                interruption.signal_number = run % 2 ? SIGINT : SIGTERM;
                const int after_ms = std::uniform_int_distribution(0, 600)(random);
                interruption.signal_after = std::chrono::milliseconds(after_ms);
                how = std::string(run % 2 ? "SIGINT" : "SIGTERM") + " after " + std::to_string(after_ms) + " ms";
                break;
            }
            default:
                interruption.file_limit = std::uniform_int_distribution<rlim_t>(1, 400000)(random);
                how = "files limited to " + std::to_string(interruption.file_limit) + " bytes";
                break;
        }
        const int status = run_interrupted(capture_args(outputs), interruption);
        if (interruption.signal_number) {
            // Killed by the signal (a shell shows 130 or 143), or done before it.
            const bool by_signal = WIFSIGNALED(status) && WTERMSIG(status) == interruption.signal_number;
            const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            EXPECT_TRUE(by_signal || finished) << how << ": wait status " << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << how << ": wait status " << status;
            EXPECT_TRUE(WEXITSTATUS(status) == 2 || WEXITSTATUS(status) == 0) << how << ": " << WEXITSTATUS(status);
        }
        EXPECT_EQ(broken_files(folder), std::vector<std::string>{}) << how;
    }
}

}  // namespace
