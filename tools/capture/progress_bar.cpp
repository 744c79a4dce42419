/*
 * Draws a text bar over itself with a carriage return, redrawing only when update() fills another
 * cell or reaches the total.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int cells = 40;
// Short runs finish before a bar would tell anything.
constexpr uint32_t shortest_total = 100;

}  // namespace

ProgressBar::ProgressBar(std::string label, uint32_t total)
    : label_(std::move(label)), total_(total), shown_(total >= shortest_total && isatty(STDERR_FILENO)) {}

void ProgressBar::update(uint32_t done) {
    if (!shown_) return;
    // 350 of 700 frames fill 20 cells. The product is 64-bit because done * 40 can outgrow 32
    // bits; done must not exceed the total, or the count of dots goes negative.
    const int filled = static_cast<int>(uint64_t{done} * cells / total_);
    if (filled == drawn_cells_ && done != total_) return;
    drawn_cells_ = filled;
    std::fprintf(stderr, "\r%s [%s%s] %u/%u frames", label_.c_str(), std::string(filled, '#').c_str(),
                 std::string(cells - filled, '.').c_str(), done, total_);
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (shown_ && drawn_cells_ >= 0) std::fputc('\n', stderr);
    drawn_cells_ = -1;
}
