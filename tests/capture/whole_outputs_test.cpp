// The capture tool's files are whole or absent: a write that fails ends the
// run at once with status 2, an output that is the artwork is refused before
// anything is written, and a render interrupted at random points (SIGINT,
// SIGTERM, or a write that fails because the file may grow no further)
// leaves only complete files under their final names and no temporary one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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
    return run_command("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 " + mp4.string())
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
    if (ffmpeg_installed()) outputs.insert(outputs.end(), {"--mp4", "--share"});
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
        const bool video = output == "--mp4" || output == "--share";
        const std::string message = video ? "capture: ffmpeg stopped taking frames for /dev/full"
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
        std::vector<std::string> args = {CAPTURE_TOOL,   "--program", "plasma", "--asset",
                                         asset.string(), "--frames",  "3"};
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
        std::vector<std::string> outputs = {"--frames",
                                            "60",
                                            "--scale",
                                            "1",
                                            "--gif",
                                            (folder / "a.gif").string(),
                                            "--png-frame",
                                            "30",
                                            (folder / "a.png").string(),
                                            "--out",
                                            (folder / "frames").string()};
        // ffmpeg is slow to start and busy: in every third run only.
        if (with_mp4 && run % 3 == 0) {
            outputs.insert(outputs.end(), {"--mp4", (folder / "a.mp4").string()});
            if (run % 2 == 0) outputs.insert(outputs.end(), {"--share", (folder / "b.mp4").string()});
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

// An output that could not be written is refused before anything is
// rendered, as cp refuses it: the run asks for 4294967295 frames, so a
// refusal that came after the render would never come. Root may write any
// file, as with cp, so the runs that need a plain user's limits are made as
// nobody when the suite runs as root.
struct UnwritableOutput {
    const char* what;
    std::vector<std::string> outputs;  // FOLDER stands for the scratch folder
    const char* message;
    bool needs_a_plain_user;  // refused for a user who lacks the permission
    bool needs_root;          // to make another user's file
};

TEST(WholeOutputs, AnOutputThatCouldNotBeWrittenIsRefusedBeforeTheRender) {
    const bool root = geteuid() == 0;
    // As root, nobody must reach the tool and its artwork (not so in a
    // checkout under /root).
    if (root && run_command(as_plain_user_shell() + CAPTURE_TOOL + " --program plasma --asset " + artwork +
                            " --frames 1 >/dev/null")
                        .status != 0)
        GTEST_SKIP() << "nobody cannot run " << CAPTURE_TOOL << " with " << artwork;
    const UnwritableOutput cases[] = {
        {"a read-only file",
         {"--gif", "FOLDER/read-only.gif"},
         "cannot write FOLDER/read-only.gif: Permission denied",
         true,
         false},
        {"another user's file",
         {"--png-frame", "3", "FOLDER/roots.png"},
         "cannot write FOLDER/roots.png: Permission denied",
         true,
         true},
        {"a folder it may not write",
         {"--mp4", "FOLDER/shut/a.mp4"},
         "cannot write FOLDER/shut/a.mp4: Permission denied",
         true,
         false},
        {"frames in a folder it may not write", {"--out", "FOLDER/shut"}, "cannot write FOLDER/shut/", true, false},
        {"a folder", {"--share", "FOLDER/shut"}, "cannot write FOLDER/shut: Is a directory", false, false},
        {"a missing folder",
         {"--png-frame", "9", "FOLDER/none/a.png"},
         "cannot write FOLDER/none/a.png: No such file",
         false,
         false},
        {"one file twice",
         {"--gif", "FOLDER/a", "--png-frame", "2", "FOLDER/a"},
         "FOLDER/a is named by two outputs",
         false,
         false},
        {"one file by a link",
         {"--gif", "FOLDER/read-only.gif", "--mp4", "FOLDER/link.gif"},
         "FOLDER/read-only.gif is named by two outputs",
         false,
         false},
        {"an empty name", {"--gif", ""}, "--gif needs a file name, not ''", false, false},
    };
    for (const UnwritableOutput& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_root && !root) continue;  // another user's file cannot be made
        const ScratchFolder scratch("unwritable");
        const std::string folder = scratch.path().string();
        chmod(folder.c_str(), 0777);
        scratch.write("read-only.gif", {'o', 'l', 'd'});
        chmod((scratch.path() / "read-only.gif").c_str(), 0444);
        fs::create_symlink(scratch.path() / "read-only.gif", scratch.path() / "link.gif");
        scratch.write("roots.png", {'o', 'l', 'd'});  // the test's own: root's when run as root
        chmod((scratch.path() / "roots.png").c_str(), 0644);
        fs::create_directory(scratch.path() / "shut");
        chmod((scratch.path() / "shut").c_str(), 0555);
        auto in_folder = [&](std::string text) {
            for (size_t at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER"))
                text.replace(at, 6, folder);
            return text;
        };
        ChildCommand command;
        if (c.needs_a_plain_user) command.arguments = as_plain_user();
        for (const std::string& arg : capture_args({"--frames", "4294967295"})) command.arguments.push_back(arg);
        for (const std::string& output : c.outputs) command.arguments.push_back(in_folder(output));
        command.output_with_errors = true;
        const CommandOutcome refused = run_command(command, 20s);
        EXPECT_EQ(refused.status, 2) << refused.output;
        EXPECT_NE(refused.output.find("capture: " + in_folder(c.message)), std::string::npos) << refused.output;
        EXPECT_EQ(scratch.read("read-only.gif"), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(scratch.read("roots.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(fs::status(scratch.path() / "read-only.gif").permissions(), fs::perms(0444));
        EXPECT_TRUE(fs::is_empty(scratch.path() / "shut"));
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 4)
            << "a file was written";
    }
}

TEST(WholeOutputs, AReplacedOutputKeepsItsMode) {
    // Before: 0600 became the umask's 0644.
    const ScratchFolder scratch("kept-mode");
    for (const char* name : {"a.gif", "a.png", "a.mp4"}) {
        scratch.write(name, {'o'});
        chmod((scratch.path() / name).c_str(), 0600);
    }
    std::vector<std::string> outputs = {"--frames",
                                        "4",
                                        "--gif",
                                        (scratch.path() / "a.gif").string(),
                                        "--png-frame",
                                        "2",
                                        (scratch.path() / "a.png").string()};
    if (ffmpeg_installed()) outputs.insert(outputs.end(), {"--mp4", (scratch.path() / "a.mp4").string()});
    ChildCommand command;
    command.arguments = capture_args(outputs);
    command.output_with_errors = true;
    const CommandOutcome made = run_command(command, 60s);
    ASSERT_EQ(made.status, 0) << made.output;
    for (const char* name : {"a.gif", "a.png", "a.mp4"}) {
        EXPECT_GT(fs::file_size(scratch.path() / name), 1u) << name << " was not replaced";
        EXPECT_EQ(fs::status(scratch.path() / name).permissions(), fs::perms(0600)) << name;
    }
}

// Before: a SIGKILL left the hidden temporary files (up to 104 MB) that no
// later run removed, and the orphaned ffmpeg went on writing its own. Now the
// files being written have no name, and ffmpeg dies with the tool. The test
// adopts the tool's orphans (a child subreaper) to see that ffmpeg ends.
TEST(WholeOutputs, ASigkillLeavesNoFileAndNoFfmpeg) {
    if (!ffmpeg_installed()) GTEST_SKIP() << "no ffmpeg";
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const ScratchFolder scratch("killed");
    const fs::path& folder = scratch.path();
    for (const int after_ms : {50, 400, 1200}) {
        SCOPED_TRACE("SIGKILL after " + std::to_string(after_ms) + " ms");
        const pid_t child = start_interrupted(
            capture_args({"--frames", "4294967295", "--gif", (folder / "a.gif").string(), "--mp4",
                          (folder / "a.mp4").string(), "--share", (folder / "b.mp4").string(), "--png-frame", "100000",
                          (folder / "a.png").string(), "--out", (folder / "frames").string()}),
            Interruption{});
        std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
        // Every orphan (the two ffmpegs) ends with the tool: killed, not
        // left to finish its video from what the pipe still held.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        pid_t orphan = 0;
        while ((orphan = waitpid(-1, &status, WNOHANG)) >= 0 && std::chrono::steady_clock::now() < deadline) {
            if (orphan == 0) std::this_thread::sleep_for(10ms);
            else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "orphan's wait status " << status;
        }
        EXPECT_EQ(orphan, -1) << "a process of the tool outlived it";
        if (orphan >= 0) {
            kill(-child, SIGKILL);
            while (waitpid(-1, nullptr, 0) > 0) {
            }
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".png") << entry.path();
            EXPECT_NE(entry.path().filename().string().front(), '.') << "left: " << entry.path();
        }
        EXPECT_FALSE(fs::exists(folder / "a.gif"));
        EXPECT_FALSE(fs::exists(folder / "a.mp4"));
        EXPECT_FALSE(fs::exists(folder / "b.mp4"));
        fs::remove_all(folder / "frames");
    }
}

}  // namespace
