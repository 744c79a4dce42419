// The pace tables' text, read and written, the frames past the counted
// ones, and their making from the clock model's frames as data.
#include <gtest/gtest.h>

#include <fstream>

#include "frame_data_file.h"
#include "pace_table.h"
#include "scratch_folder.h"

namespace {

pace::PaceTable two_pcs() {
    return {"plasma", "PLASMA.EXE", "0123456789abcdef",
            6,        true,         {{"386DX-25", {1, 2, 3, 3, 3, 2}}, {"486DX2-66", {1, 1, 1, 1, 1, 1}}}};
}

std::string lines_of(const std::string& text) {
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (!line.starts_with("#")) kept += line + "\n";
        at = end + 1;
    }
    return kept;
}

TEST(PaceTable, IsWrittenAsRunsAndReadBackTheSame) {
    const std::string text = pace::pace_table_text(two_pcs());
    EXPECT_EQ(lines_of(text),
              "program plasma\nexecutable PLASMA.EXE fnv1a64 0123456789abcdef\nframes 6 then repeat\n"
              "pc 386DX-25 1x1 1x2 3x3 1x2\npc 486DX2-66 6x1\n");
    const auto parsed = pace::parse_pace_table(text);
    ASSERT_TRUE(std::holds_alternative<pace::PaceTable>(parsed)) << std::get<std::string>(parsed);
    const pace::PaceTable& table = std::get<pace::PaceTable>(parsed);
    EXPECT_EQ(table.program, "plasma");
    EXPECT_EQ(table.digest, "0123456789abcdef");
    EXPECT_TRUE(table.repeats);
    ASSERT_EQ(table.pcs.size(), 2u);
    EXPECT_EQ(table.pcs[0].retraces, two_pcs().pcs[0].retraces);
    EXPECT_EQ(table.pcs[1].pc, "486DX2-66");
    EXPECT_NE(text.find("# 386DX-25: 30.0 frames a second on average, at least 23.3\n"), std::string::npos) << text;
}

TEST(PaceTable, FramesPastTheCountedOnesRepeatThemOrTakeTheWorst) {
    pace::PaceTable table = two_pcs();
    const pace::PcRetraces& slow = table.pcs[0];
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 1), 1u);
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 3), 3u);
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 6), 2u);
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 7), 1u);   // frame 1 again
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 8), 2u);   // frame 2 again
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 12), 2u);  // frame 6 again
    table.repeats = false;
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 7), 3u);
    EXPECT_EQ(pace::retraces_of_frame(table, slow, 100000), 3u);
    EXPECT_DOUBLE_EQ(pace::mean_rate(slow), 70.0 * 6 / 14);
}

TEST(PaceTable, EachFaultIsNamed) {
    const std::string head = "program plasma\nexecutable PLASMA.EXE fnv1a64 0123456789abcdef\nframes 3 then worst\n";
    const std::pair<std::string, std::string> cases[] = {
        {head + "pc A 3x1\npc A 3x2\n", "line 5: pc A given twice"},
        {head + "pc A 2x1\n", "line 4: the runs of A count 2 frames, not 3"},
        {head + "pc A 3x0\n", "line 4: a run is not CxR"},
        {head + "pc A 3x256\n", "line 4: a run is not CxR"},
        {head + "pc A x1 3x1\n", "line 4: a run is not CxR"},
        {head + "pc A 3x1 0x2\n", "line 4: a run is not CxR"},
        {head, "no pc line"},
        {"program plasma\npc A 3x1\n", "line 2: a pc line before the frames line"},
        {"program plasma\nexecutable PLASMA.EXE fnv1a64 0123\nframes 3 then worst\n", "line 2: not a line"},
        {"program plasma\nexecutable PLASMA.EXE sha256 0123456789abcdef\nframes 3 then worst\n", "line 2: not a line"},
        {"program plasma\nexecutable PLASMA.EXE fnv1a64 0123456789abcdef\nframes 3 then again\n", "line 3: not a line"},
        {"program plasma\nexecutable PLASMA.EXE fnv1a64 0123456789abcdef\nframes 0 then worst\n", "line 3: not a line"},
        {"program plasma\nprogram wavylogo\n", "line 2: not a line"},
        {"frames 3 then worst\npc A 3x1\n", "no program, executable or frames line"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = pace::parse_pace_table(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_TRUE(std::get<std::string>(parsed).starts_with(message)) << std::get<std::string>(parsed);
    }
}

constexpr const char* frame_data =
    "# plasma: every counted frame's cost (frames 1-3 of its cycle of 480)\n"
    "# executable PLASMA.EXE fnv1a64 7d6279361ddf731e\n"
    "# clocks: ...\n"
    "frame,clocks_386,clocks_486,386DX-25,486DX2-66\n"
    "1,507448,210041,2,1\n"
    "2,527427,222844,3,1\n"
    "3,507858,210331,2,1\n";

TEST(FrameData, GivesEachPcsRetracesAndTheDigestToTheTable) {
    const auto parsed = pace::parse_frame_data(frame_data);
    ASSERT_TRUE(std::holds_alternative<pace::FrameData>(parsed)) << std::get<std::string>(parsed);
    const pace::PaceTable table = pace::pace_table_of("plasma", std::get<pace::FrameData>(parsed), false);
    EXPECT_EQ(lines_of(pace::pace_table_text(table)),
              "program plasma\nexecutable PLASMA.EXE fnv1a64 7d6279361ddf731e\nframes 3 then worst\n"
              "pc 386DX-25 1x2 1x3 1x2\npc 486DX2-66 3x1\n");
}

TEST(FrameData, EachFaultIsNamed) {
    const std::string head = "# executable PLASMA.EXE fnv1a64 7d6279361ddf731e\nframe,clocks_386,clocks_486,A,B\n";
    const std::pair<std::string, std::string> cases[] = {
        {head + "1,5,5,2,1\n3,5,5,2,1\n", "line 4: not frame 2"},
        {head + "1,5,5,2\n", "line 3: not frame 1"},
        {head + "1,5,5,2,0\n", "line 3: the retraces of B are not 1 to 255"},
        {head + "1,5,5,2,x\n", "line 3: the retraces of B are not 1 to 255"},
        {head, "no frames"},
        {"frame,clocks_386,clocks_486,A\n1,5,5,2\n", "no '# executable' line"},
        {"# executable PLASMA.EXE fnv1a64 7d62\nframe,clocks_386,clocks_486,A\n", "line 1: not '# executable"},
        {"# executable PLASMA.EXE fnv1a64 7d6279361ddf731e\nframe,clocks,A\n", "line 2: the columns are not"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = pace::parse_frame_data(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_TRUE(std::get<std::string>(parsed).starts_with(message)) << std::get<std::string>(parsed);
    }
}

TEST(FileDigest, IsFnv1aOfTheBytes) {
    ScratchFolder folder("pace-table-test");
    const std::pair<std::string, std::string> cases[] = {
        {"", "cbf29ce484222325"}, {"a", "af63dc4c8601ec8c"}, {"foobar", "85944171f73967e8"}};
    for (const auto& [bytes, digest] : cases) {
        std::ofstream(folder.path() / "file", std::ios::binary) << bytes;
        EXPECT_EQ(pace::file_digest(folder.path() / "file"), digest) << bytes;
    }
    EXPECT_EQ(pace::file_digest(folder.path() / "none"), std::nullopt);
}

}  // namespace
