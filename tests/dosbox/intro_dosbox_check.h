// The intros' DOSBox check: the real executable, stored as QUARN.EXE beside
// its artwork (FONT.RAW), runs once and must show a picture, end on Esc with
// return code 0 and have embedded the artwork into QUARN.EXE; then, without
// FONT.RAW, a later run's screenshots must be frames of the host program,
// index for index and in palette. Reports through GoogleTest assertions.
//
//   check_intro_in_dosbox({.program_stem = "PLASMA", .artwork = artwork,
//                          .host_frame_shown = ..., .screenshots = 3,
//                          .rule = MatchRule::every_screenshot, .host_frames = 480});
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "headless_run.h"
#include "indexed_png.h"

namespace dosbox {

// The first host frame (1..bound) that `shot` shows, or 0.
using HostFrameFinder = std::function<uint32_t(const IndexedPicture& shot, uint32_t bound)>;

enum class MatchRule {
    // For a program whose whole cycle is known (`host_frames` frames): the
    // first run shows one of them; the later run takes its screenshots 700 ms
    // apart, and every one is a host frame, not all the same one.
    every_screenshot,
    // For a program too long to hold: the first run shows a mode 13h picture;
    // the later run runs 2 s before its screenshots, and at least one of them
    // is a host frame no later than the display could have shown since
    // DOSBox started (with a margin): a screenshot may catch the copy of a
    // frame half done.
    one_within_elapsed_frames,
};

struct IntroCheck {
    std::string program_stem;  // the build's dos/<stem>.EXE
    std::vector<uint8_t> artwork;
    HostFrameFinder host_frame_shown;
    int screenshots = 0;  // taken in the later run
    MatchRule rule = MatchRule::every_screenshot;
    uint32_t host_frames = 0;  // every_screenshot: the frames a screenshot may show
};

void check_intro_in_dosbox(const IntroCheck& check);

// The first of `frames` (numbered from 1, at most `bound` of them) that `shot`
// shows, or 0.
uint32_t first_frame_shown(const IndexedPicture& shot, const std::vector<CapturedFrame>& frames, uint32_t bound);

}  // namespace dosbox
