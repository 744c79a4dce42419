// Only Esc has an effect: in every intro of programs.list, other keys leave
// every frame as it is without them, and Esc still ends the run with return
// code 0. One row for each sequence of keys, run on each intro.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "headless_run.h"
#include "program_registry.h"
#include "programs_list.h"

namespace {

struct OtherKeys {
    const char* name;
    std::vector<pc::ScheduledScanCode> keys;
    uint32_t frames_asked;  // the run ends after these, unless Esc ends it first
    uint32_t frames_shown;  // how many it shows
    std::optional<uint8_t> return_code;
};

const OtherKeys other_keys[] = {
    {"SpaceThenEsc", {{2, 0x39}, {3, 0xB9}, {6, 0x01}}, 100, 6, 0},  // space, its release, Esc in frame 6
    {"LettersSpaceEnterAndUp",
     {{2, 0x1E}, {3, 0x9E}, {4, 0x39}, {5, 0xB9}, {6, 0x1C}, {7, 0x48}},
     12,
     12,
     std::nullopt},
};

struct KeysOnAnIntro {
    std::string intro;
    OtherKeys keys;
};

void PrintTo(const KeysOnAnIntro& run, std::ostream* out) { *out << run.intro << " " << run.keys.name; }

std::vector<KeysOnAnIntro> cases() {
    std::vector<KeysOnAnIntro> found;
    for (const ListedProgram& program : listed_programs)
        for (const OtherKeys& keys : other_keys) found.push_back({std::string(program.name), keys});
    return found;
}

class IntroKeys : public testing::TestWithParam<KeysOnAnIntro> {};

TEST_P(IntroKeys, OtherKeysChangeNothing) {
    const KeysOnAnIntro& run = GetParam();
    const RegisteredProgram* program = find_program(run.intro);
    ASSERT_TRUE(program) << run.intro;
    const std::vector<uint8_t> artwork = program_artwork(run.intro.c_str());
    const HeadlessRun quiet = run_headless(program->init_steps, program->frame_steps, artwork, run.keys.frames_shown);
    const HeadlessRun keyed =
        run_headless(program->init_steps, program->frame_steps, artwork, run.keys.frames_asked, run.keys.keys);
    ASSERT_EQ(keyed.frames.size(), run.keys.frames_shown);
    EXPECT_EQ(keyed.return_code, run.keys.return_code);
    for (size_t i = 0; i < keyed.frames.size(); ++i)
        EXPECT_EQ(keyed.frames[i].pixels, quiet.frames[i].pixels) << "frame " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(EveryIntro, IntroKeys, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<KeysOnAnIntro>& info) {
                             return info.param.intro + "_" + info.param.keys.name;
                         });

}  // namespace
