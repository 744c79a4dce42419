// The artwork tool rebuilds the committed font.raw files byte for byte from
// the sources, and refuses sources that break the artwork's rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "artwork_file.h"
#include "command_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path source_assets = fs::path(INTRO_SOURCE_DIR) / "assets";

// A fresh folder for one test, removed afterwards.
class ScratchFolder : public testing::Test {
protected:
    // The process id keeps test processes running at the same time apart, and the test name keeps
    // the tests of one process apart.
    fs::path folder = fs::temp_directory_path() / ("artwork-" + std::to_string(getpid()) + "-" + test_name());

    static std::string test_name() {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a slash, which would make a nested path:
        // WithAnError/GlyphMissing becomes WithAnError-GlyphMissing.
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }
    void SetUp() override {
        // An earlier run that ended before TearDown may have left a folder of the same name, and
        // its files would count as the tool's output.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static int run_tool(const fs::path& assets, const fs::path& out) {
        // The quotes keep paths with spaces whole in the shell. Error text is dropped because
        // callers judge the tool by its status alone.
        std::string command = "'" + std::string(ARTWORK_TOOL) + "' --assets '" + assets.string() + "' --out '" +
                              out.string() + "' 2>/dev/null";
        return run_command(command).status;
    }
};

using Rebuild = ScratchFolder;

// Every assets/<name>/ with a font.raw belongs to a program of the list, and
// every listed program has one; the tool writes each, byte for byte, and
// nothing else.
TEST_F(Rebuild, GivesTheCommittedBytesOfEveryProgramsArtwork) {
    ASSERT_EQ(run_tool(source_assets, folder), 0);
    std::vector<std::string> committed_folders;
    for (const auto& entry : fs::directory_iterator(source_assets)) {
        if (fs::exists(entry.path() / "font.raw")) committed_folders.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so both sides of each list comparison are sorted
    // first.
    std::sort(committed_folders.begin(), committed_folders.end());
    std::vector<std::string> listed = listed_program_names();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(committed_folders, listed) << "the folders of assets/ holding a font.raw";

    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder)) written.push_back(entry.path().filename().string());
    std::vector<std::string> expected = {"contact-sheet.png"};
    const std::vector<std::string> recipes = programs_composed_as({"recipe"});
    for (const std::string& program : committed_folders) {
        // A recipe's program is reported and left out of the expected names, and the loop goes on
        // to check the others.
        if (std::find(recipes.begin(), recipes.end(), program) != recipes.end()) {
            ADD_FAILURE() << program << ": the artwork tool does not rebuild a recipe's artwork";
            continue;
        }
        expected.push_back(program);
        std::vector<uint8_t> rebuilt = read_bytes(folder / program / "font.raw");
        std::vector<uint8_t> committed = read_bytes(committed_artwork_path(program));
        // The mismatch call below takes no end for the committed bytes, so unequal sizes must stop
        // the test before it could read past them.
        ASSERT_EQ(rebuilt.size(), committed.size()) << program;
        auto [differs, _] = std::mismatch(rebuilt.begin(), rebuilt.end(), committed.begin());
        EXPECT_EQ(differs, rebuilt.end()) << program << " differs first at byte " << (differs - rebuilt.begin());
        EXPECT_TRUE(fs::exists(folder / program / "artwork.png")) << program;
    }
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << "what the tool wrote";
    EXPECT_TRUE(fs::exists(folder / "contact-sheet.png"));
}

// Copies the sources, replaces one line of one file, and expects the tool
// to refuse them.
struct BrokenSource {
    const char* name;
    const char* file;
    const char* line;
    const char* replacement;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name in place
// of the struct's raw bytes.
void PrintTo(const BrokenSource& broken, std::ostream* out) { *out << broken.name; }

class RefusesBrokenSources : public ScratchFolder, public testing::WithParamInterface<BrokenSource> {};

TEST_P(RefusesBrokenSources, WithAnError) {
    const BrokenSource& broken = GetParam();
    fs::path assets = folder / "assets";
    fs::create_directories(assets);
    for (const char* part : {"font", "logo", "palettes"})
        fs::copy(source_assets / part, assets / part, fs::copy_options::recursive);
    // The unchanged copy has to pass first, so that the refusal below can be put down to the one
    // replacement.
    ASSERT_EQ(run_tool(assets, folder / "out"), 0) << "the copied sources are good";

    fs::path file = assets / broken.file;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This is a plain substring search, so a row may give part of a line, and only the first
    // occurrence is changed.
    size_t at = text.find(broken.line);
    // Text that is no longer in the source stops the test here, as replacing at npos would throw.
    ASSERT_NE(at, std::string::npos) << broken.line;
    text.replace(at, std::string(broken.line).size(), broken.replacement);
    // The temporary stream closes at the end of this statement, so the tool started next reads the
    // whole changed file.
    std::ofstream(file) << text;

    EXPECT_NE(run_tool(assets, folder / "out"), 0);
}

// Each replacement keeps the form of the text it replaces and changes a name or a number: 64, for
// example, is one above 63, the largest six-bit value.
const BrokenSource broken_sources[] = {
    {"GlyphInShadowRoom", "font/glyphs.txt", "origin 1 1", "origin 3 1"},
    {"GlyphMissing", "font/glyphs.txt", "glyph q", "glyph space"},
    {"ColourAboveSixBits", "palettes/warm.txt", "255 63 63 63", "255 64 64 64"},
    {"EntryInTwoRamps", "palettes/grey.txt", "255  5  0 63", "63  5  0 63"},
    {"LogoOutsideTheBand", "logo/valkorine.txt", "letter E 263", "letter E 280"},
};

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Artwork, RefusesBrokenSources, testing::ValuesIn(broken_sources),
                         [](const testing::TestParamInfo<BrokenSource>& info) { return std::string(info.param.name); });

}  // namespace
