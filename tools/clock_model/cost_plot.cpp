/*
 * Draws one intro's clocks per frame as an SVG chart. write_cost_plot first collects each frame's
 * 386 and 486 figures and finds the dearest frame of each, works out the budget lines from those
 * two frames, and sets the top of the scale from both. Everything drawn afterwards shares that one
 * y_max. Later elements cover earlier ones, so the grid and budget lines go out before the series,
 * and the markers of the dearest frames last.
 */
#include "cost_plot.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "reference_pcs.h"

namespace clock_model {

namespace {

constexpr int width = 900, height = 420;
// The wide right margin holds the labels of the budget lines, which start 4 pixels beyond the
// plot; the plot itself is left with 680 by 330 pixels.
constexpr int left = 70, right = 150, top = 50, bottom = 40;  // margins
constexpr int plot_width = width - left - right, plot_height = height - top - bottom;
constexpr const char* colour_386 = "#c0392b";
constexpr const char* colour_486 = "#2471a3";

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A round step that gives about `wanted` ticks over `span`.
uint64_t tick_step(uint64_t span, uint64_t wanted) {
    // Finds the smallest step of the form 1, 2 or 5 times a power of ten with step * wanted >=
    // span. For a span of 1000 and 8 wanted, the power of ten stops at 100; 100 * 8 falls short,
    // 200 * 8 does not, so the step is 200 and gives 5 ticks.
    uint64_t step = 1;
    while (step * 10 * wanted <= span) step *= 10;
    for (const uint64_t factor : {2, 5, 10}) {
        if (step * wanted >= span) break;
        // The division takes back the factor of the round before, so the step goes 1, 2, 5, 10
        // times the same power of ten.
        step = step / (factor == 2 ? 1 : factor == 5 ? 2 : 5) * factor;
    }
    return std::max<uint64_t>(step, 1);
}

// One reference PC's budget for one or two retraces. The i486 flag decides which processor's
// dearest frame it is compared with, and its colour and dashes.
struct BudgetLine {
    uint64_t clocks;
    std::string label;
    bool i486;
};

// One series: each pixel column's least and most figure over the frames
// that fall in it, drawn as a line where a column holds one frame and as a
// band where it holds more.
void write_series(std::ostream& out, const std::vector<uint64_t>& figures, const char* colour,
                  double (*x_of)(size_t, size_t), double (*y_of)(uint64_t, uint64_t), uint64_t y_max) {
    const size_t frames = figures.size();
    const size_t columns = std::min<size_t>(frames, plot_width);
    // There are never more columns than frames, so each column receives at least one frame and
    // these starting values are all replaced.
    std::vector<uint64_t> low(columns, UINT64_MAX), high(columns, 0);
    for (size_t i = 0; i < frames; ++i) {
        // With 1360 frames and 680 columns, frames 0 and 1 fall in column 0, frames 2 and 3 in
        // column 1.
        const size_t column = i * columns / frames;
        low[column] = std::min(low[column], figures[i]);
        high[column] = std::max(high[column], figures[i]);
    }
    std::string upper, lower;
    for (size_t c = 0; c < columns; ++c) {
        // Single frames spread from edge to edge of the plot, as on the frame axis; a column of
        // several is placed at its centre.
        const std::string x = fixed(columns == frames ? x_of(c, frames) : left + (c + 0.5) * plot_width / columns);
        upper += x + "," + fixed(y_of(high[c], y_max)) + " ";
        // Prepending makes the lower edge run right to left, so that upper followed by lower goes
        // once round the band.
        lower = x + "," + fixed(y_of(low[c], y_max)) + " " + lower;
    }
    // With one frame a column, low and high are equal and the upper edge alone is the line.
    if (columns == frames) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"" << upper
            << "\"/>\n";
    } else {
        out << "<polygon fill=\"" << colour << "\" fill-opacity=\"0.6\" stroke=\"" << colour
            << "\" stroke-width=\"1\" points=\"" << upper << lower << "\"/>\n";
    }
}

double x_of_frame(size_t index, size_t frames) {
    // A lone frame goes in the middle, which also avoids dividing by zero.
    return left + (frames <= 1 ? 0.5 : static_cast<double>(index) / static_cast<double>(frames - 1)) * plot_width;
}

double y_of_clocks(uint64_t clocks, uint64_t y_max) {
    // SVG's y grows downwards: 0 clocks lie at y 380, y_max at y 50.
    return top + plot_height * (1.0 - static_cast<double>(clocks) / static_cast<double>(y_max));
}

}  // namespace

void write_cost_plot(std::ostream& out, const MeasuredIntro& intro) {
    std::vector<uint64_t> on_386, on_486;
    size_t worst_386 = 0, worst_486 = 0;
    for (const FrameCost& frame : intro.frames) {
        const FrameFigures figures = frame_figures(frame);
        on_386.push_back(figures.figure_386);
        on_486.push_back(figures.figure_486);
        // The figure is already pushed, so its index is size - 1; on a tie the earlier frame
        // stays.
        if (figures.figure_386 > on_386[worst_386]) worst_386 = on_386.size() - 1;
        if (figures.figure_486 > on_486[worst_486]) worst_486 = on_486.size() - 1;
    }
    // Without frames the worst indices point at nothing, so this must return before they are used;
    // nothing is written.
    if (intro.frames.empty()) return;
    const uint64_t most = std::max(on_386[worst_386], on_486[worst_486]);

    // Each PC's budget for one retrace and for two, with the copy of the
    // worst frame (every frame presents the same copy).
    std::vector<BudgetLine> lines;
    for (const ReferencePc& pc : reference_pcs()) {
        const FrameCost& frame = intro.frames[pc.i486 ? worst_486 : worst_386];
        const FrameWork work = frame_work_on(pc, frame, Board::posted_writes);
        for (const int periods : {1, 2}) {
            const uint64_t budget = cpu_budget(work, pc.megahertz * 1e6, periods);
            // A budget of 0 means that the copy alone fills the periods, so there is no line to
            // draw.
            if (budget != 0)
                lines.push_back({budget, std::string(pc.name) + (periods == 1 ? " 70 Hz" : " 35 Hz"), pc.i486});
        }
    }
    // Room for every frame and, for each processor, the first of its budget
    // lines above its dearest frame.
    uint64_t top_line = most;
    for (const bool i486 : {false, true}) {
        const uint64_t dearest = i486 ? on_486[worst_486] : on_386[worst_386];
        uint64_t first_above = UINT64_MAX;
        for (const BudgetLine& line : lines) {
            if (line.i486 == i486 && line.clocks >= dearest) first_above = std::min(first_above, line.clocks);
        }
        // If a dearest frame of 200,000 clocks has budgets of 150,000, 340,000 and 700,000, the
        // scale reaches for 340,000 and the last is dropped below. With no budget above it, the
        // frames alone set the top.
        if (first_above != UINT64_MAX) top_line = std::max(top_line, first_above);
    }
    const uint64_t y_max = static_cast<uint64_t>(1.08 * static_cast<double>(top_line));
    // A line above y_max would be drawn outside the plot's frame.
    std::erase_if(lines, [&](const BudgetLine& line) { return line.clocks > y_max; });
    // The label spacing below relies on this order, from the bottom of the plot upwards.
    std::sort(lines.begin(), lines.end(), [](const BudgetLine& a, const BudgetLine& b) { return a.clocks < b.clocks; });

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\" font-size=\"14\">" << intro.name
        << ": the CPU clocks of every frame counted (" << intro.cycle << ")</text>\n"
        << "<text x=\"" << left << "\" y=\"36\">on a <tspan fill=\"" << colour_386
        << "\">386DX (ISA VGA)</tspan> and a <tspan fill=\"" << colour_486
        << "\">486 (VLB VGA)</tspan>; lines: the most a frame may take on each PC for 70 Hz (one retrace) or "
           "35 Hz (two), posted writes</text>\n";
    // The clock axis.
    const uint64_t y_step = tick_step(y_max, 6);
    for (uint64_t clocks = 0; clocks <= y_max; clocks += y_step) {
        const std::string y = fixed(y_of_clocks(clocks, y_max));
        out << "<line x1=\"" << left << "\" x2=\"" << left + plot_width << "\" y1=\"" << y << "\" y2=\"" << y
            << "\" stroke=\"#e5e5e5\"/>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y << "\" text-anchor=\"end\" dominant-baseline=\"middle\">"
            << thousands(clocks) << "</text>\n";
    }
    // The frame axis.
    const size_t frames = intro.frames.size();
    const uint64_t x_step = tick_step(frames, 8);
    // Frames are numbered from 1 but placed by index from 0, hence the frame - 1.
    for (uint64_t frame = x_step; frame <= frames; frame += x_step) {
        const std::string x = fixed(x_of_frame(frame - 1, frames));
        out << "<line x1=\"" << x << "\" x2=\"" << x << "\" y1=\"" << top + plot_height << "\" y2=\""
            << top + plot_height + 4 << "\" stroke=\"black\"/>\n"
            << "<text x=\"" << x << "\" y=\"" << top + plot_height + 16 << "\" text-anchor=\"middle\">"
            << thousands(frame) << "</text>\n";
    }
    out << "<text x=\"" << left + plot_width / 2 << "\" y=\"" << height - 6
        << "\" text-anchor=\"middle\">frame</text>\n"
        << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plot_width << "\" height=\"" << plot_height
        << "\" fill=\"none\" stroke=\"black\"/>\n";
    // The budget lines, their labels kept apart.
    double last_label_y = 1e9;
    for (const BudgetLine& line : lines) {
        const double y = y_of_clocks(line.clocks, y_max);
        // Each label sits at its line or at least 11 pixels above the label before: lines at y 200
        // and 195 get labels at 200 and 189. The huge starting value leaves the first label at its
        // own line.
        const double label_y = std::min(y, last_label_y - 11);
        last_label_y = label_y;
        const char* colour = line.i486 ? colour_486 : colour_386;
        out << "<line x1=\"" << left << "\" x2=\"" << left + plot_width << "\" y1=\"" << fixed(y) << "\" y2=\""
            << fixed(y) << "\" stroke=\"" << colour << "\" stroke-dasharray=\"" << (line.i486 ? "2,3" : "6,3")
            << "\"/>\n"
            << "<text x=\"" << left + plot_width + 4 << "\" y=\"" << fixed(label_y)
            << "\" dominant-baseline=\"middle\" fill=\"" << colour << "\">" << line.label << " "
            << thousands(line.clocks) << "</text>\n";
    }
    // The 486 goes first, so the 386 series lies on top where they cross.
    write_series(out, on_486, colour_486, x_of_frame, y_of_clocks, y_max);
    write_series(out, on_386, colour_386, x_of_frame, y_of_clocks, y_max);
    // The dearest frame of each, named above it (above its own line or band).
    for (const auto& [index, figures, colour] :
         {std::tuple{worst_386, &on_386, colour_386}, std::tuple{worst_486, &on_486, colour_486}}) {
        const double x = x_of_frame(index, frames), y = y_of_clocks((*figures)[index], y_max);
        // In the last fifth of the plot the text ends at the marker instead of starting there, so
        // it does not run into the budget labels.
        out << "<circle cx=\"" << fixed(x) << "\" cy=\"" << fixed(y) << "\" r=\"3\" fill=\"" << colour << "\"/>\n"
            << "<text x=\"" << fixed(x) << "\" y=\"" << fixed(y - 7) << "\" text-anchor=\""
            << (x > left + plot_width * 0.8 ? "end" : "start") << "\" fill=\"" << colour << "\">frame "
            << thousands(index + 1) << ": " << thousands((*figures)[index]) << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace clock_model
