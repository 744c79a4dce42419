// The artwork tool's files are whole or absent: a write that fails ends the
// run at once with a message and status 2 and leaves no part of the file,
// and a run interrupted at random points (SIGINT, SIGTERM, or a write that
// fails because files may grow no further) leaves only files with the bytes
// of an uninterrupted run, and no temporary one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command_run.h"
#include "interrupted_run.h"
#include "programs_list.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;  // by path within the output folder

std::vector<std::string> tool_args(const fs::path& out) {
    return {ARTWORK_TOOL, "--assets", std::string(INTRO_SOURCE_DIR) + "/assets", "--out", out.string()};
}

// The regular files under `folder` (links not followed), with their bytes.
Files files_under(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>()};
    }
    return files;
}

// The names under `folder` whose bytes are not those of the same name in
// `whole`: a part of a file, or a temporary one left behind.
std::vector<std::string> broken_files(const fs::path& folder, const Files& whole) {
    std::vector<std::string> broken;
    for (const auto& [name, bytes] : files_under(folder)) {
        const auto it = whole.find(name);
        if (it == whole.end() || it->second != bytes) broken.push_back(name);
    }
    return broken;
}

class ArtworkOutputs : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const ScratchFolder out("artwork-whole");
        const auto started = std::chrono::steady_clock::now();
        ChildCommand command;
        command.arguments = tool_args(out.path());
        ASSERT_EQ(run_command(command, std::chrono::seconds(60)).status, 0);
        whole_run_time =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        whole = files_under(out.path());
    }
    static inline Files whole;  // what an uninterrupted run writes
    static inline std::chrono::microseconds whole_run_time{0};
};

std::string first_composed_program() {
    for (const ListedProgram& program : listed_programs) {
        if (program.artwork != "recipe") return std::string(program.name);
    }
    return {};
}

TEST_F(ArtworkOutputs, AFailedWriteEndsTheRunAtOnceWithStatusTwo) {
    const std::string first = first_composed_program();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(whole.count(first + "/font.raw") && whole.count("contact-sheet.png"));
    struct Case {
        std::string name;  // the output that cannot be written
        std::string reason;
        std::vector<std::string> written;  // the files before it, each whole
        std::string shell_before = "";     // run first, in the same shell
    };
    std::vector<std::string> all_but_the_sheet;
    for (const auto& [name, bytes] : whole) {
        if (name != "contact-sheet.png") all_but_the_sheet.push_back(name);
    }
    const Case cases[] = {
        // A name that is /dev/full: every write fails.
        {first + "/font.raw", "No space left on device", {}},
        {first + "/artwork.png", "No space left on device", {first + "/font.raw"}},
        {"contact-sheet.png", "No space left on device", all_but_the_sheet},
        // Files limited to 40 blocks: no asset image fits, the file stops
        // partway.
        {first + "/font.raw", "File too large", {}, "trap '' XFSZ; ulimit -f 40; "},
    };
    for (const Case& c : cases) {
        const ScratchFolder out("artwork-failed");
        if (c.shell_before.empty()) {
            fs::create_directories((out.path() / c.name).parent_path());
            fs::create_symlink("/dev/full", out.path() / c.name);
        }
        const std::vector<std::string> args = tool_args(out.path());
        std::string command = c.shell_before;
        for (const std::string& arg : args) command += "'" + arg + "' ";
        const CommandOutcome ended = run_command(command);
        EXPECT_EQ(ended.status, 2) << c.name << ": " << ended.output;
        const std::string message = "artwork: cannot write " + (out.path() / c.name).string() + ": " + c.reason;
        EXPECT_NE(ended.output.find(message), std::string::npos) << c.name << ": " << ended.output;
        EXPECT_EQ(broken_files(out.path(), whole), std::vector<std::string>{}) << c.name;
        std::vector<std::string> written;
        for (const auto& [name, bytes] : files_under(out.path())) written.push_back(name);
        EXPECT_EQ(written, c.written) << c.name << ": the run went on after the failure, or lost a file before it";
    }
}

TEST_F(ArtworkOutputs, AFolderThatCannotBeMadeIsStatusTwo) {
    const ScratchFolder out("artwork-folder");
    const std::string first = first_composed_program();
    std::ofstream(out.path() / first) << "a file where the folder goes";
    ChildCommand command;
    command.arguments = tool_args(out.path());
    command.output_with_errors = true;
    const CommandOutcome ended = run_command(command, std::chrono::seconds(60));
    EXPECT_EQ(ended.status, 2) << ended.output;
    EXPECT_NE(ended.output.find("artwork: cannot make the folder " + (out.path() / first).string()), std::string::npos)
        << ended.output;
}

// Before: a read-only output was silently replaced, status 0, and every
// replaced file took the umask's mode. Root may write any file, as with cp:
// the read-only row runs as nobody when the suite runs as root.
TEST_F(ArtworkOutputs, AnOutputThatCouldNotBeWrittenIsRefusedBeforeAnyCompositionAndOthersKeepTheirMode) {
    const std::string first = first_composed_program();
    const bool root = geteuid() == 0;
    // As root, nobody must reach the tool and the sources (not so in a
    // checkout under /root).
    if (root && run_command(as_plain_user_shell() + "test -x " + std::string(ARTWORK_TOOL) + " -a -r " +
                            INTRO_SOURCE_DIR + "/assets")
                        .status != 0)
        GTEST_SKIP() << "nobody cannot run " << ARTWORK_TOOL;
    struct Case {
        const char* what;
        std::string put;  // made before the run, under the output folder
        bool as_folder;
        bool needs_a_plain_user;
        std::string message;
    };
    const Case cases[] = {
        {"a read-only artwork", first + "/font.raw", false, true, first + "/font.raw: Permission denied"},
        {"a folder for the contact sheet", "contact-sheet.png", true, false, "contact-sheet.png: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder out("artwork-refused");
        chmod(out.path().c_str(), 0777);
        fs::create_directories(out.path() / first);
        chmod((out.path() / first).c_str(), 0777);
        if (c.as_folder) fs::create_directory(out.path() / c.put);
        else {
            std::ofstream(out.path() / c.put) << "old";
            chmod((out.path() / c.put).c_str(), 0444);
        }
        ChildCommand command;
        if (c.needs_a_plain_user) command.arguments = as_plain_user();
        for (const std::string& arg : tool_args(out.path())) command.arguments.push_back(arg);
        command.output_with_errors = true;
        const CommandOutcome refused = run_command(command, std::chrono::seconds(60));
        EXPECT_EQ(refused.status, 2) << refused.output;
        EXPECT_NE(refused.output.find("artwork: cannot write " + (out.path() / "").string() + c.message),
                  std::string::npos)
            << refused.output;
        EXPECT_EQ(files_under(out.path()).size(), c.as_folder ? 0u : 1u) << "a file was written";
    }
    // A file the run may replace keeps its mode.
    const ScratchFolder out("artwork-mode");
    fs::create_directories(out.path() / first);
    std::ofstream(out.path() / first / "artwork.png") << "old";
    chmod((out.path() / first / "artwork.png").c_str(), 0600);
    ChildCommand command;
    command.arguments = tool_args(out.path());
    ASSERT_EQ(run_command(command, std::chrono::seconds(60)).status, 0);
    EXPECT_EQ(files_under(out.path()), whole);
    EXPECT_EQ(fs::status(out.path() / first / "artwork.png").permissions(), fs::perms(0600));
}

TEST_F(ArtworkOutputs, ARunInterruptedAtRandomPointsLeavesOnlyWholeFiles) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", an uninterrupted run " + std::to_string(whole_run_time.count()) +
                 " us");
    constexpr int runs = 30;
    int cut_off = 0;  // runs that the interruption ended before their end
    for (int run = 0; run < runs; ++run) {
        const ScratchFolder out("artwork-interrupted");
        Interruption interruption;
        if (run % 3 != 2) {
            interruption.signal_number = run % 2 ? SIGINT : SIGTERM;
            interruption.signal_after = std::chrono::microseconds(
                std::uniform_int_distribution<long>(0, whole_run_time.count() * 3 / 2)(random));
        } else {
            interruption.file_limit = std::uniform_int_distribution<rlim_t>(1, 80000)(random);
        }
        const int status = run_interrupted(tool_args(out.path()), interruption);
        const std::string how = describe(interruption);
        const InterruptedEnd end = how_it_ended(status, interruption);
        EXPECT_NE(end, InterruptedEnd::wrong) << how << ": wait status " << status;
        const bool finished = end == InterruptedEnd::finished;
        if (!finished) ++cut_off;
        EXPECT_EQ(broken_files(out.path(), whole), std::vector<std::string>{}) << how;
    }
    EXPECT_GT(cut_off, 0) << "no run was cut off: the interruptions came too late";
}

}  // namespace
