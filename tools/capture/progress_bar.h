// A progress bar for long renders, drawn on the terminal's last line and
// only when standard error is a terminal: logs and pipes get none.
#pragma once

#include <cstdint>
#include <string>

class ProgressBar {
public:
    ProgressBar(std::string label, uint32_t total);
    void update(uint32_t done);
    void finish();  // ends the bar's line

private:
    std::string label_;
    uint32_t total_;
    bool shown_;
    int drawn_cells_ = -1;
};
