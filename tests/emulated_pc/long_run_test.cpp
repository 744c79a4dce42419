// The real DOS executable against the host build over every frame that the
// cost tool traces, where that is more than the conformance test compares
// (an intro without a cycle, whose costliest frames come late in a long
// run). Neither side keeps its frames: the host's are reduced to a digest
// each, and the DOS run is held to them as it presents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dos_program_run.h"
#include "headless_run.h"
#include "program_registry.h"
#include "programs_list.h"

namespace {

struct LongRunCase {
    std::string name;
    std::string dos_stem;
    uint32_t frames;
};

void PrintTo(const LongRunCase& intro, std::ostream* out) { *out << intro.name << " " << intro.frames; }

std::vector<LongRunCase> long_run_cases() {
    std::vector<LongRunCase> cases;
    for (const ListedProgram& listed : listed_programs)
        if (listed.traced_frames > listed.checked_frames)
            cases.push_back({std::string(listed.name), std::string(listed.dos_stem), listed.traced_frames});
    return cases;
}

// FNV-1a over the pixels and the DAC: two frames that differ anywhere have
// different digests but for a chance of one in 2^64.
uint64_t frame_digest(const pc::PresentedFrame& frame) {
    uint64_t digest = 0xcbf29ce484222325ull;
    for (const uint8_t byte : frame.pixels) digest = (digest ^ byte) * 0x100000001b3ull;
    for (const uint8_t byte : frame.palette) digest = (digest ^ byte) * 0x100000001b3ull;
    return digest;
}

std::vector<uint64_t> host_digests(const RegisteredProgram& program, const std::vector<uint8_t>& artwork,
                                   uint32_t frames) {
    std::vector<uint64_t> digests;
    digests.reserve(frames);
    run_headless_into(program.init_steps, program.frame_steps, artwork, [&](const pc::PresentedFrame& frame) {
        digests.push_back(frame_digest(frame));
        return frame.number < frames;
    });
    return digests;
}

class DosLongRun : public testing::TestWithParam<LongRunCase> {};

TEST_P(DosLongRun, EveryTracedFrameIsTheHosts) {
    const LongRunCase& intro = GetParam();
    const RegisteredProgram* program = find_program(intro.name);
    ASSERT_TRUE(program) << "the host build has no steps of " << intro.name;
    const std::vector<uint8_t> artwork = program_artwork(intro.name.c_str());
    const std::vector<uint64_t> host = host_digests(*program, artwork, intro.frames);
    ASSERT_EQ(host.size(), intro.frames);

    uint32_t first_difference = 0;
    const auto sink = [&](const pc::PresentedFrame& frame) {
        if (frame.number > host.size() || frame_digest(frame) != host[frame.number - 1]) {
            first_difference = frame.number;
            return false;
        }
        return frame.number < host.size();
    };
    const DosProgramRun dos =
        run_dos_program(read_binary_file(built_dos_executable(intro.dos_stem)), artwork, {}, sink);
    ASSERT_EQ(dos.machine.fault, "");
    EXPECT_EQ(first_difference, 0u) << "the first frame of " << intro.dos_stem << ".EXE that is not the host's";
    EXPECT_EQ(dos.machine.frames_presented, intro.frames);
    if (first_difference == 0 && dos.machine.frames_presented == intro.frames)
        std::printf("%s: frames 1-%u of %s.EXE are the host's\n", intro.name.c_str(), intro.frames,
                    intro.dos_stem.c_str());
}

INSTANTIATE_TEST_SUITE_P(Intros, DosLongRun, testing::ValuesIn(long_run_cases()),
                         [](const testing::TestParamInfo<LongRunCase>& info) { return info.param.name; });

}  // namespace
