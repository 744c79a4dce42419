// The ready-to-run DOS files: scripts/make-dist.sh makes them by each
// program's own first run in DOSBox, scripts/check-dist.sh finds each one
// holding its artwork (and refuses files that do not), and one of them from
// dist/, alone in a folder without FONT.RAW, shows its intro in DOSBox, ends
// with return code 0 on Esc and writes nothing; scripts/dosbox-play.sh
// plays one of them. The programs are those of programs.list. The release
// names the group and the year that the intros show, tells what each needs
// and how to give it its speed in DOSBox, and is byte for byte the one that
// the build's page offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "command_run.h"
#include "dosbox_harness.h"
#include "headless_run.h"
#include "mz_header.h"
#include "program_registry.h"
#include "programs_list.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path source_dir = INTRO_SOURCE_DIR;
const fs::path build_dir = INTRO_BINARY_DIR;
const std::string archive_name = INTRO_RELEASE_ARCHIVE_NAME;

std::string executable_name(const ListedProgram& program) { return std::string(program.dos_stem) + ".EXE"; }

// The last intro of the list whose picture repeats: the host's frames of one
// cycle hold every picture DOSBox can show.
const ListedProgram& intro_with_a_cycle() {
    const ListedProgram* found = nullptr;
    for (const ListedProgram& program : listed_programs)
        if (program.cycle != 0) found = &program;
    if (!found) {
        ADD_FAILURE() << "programs.list has no intro with a cycle";
        return listed_programs.front();
    }
    return *found;
}

CommandOutcome check_dist(const fs::path& dist) {
    return run_command("bash " + (source_dir / "scripts/check-dist.sh").string() + " --build " + build_dir.string() +
                       " --dist " + dist.string());
}

class Dist : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dist_ = new ScratchFolder("dist");
        made_ = new CommandOutcome(run_command("bash " + (source_dir / "scripts/make-dist.sh").string() + " --build " +
                                               build_dir.string() + " --dist " + dist_->path().string()));
    }
    static void TearDownTestSuite() {
        delete made_;
        delete dist_;
    }
    static const fs::path& dist() { return dist_->path(); }
    static ScratchFolder* dist_;
    static CommandOutcome* made_;
};
ScratchFolder* Dist::dist_ = nullptr;
CommandOutcome* Dist::made_ = nullptr;

TEST_F(Dist, MakeDistLeavesEveryProgramEmbeddedAndAReadme) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dist())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"FILE_ID.DIZ", archive_name, "README.TXT", "index.html"};
    for (const ListedProgram& program : listed_programs) expected.push_back(executable_name(program));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    const CommandOutcome checked = check_dist(dist());
    EXPECT_EQ(checked.status, 0) << checked.output;

    // README.TXT is for DOS: CR LF line ends, 8-bit clean ASCII, 80 columns;
    // it names every program with what it shows.
    const std::vector<uint8_t> readme = read_binary_file(dist() / "README.TXT");
    ASSERT_FALSE(readme.empty());
    const std::string readme_text(readme.begin(), readme.end());
    for (const ListedProgram& program : listed_programs) {
        const std::string line = executable_name(program) + " ";
        EXPECT_NE(readme_text.find(line), std::string::npos) << line;
        EXPECT_NE(readme_text.find(std::string(program.about) + "\r\n"), std::string::npos) << program.about;
    }
    size_t column = 0;
    for (size_t i = 0; i < readme.size(); ++i) {
        ASSERT_LT(readme[i], 0x80) << "byte " << i;
        if (readme[i] == '\n') {
            ASSERT_TRUE(i > 0 && readme[i - 1] == '\r') << "a bare line feed at byte " << i;
            column = 0;
        } else if (readme[i] != '\r') {
            ASSERT_LT(++column, 80u) << "a line longer than 79 columns at byte " << i;
        }
    }
}

// The check finds what a file that still needs "font.raw" lacks: each fault
// in the file of another program of the list, in turn.
TEST_F(Dist, CheckRefusesFilesThatDoNotHoldTheirArtwork) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    ScratchFolder faulty("faulty-dist");
    for (const ListedProgram& program : listed_programs)
        fs::copy_file(dist() / executable_name(program), faulty.path() / executable_name(program));
    struct Fault {
        std::function<void(std::vector<uint8_t>& bytes, const fs::path& fresh)> change;
        const char* message;
    };
    const Fault faults[] = {
        {[](std::vector<uint8_t>& bytes, const fs::path& fresh) { bytes = read_binary_file(fresh); }, "is not zero"},
        {[](std::vector<uint8_t>& bytes, const fs::path&) { bytes.push_back(0); }, "length differs"},
        {[](std::vector<uint8_t>& bytes, const fs::path&) { bytes[100] ^= 0xFF; }, "before the marker differ"},
    };
    size_t next_program = 0;
    for (const Fault& fault : faults) {
        const std::string file = executable_name(listed_programs[next_program++ % listed_programs.size()]);
        std::vector<uint8_t> bytes = read_binary_file(dist() / file);
        fault.change(bytes, build_dir / "dos" / file);
        faulty.write(file, bytes);
        const CommandOutcome checked = check_dist(faulty.path());
        EXPECT_EQ(checked.status, 1) << file;
        EXPECT_NE(checked.output.find(fault.message), std::string::npos) << checked.output;
        fs::copy_file(dist() / file, faulty.path() / file, fs::copy_options::overwrite_existing);
    }
    // The block holding another program's artwork is caught too (any other
    // artwork than its own: the first program's, with the bytes of its block
    // turned).
    const ListedProgram& program = listed_programs.front();
    std::vector<uint8_t> bytes = read_binary_file(dist() / executable_name(program));
    const std::vector<uint8_t> own_artwork = program_artwork(std::string(program.name).c_str());
    const auto block = std::search(bytes.begin(), bytes.end(), own_artwork.begin(), own_artwork.end());
    ASSERT_NE(block, bytes.end());
    std::vector<uint8_t> other =
        listed_programs.size() > 1 ? program_artwork(std::string(listed_programs[1].name).c_str()) : own_artwork;
    if (other == own_artwork) std::reverse(other.begin(), other.end());
    std::copy(other.begin(), other.end(), block);
    faulty.write(executable_name(program), bytes);
    const CommandOutcome checked = check_dist(faulty.path());
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.output.find("is not"), std::string::npos) << checked.output;
}

// The check finds a release archive, a FILE_ID.DIZ or a page's download that
// is not as shipped.
TEST_F(Dist, CheckRefusesAReleaseThatIsNotAsShipped) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    auto text = [](const std::string& lines) { return std::vector<uint8_t>(lines.begin(), lines.end()); };
    std::string eleven_lines;
    for (int i = 0; i < 11; ++i) eleven_lines += "LINE\r\n";
    auto in = [](const ScratchFolder& folder, const std::string& command) {
        return run_command("cd " + folder.path().string() + " && " + command).status;
    };
    struct Fault {
        const char* what;
        std::function<void(const ScratchFolder&)> change;
        const char* message;
    };
    const Fault faults[] = {
        {"eleven lines", [&](const ScratchFolder& f) { f.write("FILE_ID.DIZ", text(eleven_lines)); }, "11 lines"},
        {"a long line", [&](const ScratchFolder& f) { f.write("FILE_ID.DIZ", text(std::string(46, 'W') + "\r\n")); },
         "46 characters long"},
        {"a byte not ASCII", [&](const ScratchFolder& f) { f.write("FILE_ID.DIZ", text("CAF\xc9\r\n")); },
         "printable ASCII"},
        {"a bare line feed", [&](const ScratchFolder& f) { f.write("FILE_ID.DIZ", text("ONE\nTWO\r\n")); }, "CR LF"},
        {"a member missing",
         [&](const ScratchFolder& f) { EXPECT_EQ(in(f, "zip -q -d " + archive_name + " FILE_ID.DIZ"), 0); },
         "instead of"},
        {"no group and year", [&](const ScratchFolder& f) { f.write("FILE_ID.DIZ", text("THREE INTROS\r\n")); },
         "does not name the group and the year"},
        {"a member not the file", [&](const ScratchFolder& f) { f.write("README.TXT", text("OTHER\r\n")); },
         "its README.TXT is not"},
        {"the page's archive another",
         [&](const ScratchFolder& f) {
             EXPECT_EQ(in(f, "zip -q -d " + archive_name + " README.TXT && zip -q " + archive_name + " README.TXT"), 0);
         },
         "byte for byte"},
    };
    for (const Fault& fault : faults) {
        ScratchFolder faulty("faulty-release");
        for (const auto& entry : fs::directory_iterator(dist()))
            fs::copy_file(entry.path(), faulty.path() / entry.path().filename());
        ASSERT_EQ(check_dist(faulty.path()).status, 0) << fault.what << ": the copy is as shipped";
        fault.change(faulty);
        const CommandOutcome checked = check_dist(faulty.path());
        EXPECT_EQ(checked.status, 1) << fault.what;
        EXPECT_NE(checked.output.find(fault.message), std::string::npos) << fault.what << ": " << checked.output;
    }
}

std::string text_of(const fs::path& path) {
    const std::vector<uint8_t> bytes = read_binary_file(path);
    return {bytes.begin(), bytes.end()};
}

// The group and the year, as the intros' text pages spell them.
std::string signature(const std::string& macro) {
    std::ifstream header(source_dir / "assets/pages/signature.h");
    const std::string prefix = "#define " + macro + " \"";
    for (std::string line; std::getline(header, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size(), line.size() - prefix.size() - 1);
    ADD_FAILURE() << macro << " is not in assets/pages/signature.h";
    return "?";
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The rate table of docs/cost-table.md: for each intro, the first PC (the
// table's columns run slowest first) that plays it at 70 Hz, and at 35 Hz, on
// the board the table assumes (one with posted writes).
std::map<std::string, std::pair<std::string, std::string>> slowest_pcs_for_full_and_half_rate() {
    std::ifstream doc(source_dir / "docs/cost-table.md");
    auto cells = [](const std::string& line) {
        std::vector<std::string> found;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');) {
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            found.push_back(cell);
        }
        return found;
    };
    std::map<std::string, std::pair<std::string, std::string>> pcs;
    std::vector<std::string> header;
    for (std::string line; std::getline(doc, line);) {
        const std::vector<std::string> row = cells(line);
        if (row.size() > 3 && row[1] == "intro" && row[2] == "board" && row[3].rfind("386DX", 0) == 0) {
            header = row;
        } else if (!header.empty() && row.size() == header.size() && row[2] == "posted writes") {
            auto& [full, half] = pcs[row[1]];
            for (size_t i = 3; i < row.size(); ++i) {
                const double hz = std::stod(row[i]);
                if (full.empty() && hz >= 70) full = header[i];
                if (half.empty() && hz >= 35) half = header[i];
            }
        } else if (!header.empty() && row.size() < 4) {
            break;
        }
    }
    return pcs;
}

TEST_F(Dist, TheReleaseNamesTheGroupAndTheYearAndWhatEachIntroNeeds) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    const std::string group = signature("INTRO_GROUP"), year = signature("INTRO_YEAR");
    EXPECT_EQ(archive_name, upper(group.substr(0, 6)) + year.substr(2, 2) + ".ZIP");
    // The logo, which the artwork tool reads from assets/logo/<group>.txt,
    // spells the same name in capitals, letter by letter.
    std::ifstream logo(source_dir / "assets/logo" / (group + ".txt"));
    ASSERT_TRUE(logo) << "assets/logo/" << group << ".txt";
    std::string spelled;
    for (std::string line; std::getline(logo, line);)
        if (line.rfind("letter ", 0) == 0 && line.size() > 7) spelled += line[7];
    EXPECT_EQ(spelled, upper(group)) << "the logo's letters";
    const std::string diz = text_of(dist() / "FILE_ID.DIZ"), readme = text_of(dist() / "README.TXT");
    for (const std::string& text : {diz, readme}) {
        EXPECT_NE(text.find(upper(group)), std::string::npos) << text;
        EXPECT_NE(text.find(year), std::string::npos) << text;
    }
    // Each intro's line of the table: its executable, the PCs of the cost
    // table for full and half rate, the memory that its header asks for.
    const auto pcs = slowest_pcs_for_full_and_half_rate();
    for (const ListedProgram& program : listed_programs) {
        const std::string file = executable_name(program);
        // An intro that the cost tool has never measured (one just added, with
        // no frames of its own in docs/cost/) says so.
        const auto rates = pcs.find(std::string(program.name));
        if (rates == pcs.end())
            EXPECT_FALSE(
                std::filesystem::exists(source_dir / "docs/cost" / (std::string(program.name) + "-frames.csv")))
                << program.name << " is measured but not in the cost table's rates";
        const std::string full = rates != pcs.end() ? rates->second.first : "not measured";
        const std::string half = rates != pcs.end() ? rates->second.second : "not measured";
        const std::optional<MzHeader> header = read_mz_header(read_binary_file(dist() / file));
        ASSERT_TRUE(header) << file;
        const uint32_t bytes = 256 + header->image_end() - header->header_size() + header->min_extra_paragraphs * 16u;
        std::ostringstream row;
        row << "  " << file << std::string(12 - file.size(), ' ') << "   " << full << std::string(17 - full.size(), ' ')
            << "   " << half << std::string(17 - half.size(), ' ') << "   " << (bytes + 1023) / 1024 << " KB\r\n";
        EXPECT_NE(readme.find(row.str()), std::string::npos) << row.str() << "in\n" << readme;
    }
    // The DOSBox prompt's line that README.TXT gives sets the cycles to max.
    const CommandOutcome cycles = run_command("bash " + (source_dir / "tests/dist/dosbox_cycles_check.sh").string() +
                                              " " + (dist() / "README.TXT").string());
    EXPECT_EQ(cycles.status, 0) << cycles.output;
}

#ifdef INTRO_BUILD_RELEASE_DIR
// The build's page offers the release that the build wrote from its DOS
// executables (build/release/); it is dist/'s, byte for byte.
TEST_F(Dist, TheBuildsReleaseIsDistsByteForByte) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    const fs::path built = fs::path(INTRO_BUILD_RELEASE_DIR);
    for (const std::string& name : {archive_name, std::string("README.TXT"), std::string("FILE_ID.DIZ")})
        EXPECT_EQ(read_binary_file(built / name), read_binary_file(dist() / name)) << name;
    for (const ListedProgram& program : listed_programs)
        EXPECT_EQ(read_binary_file(built / executable_name(program)),
                  read_binary_file(dist() / executable_name(program)))
            << executable_name(program);
}
#endif

TEST_F(Dist, AnIntroAloneInAFolderShowsItselfInDosbox) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    const ListedProgram& intro = intro_with_a_cycle();
    const std::string name(intro.name), file = executable_name(intro);
    const RegisteredProgram* program = find_program(name);
    ASSERT_TRUE(program) << name;
    const HeadlessRun host =
        run_headless(program->init_steps, program->frame_steps, program_artwork(name.c_str()), intro.cycle);
    auto shows_a_host_frame = [&](const IndexedPicture& shot) {
        for (const CapturedFrame& frame : host.frames) {
            if (dosbox::shows_mode13_frame(shot, {frame.pixels.begin(), frame.pixels.end()}, frame.palette.data()))
                return true;
        }
        return false;
    };

    ScratchFolder drive(name + "-alone");
    fs::copy_file(dist() / file, drive.path() / file);
    const std::vector<uint8_t> shipped = read_binary_file(dist() / file);
    {
        dosbox::DosboxSession session(drive.path(), file);
        ASSERT_TRUE(session.started()) << session.diagnostics();
        const auto shot = session.screenshot_when(shows_a_host_frame, 20s);
        ASSERT_TRUE(shot) << session.diagnostics();
        EXPECT_TRUE(shows_a_host_frame(*shot)) << "DOSBox shows no frame of " << name;
        EXPECT_TRUE(session.press_key("Escape")) << session.diagnostics();
        EXPECT_EQ(session.wait_for_return_code(15s), std::optional<int>(0)) << session.diagnostics();
    }
    // It read and wrote no file: the folder holds the program alone, unchanged.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{file});
    EXPECT_EQ(read_binary_file(drive.path() / file), shipped);
}

TEST_F(Dist, DosboxPlayStartsOneOfThemInAFourToThreeWindowThatEscCloses) {
    ASSERT_EQ(made_->status, 0) << made_->output;
    const CommandOutcome played =
        run_command("bash " + (source_dir / "tests/dist/dosbox_play_check.sh").string() + " " + dist().string());
    EXPECT_EQ(played.status, 0) << played.output;
}

}  // namespace
