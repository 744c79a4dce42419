// The build's embedding tool on bad input: a message and a status, never an
// abort.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "command_run.h"
#include "interrupted_run.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbedTool, BadInputIsAMessageAndAStatus) {
    ScratchFolder folder;
    folder.write("short.raw", std::vector<uint8_t>(100, 7));
    folder.write("long.raw", std::vector<uint8_t>(64769, 7));
    const std::string fifo = (folder.path() / "artwork.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = (folder.path() / "out.cpp").string();
    struct Case {
        std::string args;
        int status;
        std::string message;
        std::string shell_before = "";  // run first, in the same shell
    };
    const Case cases[] = {
        {"--asset " + (folder.path() / "none.raw").string() + " --out " + out, 1, "embed_storage: cannot read "},
        // The artwork must be a regular file of its size, refused at once
        // otherwise: a FIFO blocked for ever, /dev/zero grew to 2.1 GB and
        // ended in std::bad_alloc.
        {"--asset " + (folder.path() / "short.raw").string() + " --out " + out, 1,
         "short.raw holds 100 bytes, not 64768"},
        {"--asset " + (folder.path() / "long.raw").string() + " --out " + out, 1,
         "long.raw holds 64769 bytes, not 64768"},
        {"--asset " + fifo + " --out " + out, 1, "artwork.fifo is a FIFO, not a regular file of 64768 bytes"},
        {"--asset /dev/zero --out " + out, 1, "/dev/zero is a device, not a regular file of 64768 bytes"},
        {"--asset " + folder.path().string() + " --out " + out, 1, " is a folder, not a regular file of 64768 bytes"},
        // A file that grows while it is read, from a writer that never stops.
        {"--asset " + (folder.path() / "growing.raw").string() + " --out " + out, 1, "growing.raw ",
         "yes > " + (folder.path() / "growing.raw").string() +
             " 2>/dev/null & writer=$!; sleep 0.1; "
             "trap 'kill $writer' EXIT; "},
        // An output that could not be written is refused before the run.
        {"--asset " + std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw --out " + folder.path().string(), 2,
         "embed_storage: cannot write " + folder.path().string() + ": Is a directory"},
        {"--asset " + std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw --out " + folder.path().string() +
             "/no/such/folder/out.cpp",
         2, "embed_storage: cannot write "},
        {"--asset " + std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw --out /dev/full", 2,
         "embed_storage: cannot write /dev/full"},
        // Files limited to 32 blocks: the scratch executable cannot be
        // written whole, which is the tool's failure, not the artwork's.
        {"--asset " + std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw --out " + out, 2,
         "embed_storage: cannot write the scratch file ", "trap '' XFSZ; ulimit -f 32; "},
        {"--asset a --out b --asset c", 2, "embed_storage: option --asset given twice"},
        {"--bogus x --asset a --out b", 2, "embed_storage: unknown option --bogus"},
        {"--asset a --out", 2, "embed_storage: option --out needs a value"},
        {"--asset a", 2, "embed_storage: --asset and --out are required"},
        {"--asset '' --out b", 2, "embed_storage: --asset and --out are required, each with a file name"},
        {"--asset a --out ''", 2, "embed_storage: --asset and --out are required, each with a file name"},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = run_command(c.shell_before + EMBED_TOOL + " " + c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.args << ": " << outcome.output;
    }
    EXPECT_FALSE(fs::exists(out)) << "nothing is written for a failed embedding";
}

// Before: a read-only output was silently replaced, status 0, and a
// replaced file took the umask's mode. Root may write any file, as with cp:
// the read-only run is made as nobody when the suite runs as root.
TEST(EmbedTool, AReadOnlyOutputIsRefusedBeforeTheRunAndAReplacedOneKeepsItsMode) {
    ScratchFolder folder;
    chmod(folder.path().c_str(), 0777);
    folder.write("out.cpp", {'o', 'l', 'd'});
    const fs::path out = folder.path() / "out.cpp";
    chmod(out.c_str(), 0444);
    const std::string artwork = std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw";
    const std::string plain_user = as_plain_user_shell();
    // As root, nobody must reach the tool and the artwork (not so in a
    // checkout under /root).
    if (!plain_user.empty() && run_command(plain_user + "test -x " + EMBED_TOOL + " -a -r " + artwork).status != 0)
        GTEST_SKIP() << "nobody cannot run " << EMBED_TOOL;
    const CommandOutcome refused =
        run_command(plain_user + EMBED_TOOL + " --asset " + artwork + " --out " + out.string());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("embed_storage: cannot write " + out.string() + ": Permission denied"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(folder.read("out.cpp"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    chmod(out.c_str(), 0640);
    const CommandOutcome made = run_command(std::string(EMBED_TOOL) + " --asset " + artwork + " --out " + out.string());
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_GT(folder.read("out.cpp").size(), 3u);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
}

TEST(EmbedTool, AnOutputThatIsTheArtworkIsRefused) {
    ScratchFolder folder;
    const std::vector<uint8_t> artwork(64768, 9);
    folder.write("font.raw", artwork);
    const std::filesystem::path asset = folder.path() / "font.raw";
    std::filesystem::create_directory(folder.path() / "sub");
    std::filesystem::create_hard_link(asset, folder.path() / "linked.raw");
    for (const std::filesystem::path& out :
         {asset, folder.path() / "sub" / ".." / "font.raw", folder.path() / "linked.raw"}) {
        const CommandOutcome outcome =
            run_command(std::string(EMBED_TOOL) + " --asset " + asset.string() + " --out " + out.string());
        EXPECT_EQ(outcome.status, 2) << out;
        EXPECT_NE(outcome.output.find("is the artwork of --asset"), std::string::npos) << outcome.output;
        EXPECT_EQ(folder.read("font.raw"), artwork) << out;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              3);
}

// The names in `folder` and the folders under it, from it.
std::vector<std::string> names_under(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The embedding is a first run on the virtual PC, with an executable and an
// artwork of its own: a run cut off at any point leaves neither behind, in
// the temporary folder or elsewhere, and its output whole or absent. Each
// run has a folder of its own as /tmp, which holds the artwork and the
// output's folder, and must hold nothing else afterwards.
TEST(EmbedTool, ARunInterruptedAtRandomPointsLeavesNothingBehind) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const std::vector<uint8_t> artwork = bytes_of(std::string(INTRO_SOURCE_DIR) + "/assets/plasma/font.raw");
    const std::vector<std::string> args = {EMBED_TOOL, "--asset", "/tmp/font.raw", "--out", "/tmp/out/out.cpp"};
    const auto fresh_tmp = [&](const ScratchFolder& tmp) {
        tmp.write("font.raw", artwork);
        fs::create_directory(tmp.path() / "out");
    };
    const std::vector<std::string> untouched = {"font.raw", "out"};
    const std::vector<std::string> embedded = {"font.raw", "out", "out/out.cpp"};

    const ScratchFolder whole_tmp("embed-whole");
    fresh_tmp(whole_tmp);
    Interruption none;
    none.private_tmp = whole_tmp.path();
    const auto started = std::chrono::steady_clock::now();
    const int whole_status = run_interrupted(args, none);
    const auto run_time =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    if (WIFEXITED(whole_status) && WEXITSTATUS(whole_status) == no_private_tmp_status)
        GTEST_SKIP() << "a mount namespace of its own, for a private /tmp, needs root";
    ASSERT_EQ(whole_status, 0);
    ASSERT_EQ(names_under(whole_tmp.path()), embedded);
    const std::vector<uint8_t> whole = whole_tmp.read("out/out.cpp");
    SCOPED_TRACE("seed " + std::to_string(seed) + ", an uninterrupted run " + std::to_string(run_time.count()) + " us");

    constexpr int runs = 120;
    int cut_off = 0;  // runs that the interruption ended before their end
    for (int run = 0; run < runs; ++run) {
        const ScratchFolder tmp("embed-interrupted");
        fresh_tmp(tmp);
        Interruption interruption;
        interruption.private_tmp = tmp.path();
        if (run % 4 != 3) {
            interruption.signal_number = run % 2 ? SIGINT : SIGTERM;
            interruption.signal_after =
                std::chrono::microseconds(std::uniform_int_distribution<long>(0, run_time.count() * 6 / 5)(random));
        } else {
            interruption.file_limit = std::uniform_int_distribution<rlim_t>(1, whole.size() + 1000)(random);
        }
        const int status = run_interrupted(args, interruption);
        const std::string how = describe(interruption);
        const InterruptedEnd end = how_it_ended(status, interruption);
        EXPECT_NE(end, InterruptedEnd::wrong) << how << ": wait status " << status;
        const bool finished = end == InterruptedEnd::finished;
        if (!finished) ++cut_off;
        // A run cut off after its output took its name (between the rename
        // and the exit) leaves the output whole.
        const std::vector<std::string> left = names_under(tmp.path());
        if (finished || left == embedded) {
            EXPECT_EQ(left, embedded) << how;
            EXPECT_EQ(tmp.read("out/out.cpp"), whole) << how;
        } else {
            EXPECT_EQ(left, untouched) << how;
        }
        EXPECT_EQ(tmp.read("font.raw"), artwork) << how;
    }
    EXPECT_GT(cut_off, 0) << "no run was cut off: the interruptions came too late";
}

}  // namespace
