// Each intro's committed pace table, paces/<intro>.txt, against what it was
// made of: the frames programs.list says the cost tool counts, the bytes of
// this build's DOS executable, and the clock model itself, by the cost tool
// run here over a sample of the frames. A table that fails is stale:
// scripts/cost-table.sh counts it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "command_run.h"
#include "frame_data_file.h"
#include "pace_table.h"
#include "programs_list.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The frames the cost tool counts here: the first of those the table holds.
constexpr uint32_t sample_frames = 500;
constexpr const char* regenerate = "the table is stale: regenerate it with scripts/cost-table.sh";

std::string text_of(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PaceTableOf : public testing::TestWithParam<ListedProgram> {};

TEST_P(PaceTableOf, IsTheClockModelsCountOfThisBuildsExecutable) {
    const ListedProgram& program = GetParam();
    const std::string name(program.name), executable = std::string(program.dos_stem) + ".EXE";
    const fs::path path = fs::path(INTRO_SOURCE_DIR) / "paces" / (name + ".txt");
    const fs::path frames = fs::path(INTRO_SOURCE_DIR) / "docs/cost" / (name + "-frames.csv");
    if (!fs::exists(path) && !fs::exists(frames))
        GTEST_SKIP() << name << " is not measured yet (a new intro): scripts/cost-table.sh counts its table";
    ASSERT_TRUE(fs::exists(path)) << path.string() << " is missing: scripts/cost-table.sh counts it";
    const auto parsed = pace::parse_pace_table(text_of(path));
    ASSERT_TRUE(std::holds_alternative<pace::PaceTable>(parsed))
        << path.string() << ", " << std::get<std::string>(parsed);
    const pace::PaceTable& table = std::get<pace::PaceTable>(parsed);

    EXPECT_EQ(table.program, name);
    EXPECT_EQ(table.executable, executable);
    EXPECT_EQ(table.frames, program.traced_frames) << "the frames that programs.list traces; " << regenerate;
    EXPECT_EQ(table.repeats, program.cycle != 0 && program.traced_frames % program.cycle == 0)
        << "what the frames after the counted ones take";

    const std::optional<std::string> digest = pace::file_digest(fs::path(INTRO_DOS_DIR) / executable);
    ASSERT_TRUE(digest) << "cannot read " << INTRO_DOS_DIR << "/" << executable;
    ASSERT_EQ(table.digest, *digest) << path.string() << " was counted from another " << executable << ": "
                                     << regenerate;

    // The clock model's count of the first frames, by the cost tool.
    ScratchFolder folder("pace-tables-current-test");
    const CommandOutcome counted =
        run_command(std::string(DOS_COST_TOOL) + " --dos-dir " + INTRO_DOS_DIR + " --assets-dir " + INTRO_SOURCE_DIR +
                    "/assets --program " + name + " --jobs 1 --count-frames " + std::to_string(sample_frames) +
                    " --out " + (folder.path() / "cost-table.md").string() + " --frames-dir " + folder.path().string());
    ASSERT_EQ(counted.status, 0) << counted.output;
    const auto data = pace::parse_frame_data(text_of(folder.path() / (name + "-frames.csv")));
    ASSERT_TRUE(std::holds_alternative<pace::FrameData>(data)) << std::get<std::string>(data);
    const pace::FrameData& sample = std::get<pace::FrameData>(data);
    EXPECT_EQ(sample.digest, table.digest);
    ASSERT_EQ(sample.frames, std::min(sample_frames, table.frames));
    ASSERT_EQ(sample.pcs.size(), table.pcs.size()) << "the rate table's PCs";
    for (size_t i = 0; i < table.pcs.size(); ++i) {
        SCOPED_TRACE(table.pcs[i].pc);
        EXPECT_EQ(sample.pcs[i].pc, table.pcs[i].pc);
        const auto& counted_now = sample.pcs[i].retraces;
        const auto first_difference =
            std::mismatch(counted_now.begin(), counted_now.end(), table.pcs[i].retraces.begin());
        EXPECT_TRUE(first_difference.first == counted_now.end())
            << "frame " << first_difference.first - counted_now.begin() + 1 << " takes " << +*first_difference.first
            << " retraces by the clock model, " << +*first_difference.second << " by the table: " << regenerate;
    }
}

INSTANTIATE_TEST_SUITE_P(Intros, PaceTableOf, testing::ValuesIn(listed_programs.begin(), listed_programs.end()),
                         [](const testing::TestParamInfo<ListedProgram>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
