// Every kind of frame the keys reach, pinned pixel for pixel by an image in tests/golden/. Before a
// frame is compared, its grid lines, labels and curve ends are checked where the view's own
// arithmetic puts them, so that a wrong frame is never taken for the expected one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fit.h"
#include "graphics.h"
#include "krivon1.h"
#include "png_file.h"
#include "test_support.h"
#include "view_commands.h"
#include "view_state.h"

namespace {

// Where the view's arithmetic puts things, computed here from the view state alone: a step that
// has underflowed in single precision is taken from the range's ends at working precision.
struct ViewArithmetic {
    real kx, ky;
    real b, a;  // the positions of 0: B, the column, and A, the height above the bottom row
    bool flat_y;

    ViewArithmetic() {
        kx = std::isnormal(krok_x) ? real{krok_x} : (real{x_end} - x_start) / 639;
        ky = std::isnormal(krok_y) ? real{krok_y} : (real{y_end} - y_start) / 479;
        flat_y = y_start == y_end;
        b = -std::trunc(x_start / kx);
        a = flat_y ? 240 : -std::trunc(y_start / ky);
    }
    real column(real v) const { return b + std::trunc(v / kx); }
    real row(real v) const { return 479 - (a + std::trunc(v / ky)); }
    real curve_row(int c) const {
        const float x = static_cast<float>(static_cast<real>(c) * krok_x + x_start);
        return flat_y ? 239 : 479 - std::trunc(krivon1(x) / ky + a);
    }
};

uint8_t at(const std::vector<uint8_t>& frame, real x, real y) {
    return frame[static_cast<size_t>(y) * SURFACE_WIDTH + static_cast<size_t>(x)];
}

// Most of the dots of a dotted line from row (or column) 1 that lie outside the panel are dark grey;
// the curve, the axes and other lines may cover the rest.
bool dotted_column(const std::vector<uint8_t>& frame, real c) {
    int dots = 0, dark = 0;
    for (int r = 57; r <= 479; ++r) {
        if ((r - 1) % 4 >= 2) continue;
        ++dots;
        dark += at(frame, c, r) == DARKGRAY;
    }
    return dark * 2 > dots;
}

bool dotted_row(const std::vector<uint8_t>& frame, real r) {
    int dots = 0, dark = 0;
    for (int c = r > 55 ? 1 : 302; c <= 639; ++c) {
        if ((c - 1) % 4 >= 2) continue;
        ++dots;
        dark += at(frame, c, r) == DARKGRAY;
    }
    return dark * 2 > dots;
}

// The decimal text of a whole number, for those within 64 bits; "" beyond.
std::string decimal(real v) { return std::fabs(v) < 0x1p63L ? std::to_string(static_cast<long long>(v)) : ""; }

// A label whose glyphs are at least half dark grey and otherwise covered by later drawing.
bool label_shown(const std::vector<uint8_t>& frame, real v, real x, real y) {
    const std::string text = decimal(v);
    const TextPixels dark = text_pixels(frame, text, int(x), int(y), DARKGRAY);
    const TextPixels covered_by_curve = text_pixels(frame, text, int(x), int(y), YELLOW);
    const TextPixels covered_by_axis = text_pixels(frame, text, int(x), int(y), LIGHTGRAY);
    return dark.on_screen > 0 && dark.matching * 2 >= dark.on_screen &&
           dark.matching + covered_by_curve.matching + covered_by_axis.matching == dark.on_screen;
}

bool on_screen(real x, real y) { return x >= 0 && x <= 639 && y >= 0 && y <= 479; }
bool under_panel(real x, real y) { return x <= 300 && y <= 55; }

// The whole numbers at about a tenth, the middle and nine tenths of a range, not 0.
std::vector<real> sample_values(float start, float end) {
    std::vector<real> values;
    for (const real f : {0.1L, 0.5L, 0.9L}) {
        const real v = std::trunc(start + f * (static_cast<real>(end) - start));
        if (v != 0 && v >= std::trunc(start) && v <= std::trunc(end)) values.push_back(v);
    }
    return values;
}


class GoldenFrame : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFrame, MatchesItsImage) {
    const std::vector<uint8_t> frame = frame_after_keys(GetParam().codes);
    const ViewArithmetic view;
    const int cell = FONT_CELL;
    int checked = 0;  // lines, labels and curve ends found on the screen and checked

    // The vertical grid: lines at their columns, labels 2 right of them below the x axis's row.
    for (const real v : sample_values(x_start, x_end)) {
        const real c = view.column(v), label_row = 479 - view.a + 2;
        if (!on_screen(c, 240) || c == view.b || c == view.b + 1) continue;  // not on the y axis
        ++checked;
        EXPECT_TRUE(dotted_column(frame, c)) << "the line of x = " << v << " in column " << c;
        const std::string text = decimal(v);
        const bool sparse = !text.empty() && 1 / view.kx > cell * (text.size() + 1);
        if (sparse && on_screen(c + 2, label_row + cell - 1) && !under_panel(c + 2, label_row)) {
            ++checked;
            EXPECT_TRUE(label_shown(frame, v, c + 2, label_row)) << "label " << v << " at (" << c + 2 << ", " << label_row << ")";
        }
    }
    // The horizontal grid: lines at their rows, labels 2 below them right of the y axis's column.
    if (!view.flat_y) {
        for (const real v : sample_values(y_start, y_end)) {
            const real r = view.row(v), label_column = view.b + 2;
            if (!on_screen(320, r) || r == 479 - view.a || r == 480 - view.a) continue;  // not on the x axis
            ++checked;
            EXPECT_TRUE(dotted_row(frame, r)) << "the line of y = " << v << " in row " << r;
            const bool sparse = !decimal(v).empty() && 1 / view.ky > cell + 2;
            if (sparse && on_screen(label_column, r + 2 + cell - 1) && !under_panel(label_column, r + 2)) {
                ++checked;
                EXPECT_TRUE(label_shown(frame, v, label_column, r + 2)) << "label " << v << " at (" << label_column << ", "
                                                                      << r + 2 << ")";
            }
        }
    }
    // The axes, two pixels wide, where the range crosses 0 (dense grid lines lie over one of the two
    // rows or columns); the label of 0 at their crossing.
    if (x_start < 0 && x_end > 0) {
        ++checked;
        int light = 0;
        for (int r = 57; r <= 479; ++r) light += at(frame, view.b, r) == LIGHTGRAY || at(frame, view.b + 1, r) == LIGHTGRAY;
        EXPECT_GT(light, 30) << "the y axis in column " << view.b;  // where the curve does not cover it
    }
    if (y_start < 0 && y_end > 0) {
        ++checked;
        int light = 0;
        for (int c = 302; c <= 639; ++c) light += at(frame, c, 479 - view.a) == LIGHTGRAY || at(frame, c, 480 - view.a) == LIGHTGRAY;
        EXPECT_GT(light, 30) << "the x axis in row " << 479 - view.a;
    }
    const real zero_x = view.b + 2, zero_y = 479 - view.a + 2;
    const bool zero_in_both = std::trunc(x_start) <= 0 && std::trunc(x_end) >= 0 && std::trunc(y_start) <= 0 &&
                              std::trunc(y_end) >= 0;
    if (zero_in_both && on_screen(zero_x + cell - 1, zero_y + cell - 1) && !under_panel(zero_x, zero_y) &&
        1 / view.kx > 2 * cell && (view.flat_y || 1 / view.ky > cell + 2)) {
        ++checked;
        EXPECT_TRUE(label_shown(frame, 0, zero_x, zero_y)) << "label 0 at (" << zero_x << ", " << zero_y << ")";
    }
    // The curve's two ends: columns 0 and 638.
    for (const int c : {0, 638}) {
        const real r = view.curve_row(c);
        if (on_screen(c, r) && !under_panel(c, r)) {
            ++checked;
            EXPECT_EQ(at(frame, c, r), YELLOW) << "curve at column " << c;
        }
    }
    EXPECT_GT(std::count(frame.begin(), frame.end(), YELLOW), 0) << "the curve is drawn";

    std::cout << GetParam().name << ": " << checked << " places checked\n";
    EXPECT_GE(checked, 3) << "too little of the frame lies where the checks look";
    if (HasFailure()) {
        // An image is only ever compared with, or written from, a frame that passed; this one is
        // left for looking at.
        const std::string path = GetParam().name + "_actual.png";
        if (write_png(path, {frame.data(), SURFACE_WIDTH, SURFACE_HEIGHT}, WhenTaken::replace).ok()) {
            std::cout << "the frame: " << path << "\n";
        }
        return;
    }
    EXPECT_TRUE(matches_golden(frame, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenFrame, ::testing::ValuesIn(golden_cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
