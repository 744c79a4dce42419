// The MZ image writer run as the build runs it: an executable written whole
// or not at all, and misuses refused with status 2 before anything is
// written.
#include <gtest/gtest.h>

#include <filesystem>

#include "built_executables.h"
#include "command_run.h"
#include "headless_run.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Passes the options after the tool's path and captures the error output together with the normal
// one, because the misuse test looks for its messages in that single string.
CommandOutcome run_mzimage(const std::vector<std::string>& options) {
    ChildCommand command;
    command.arguments = {MZIMAGE_TOOL};
    command.arguments.insert(command.arguments.end(), options.begin(), options.end());
    command.output_with_errors = true;
    return run_command(command, 60s);
}

// Counts the direct entries only. The iterator leaves out "." and "..", so a folder holding just
// program.elf and P.EXE gives 2.
size_t entries(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class MzimageTool : public ::testing::Test {
protected:
    // Works on a copy of the ELF file, since the misuse test names it as the output. built_ stays
    // the executable that came with the same ELF file, to compare against.
    void SetUp() override {
        const auto built = built_dos_executables();
        ASSERT_FALSE(built.empty()) << "no DOS executable in this build";
        fs::copy_file(built.front().elf, elf_);
        built_ = built.front().executable;
    }
    // Members are initialised in the order of declaration, and elf_ takes its path from scratch_,
    // so scratch_ must stay first.
    const ScratchFolder scratch_{"mzimage"};
    const fs::path elf_ = scratch_.path() / "program.elf";
    fs::path built_;
};

TEST_F(MzimageTool, WritesTheSameExecutableAsTheBuildWhole) {
    const CommandOutcome written = run_mzimage({"--elf", elf_.string(), "--out", (scratch_.path() / "P.EXE").string()});
    ASSERT_EQ(written.status, 0) << written.output;
    EXPECT_EQ(scratch_.read("P.EXE"), read_binary_file(built_));
    // The two entries are program.elf and P.EXE.
    EXPECT_EQ(entries(scratch_.path()), 2u) << "a temporary file was left";
}

TEST_F(MzimageTool, RefusesMisusesWithStatusTwoAndWritesNothing) {
    const std::vector<uint8_t> elf_bytes = scratch_.read("program.elf");
    // The link is a second name for the same file, so comparing path strings would not notice it.
    // It also makes the folder hold two entries before any run, so P.EXE or a temporary file would
    // be a third.
    fs::create_hard_link(elf_, scratch_.path() / "linked.elf");
    const std::string out = (scratch_.path() / "P.EXE").string();
    struct Misuse {
        const char* what;
        std::vector<std::string> options;
        const char* message;
    };
    // Opening /dev/full succeeds and writing to it fails for lack of space, so that case reaches
    // the write error itself.
    const Misuse misuses[] = {
        {"the ELF file as output", {"--elf", elf_.string(), "--out", elf_.string()}, "is the ELF file of --elf"},
        {"a hard link to it",
         {"--elf", elf_.string(), "--out", (scratch_.path() / "linked.elf").string()},
         "is the ELF file of --elf"},
        {"--elf twice", {"--elf", elf_.string(), "--elf", elf_.string(), "--out", out}, "given twice"},
        {"--out twice", {"--elf", elf_.string(), "--out", out, "--out", out}, "given twice"},
        {"a full device", {"--elf", elf_.string(), "--out", "/dev/full"}, "cannot write /dev/full"},
    };
    for (const Misuse& misuse : misuses) {
        const CommandOutcome refused = run_mzimage(misuse.options);
        EXPECT_EQ(refused.status, 2) << misuse.what << ": " << refused.output;
        EXPECT_NE(refused.output.find(misuse.message), std::string::npos) << misuse.what << ": " << refused.output;
        EXPECT_EQ(scratch_.read("program.elf"), elf_bytes) << misuse.what << " changed the ELF file";
        EXPECT_EQ(entries(scratch_.path()), 2u) << misuse.what << " left a file";
    }
}

}  // namespace
