// The real DOS executables against the host build of the same programs:
// every presented frame, palette included, byte for byte; the end by Esc; and
// the first-run embedding of the artwork into QUARN.EXE. The intros are those
// of programs.list, each compared over the frames the list checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "assetview_steps.h"
#include "dos_program_run.h"
#include "headless_run.h"
#include "machine_numbers.h"
#include "program_registry.h"
#include "programs_list.h"
#include "test_artwork.h"

namespace {

// Every intro of programs.list over its checked frames (a whole cycle and
// the first frame of the next, or the list's count for an intro without a
// cycle), with its own artwork; and the asset viewer, which shows one still
// picture of test artwork.
constexpr uint32_t still_picture_frames = 70;
constexpr uint32_t embedded_run_frames = 32;
constexpr uint8_t scan_code_escape = 0x01;
constexpr uint8_t text_mode = 0x03;

struct IntroCase {
    std::string name;
    std::string dos_stem;
    StepProcedure init_steps;
    StepProcedure frame_steps;
    std::vector<uint8_t> artwork;
    uint32_t frames;
};

void PrintTo(const IntroCase& intro, std::ostream* out) { *out << intro.name; }

std::vector<IntroCase> intro_cases() {
    std::vector<IntroCase> cases = {{"assetview", "ASSETVEW", assetview_init_steps, assetview_frame_steps,
                                     make_test_artwork(29), still_picture_frames}};
    for (const ListedProgram& listed : listed_programs) {
        const std::string name(listed.name);
        const RegisteredProgram* program = find_program(name);  // a missing one fails in SetUp
        cases.push_back({name, std::string(listed.dos_stem), program ? program->init_steps : nullptr,
                         program ? program->frame_steps : nullptr, program_artwork(name.c_str()),
                         listed.checked_frames});
    }
    return cases;
}

// The first place where the DOS frame differs from the host's, if any.
std::optional<std::string> first_difference(const pc::PresentedFrame& dos, const CapturedFrame& host) {
    const auto pixel = std::mismatch(dos.pixels.begin(), dos.pixels.end(), host.pixels.begin());
    if (pixel.first != dos.pixels.end()) {
        const auto offset = pixel.first - dos.pixels.begin();
        return "frame " + std::to_string(dos.number) + ", pixel (" + std::to_string(offset % frame_width) + ", " +
               std::to_string(offset / frame_width) + "): DOS " + std::to_string(*pixel.first) + ", host " +
               std::to_string(*pixel.second);
    }
    const auto entry = std::mismatch(dos.palette.begin(), dos.palette.end(), host.palette.begin());
    if (entry.first != dos.palette.end()) {
        const auto offset = entry.first - dos.palette.begin();
        return "frame " + std::to_string(dos.number) + ", DAC byte " + std::to_string(offset) + ": DOS " +
               std::to_string(*entry.first) + ", host " + std::to_string(*entry.second);
    }
    return std::nullopt;
}

// Compares each present with the host's frame of the same number and stops
// the run at the first difference, a frame beyond the host's last, or, when
// `stop_at_last`, after the host's last frame.
struct FrameComparison {
    const std::vector<CapturedFrame>& host_frames;
    bool stop_at_last = true;
    std::optional<std::string> difference;

    pc::FrameSink sink() {
        return [this](const pc::PresentedFrame& frame) {
            if (frame.number > host_frames.size()) {
                difference = "frame " + std::to_string(frame.number) + " presented beyond the host's last";
                return false;
            }
            difference = first_difference(frame, host_frames[frame.number - 1]);
            return !difference && (!stop_at_last || frame.number < host_frames.size());
        };
    }
};

// The executable as the first run must leave it: the first WILD (the
// marker) zeroed, the next one (the placeholder) and the 64764 bytes after it
// replaced by the artwork, nothing else changed.
std::vector<uint8_t> embedded_image(std::vector<uint8_t> executable, const std::vector<uint8_t>& artwork) {
    static constexpr uint8_t wild[] = {'W', 'I', 'L', 'D'};
    const auto marker = std::search(executable.begin(), executable.end(), std::begin(wild), std::end(wild));
    EXPECT_NE(marker, executable.end()) << "no asset marker";
    if (marker == executable.end()) return executable;
    const auto block = std::search(marker + 4, executable.end(), std::begin(wild), std::end(wild));
    EXPECT_GE(executable.end() - block, static_cast<std::ptrdiff_t>(artwork.size())) << "no whole placeholder";
    if (executable.end() - block < static_cast<std::ptrdiff_t>(artwork.size())) return executable;
    std::fill(marker, marker + 4, 0);
    std::copy(artwork.begin(), artwork.end(), block);
    return executable;
}

class DosConformance : public testing::TestWithParam<IntroCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(GetParam().init_steps && GetParam().frame_steps) << "the host build has no steps of this program";
    }

    std::vector<uint8_t> executable() const {
        const auto path = built_dos_executable(GetParam().dos_stem);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return read_binary_file(path);
    }
};

TEST_P(DosConformance, FirstRunShowsTheHostFramesAndEmbedsTheArtwork) {
    const IntroCase& intro = GetParam();
    const std::vector<uint8_t>& artwork = intro.artwork;
    ASSERT_EQ(artwork.size(), asset_block_size);
    const HeadlessRun host = run_headless(intro.init_steps, intro.frame_steps, artwork, intro.frames);
    ASSERT_EQ(host.frames.size(), intro.frames);

    const std::vector<uint8_t> built = executable();
    FrameComparison comparison{host.frames, true, std::nullopt};
    const DosProgramRun dos = run_dos_program(built, artwork, {}, comparison.sink());
    ASSERT_EQ(dos.machine.fault, "");
    EXPECT_EQ(comparison.difference, std::nullopt);
    EXPECT_EQ(dos.machine.frames_presented, intro.frames);
    if (!comparison.difference && dos.machine.frames_presented == intro.frames)
        std::printf("%s: frames 1-%u of %s.EXE are the host's, byte for byte\n", intro.name.c_str(), intro.frames,
                    intro.dos_stem.c_str());
    EXPECT_EQ(dos.machine.files_opened, (std::vector<std::string>{"font.raw", "quarn.exe"}));
    EXPECT_TRUE(dos.executable_after == embedded_image(built, artwork)) << "QUARN.EXE after the first run";
}

TEST_P(DosConformance, EscDuringTheFirstFrameEndsAfterIt) {
    const IntroCase& intro = GetParam();
    const std::vector<uint8_t>& artwork = intro.artwork;
    const HeadlessRun host = run_headless(intro.init_steps, intro.frame_steps, artwork, 2, {{1, scan_code_escape}});
    ASSERT_EQ(host.frames.size(), 1u);

    FrameComparison comparison{host.frames, false, std::nullopt};  // the program ends by itself
    const DosProgramRun dos = run_dos_program(executable(), artwork, {{1, scan_code_escape}}, comparison.sink());
    ASSERT_EQ(dos.machine.fault, "");
    EXPECT_EQ(dos.machine.return_code, 0);
    EXPECT_EQ(dos.machine.frames_presented, 1u);
    EXPECT_EQ(comparison.difference, std::nullopt);
    EXPECT_TRUE(dos.machine.keyboard_vector_restored);
    EXPECT_EQ(dos.machine.final_video_mode, text_mode);
}

TEST_P(DosConformance, EmbeddedExecutableShowsTheSameFramesWithoutFontRaw) {
    const IntroCase& intro = GetParam();
    const std::vector<uint8_t>& artwork = intro.artwork;
    const HeadlessRun host = run_headless(intro.init_steps, intro.frame_steps, artwork, embedded_run_frames);

    FrameComparison comparison{host.frames, true, std::nullopt};
    const DosProgramRun dos =
        run_dos_program(embedded_image(executable(), artwork), std::nullopt, {}, comparison.sink());
    ASSERT_EQ(dos.machine.fault, "");
    EXPECT_EQ(comparison.difference, std::nullopt);
    EXPECT_EQ(dos.machine.frames_presented, embedded_run_frames);
    EXPECT_TRUE(dos.machine.files_opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Intros, DosConformance, testing::ValuesIn(intro_cases()),
                         [](const testing::TestParamInfo<IntroCase>& info) { return info.param.name; });

}  // namespace
