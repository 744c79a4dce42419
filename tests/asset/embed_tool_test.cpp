// The build's embedding tool on bad input: a message and a status, never an
// abort.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_run.h"
#include "scratch_folder.h"

namespace {

TEST(EmbedTool, BadInputIsAMessageAndAStatus) {
    ScratchFolder folder;
    folder.write("short.raw", std::vector<uint8_t>(100, 7));
    const std::string out = (folder.path() / "out.cpp").string();
    struct Case {
        std::string args;
        int status;
        const char* message;
        std::string shell_before = "";  // run first, in the same shell
    };
    const Case cases[] = {
        {"--asset " + (folder.path() / "none.raw").string() + " --out " + out, 1, "embed_storage: cannot read "},
        {"--asset " + (folder.path() / "short.raw").string() + " --out " + out, 1, "was not embedded"},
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
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = run_command(c.shell_before + EMBED_TOOL + " " + c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.args << ": " << outcome.output;
    }
    EXPECT_TRUE(folder.read("out.cpp").empty()) << "nothing is written for a failed embedding";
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

}  // namespace
