// The logo banner of the fireworks and wavylogo compositions, in every
// program drawn by them: 295 x 50 pixels at columns
// 11..305, rows 137..186; white paper, dark lettering with smoothed edges,
// nine letters that fill the band.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "artwork_file.h"

namespace {

constexpr int left = banner_left, top = banner_top, width = banner_width, height = banner_height;

struct Banner {
    const char* composition;
    uint8_t paper;
    std::optional<uint8_t> ink;  // the exact ink entry, where it is fixed
    int lettered_rows;           // rows from the top that hold the lettering
    // The grey level (0 black .. 63 white) of a value, or -1 where the value
    // is not allowed in the lettered rows.
    std::function<int(uint8_t)> grey;
};

const Banner banner_compositions[] = {
    {"fireworks", 95, 200, height - 1,  // the last row is a black edge
     [](uint8_t v) { return v == 95    ? 63
                            : v >= 192 ? v - 192
                                       : -1; }},
    {"wavylogo", 63, std::nullopt, height, [](uint8_t v) { return v <= 63 ? int(v) : -1; }},
};

// A program drawn with a banner, and that banner.
struct ProgramBanner : Banner {
    std::string program;
};

void PrintTo(const ProgramBanner& banner, std::ostream* out) { *out << banner.program; }

std::vector<ProgramBanner> program_banners() {
    std::vector<ProgramBanner> found;
    for (const Banner& banner : banner_compositions) {
        for (const std::string& program : programs_composed_as({banner.composition}))
            found.push_back({banner, program});
    }
    return found;
}

class LogoBanner : public testing::TestWithParam<ProgramBanner> {
protected:
    Artwork art = committed_artwork(GetParam().program);
    uint8_t at(int x, int y) const { return art.pixel(left + x, top + y); }
};

TEST_P(LogoBanner, WhitePaperDarkInkAndSmoothEdges) {
    const Banner& b = GetParam();
    int darkest = 63;
    std::vector<int> count(256, 0);
    for (int y = 0; y < b.lettered_rows; ++y)
        for (int x = 0; x < width; ++x) {
            int level = b.grey(at(x, y));
            ASSERT_GE(level, 0) << "value " << int(at(x, y)) << " at banner " << x << ", " << y;
            darkest = std::min(darkest, level);
            ++count[at(x, y)];
        }
    EXPECT_EQ(b.grey(b.paper), 63);
    uint8_t ink = b.ink.value_or(0);
    if (!b.ink) {
        while (b.grey(ink) != darkest) ++ink;  // wavylogo: the darkest value is the ink
    }
    EXPECT_EQ(b.grey(ink), darkest) << "the ink is the darkest colour of the banner";
    EXPECT_LE(darkest, 16) << "the lettering is dark";

    const int pixels = b.lettered_rows * width;
    EXPECT_GT(count[b.paper], pixels / 3) << "the paper is most of the band";
    EXPECT_GT(count[ink], pixels / 6) << "the lettering is bold";
    const int edges = pixels - count[b.paper] - count[ink];
    EXPECT_GT(edges, 300) << "the letters' edges are smoothed with greys";
}

using FireworksBanner = ProgramArtworkTest;

TEST_P(FireworksBanner, LastRowIsBlack) {
    for (int x = 0; x < width; ++x) ASSERT_EQ(art.pixel(left + x, top + height - 1), 191) << "at banner column " << x;
}

// The letters are the parts of the band that are not paper: nine of them,
// apart from each other, together spanning nearly the whole band.
TEST_P(LogoBanner, NineLettersFillTheBand) {
    const Banner& b = GetParam();
    const int rows = b.lettered_rows;
    std::vector<int> part(static_cast<size_t>(width) * rows, -1);
    int parts = 0, min_x = width, max_x = -1, min_y = rows, max_y = -1;
    for (int y0 = 0; y0 < rows; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            if (at(x0, y0) == b.paper || part[y0 * width + x0] >= 0) continue;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            part[y0 * width + x0] = parts;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= rows) continue;
                        if (at(nx, ny) == b.paper || part[ny * width + nx] >= 0) continue;
                        part[ny * width + nx] = parts;
                        todo.push_back({nx, ny});
                    }
            }
            ++parts;
        }
    EXPECT_EQ(parts, 9) << "VALKORINE has nine letters";
    EXPECT_GE(max_x - min_x + 1, width * 9 / 10) << "the letters span the band's width";
    EXPECT_GE(max_y - min_y + 1, rows * 4 / 5) << "the letters span the band's height";
}

INSTANTIATE_TEST_SUITE_P(Artwork, LogoBanner, testing::ValuesIn(program_banners()),
                         [](const testing::TestParamInfo<ProgramBanner>& info) { return info.param.program; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LogoBanner);
INSTANTIATE_TEST_SUITE_P(Artwork, FireworksBanner, testing::ValuesIn(programs_composed_as({"fireworks"})),
                         program_test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FireworksBanner);

}  // namespace
