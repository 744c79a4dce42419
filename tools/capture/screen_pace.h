// What a 70 Hz screen shows of the frames a program presents: each frame for
// one retrace, or with --pc at that PC's pace, where frame k + 1 comes as
// many retraces after frame k as the PC takes to make it (its pace table,
// paces/<intro>.txt). The timed pictures (GIF, MP4) are written from the
// screen's retraces, numbered from 1, so they show the pace; the pictures
// and their order stay the program's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "pace_table.h"
#include "presented_frame.h"

class ScreenPace {
public:
    using Retrace = std::function<std::optional<std::string>(const pc::PresentedFrame&)>;

    // Every frame one retrace.
    ScreenPace() = default;
    // At the pace of `pc` (a name of the rate table) by the program's
    // embedded table; a message when it has none or it does not parse.
    static std::variant<ScreenPace, std::string> of_pc(const std::string& program, const std::string& pc);

    // Hands `retrace` the frame once for each retrace the screen holds it,
    // each numbered by its retrace; the first error ends it.
    std::optional<std::string> show(const pc::PresentedFrame& frame, const Retrace& retrace);

    // The retraces the screen holds frame `number`.
    uint32_t held(uint32_t number) const;

private:
    std::optional<pace::PaceTable> table_;
    size_t pc_ = 0;  // in table_->pcs
    uint32_t retraces_ = 0;
};
