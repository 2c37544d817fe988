// Views at the edges of single precision and of 16-bit pixel arithmetic, reached by the keys or
// set directly: each frame is drawn whole, every line and label at its true place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "frame_geometry.h"
#include "graphics.h"
#include "reference_frame.h"
#include "test_support.h"
#include "view_state.h"

namespace {

uint8_t at(const std::vector<uint8_t>& frame, int x, int y) { return frame[size_t(y * SURFACE_WIDTH + x)]; }

struct CurveSpan {
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
};

CurveSpan curve_span() {
    const AxisMap y = y_axis_map(getmaxy());
    CurveSpan span;
    for (int c = 0; c < getmaxx(); ++c) {
        span.lowest = std::min(span.lowest, curve_height(y, c));
        span.highest = std::max(span.highest, curve_height(y, c));
    }
    return span;
}

// Zooming in around 0: at 56 presses the stored krok_y is subnormal, at 67 it is 0 although the
// samples differ, at 80 every sample is 0. The curve spans the screen and no more, or lies flat
// across the middle row.
TEST(ExtremeViews, UnderflowedStepsStillSpanTheScreen) {
    for (const int presses : {56, 67}) {
        const std::vector<uint8_t> frame = frame_after_keys(keys("plus", presses));
        EXPECT_FALSE(std::isnormal(krok_y)) << presses;
        EXPECT_LT(y_start, y_end) << presses;
        const CurveSpan span = curve_span();
        EXPECT_EQ(span.lowest, 0) << presses;
        EXPECT_GE(span.highest, getmaxy() - 4) << presses;
        EXPECT_LE(span.highest, getmaxy()) << presses;
        EXPECT_GT(std::count(frame.begin(), frame.end(), YELLOW), 400) << presses;
    }
}

TEST(ExtremeViews, AllSamplesEqualDrawAFlatCurveInTheMiddleRow) {
    const std::vector<uint8_t> frame = frame_after_keys(keys("plus", 80));
    EXPECT_EQ(y_start, y_end);
    EXPECT_EQ(y_start, 0.0f);
    PixelChecks curve(frame, "flat_curve_after_80_plus");
    for (int c = 0; c <= 638; ++c) curve.expect(c, 239, YELLOW);
    EXPECT_TRUE(curve.result());
    EXPECT_EQ(std::count(frame.begin(), frame.end(), YELLOW), 639) << "one row, columns 0 to 638";
    // The value 0 is whole: its label (from both loops) at the axes' crossing, but no dotted line.
    const auto [label_pixels, dark] = text_pixels(frame, "0", 319 + 2, 239 + 2, DARKGRAY);
    EXPECT_GT(label_pixels, 0);
    EXPECT_EQ(dark, label_pixels);
}

TEST(ExtremeViews, EqualEndsAndAWholeValue) {
    struct Case {
        float x;
        bool labelled;
    };
    for (const Case c : {Case{1.5f, false}, Case{0.0f, true}}) {
        draw_view(c.x, c.x);
        const std::vector<uint8_t> frame = screen_now();
        PixelChecks curve(frame, "flat_curve_at_" + std::to_string(c.x));
        for (int col = 0; col <= 638; ++col) curve.expect(col, 239, YELLOW);
        EXPECT_TRUE(curve.result());
        const long dark = std::count(frame.begin(), frame.end(), DARKGRAY);
        const auto [zero_pixels, zero_dark] = text_pixels(frame, "0", 319 + 2, 239 + 2, DARKGRAY);
        EXPECT_EQ(zero_dark > 0, c.labelled) << c.x;
        // Besides the panel's formula, the only dark grey is the label of 0, where it is whole.
        const auto [formula_pixels, formula_dark] = text_pixels(frame, "f(x): y=sin(x)*pow(x,2)/4", 5, 40, DARKGRAY);
        EXPECT_EQ(formula_dark, formula_pixels);
        EXPECT_EQ(dark, formula_dark + (c.labelled ? zero_pixels : 0)) << c.x;
    }
}

// Zooming out: 12 presses give the densest grid within 16 bits (y about +-19 213), 13 wrap a
// 16-bit loop's bounds (+-38 675), 400 reach the view's limit. Every row between the extremes holds
// whole numbers and gets its dotted line.
TEST(ExtremeViews, DenseGridsCoverEveryRow) {
    for (const int presses : {12, 13, 400}) {
        const std::vector<uint8_t> frame = frame_after_keys(keys("minus", presses));
        const AxisMap y = y_axis_map(getmaxy());
        const int axis_row = int(getmaxy() - y.zero_at);
        int rows_with_line = 0, rows = 0;
        for (int r = 56; r <= 479; ++r) {
            if (r == axis_row || r == axis_row + 1) continue;
            ++rows;
            bool dotted = false;  // the curve covers much of a dense view: any dot of the line will do
            for (int c = 361; c <= 637 && !dotted; c += 4) dotted = at(frame, c, r) == DARKGRAY;
            rows_with_line += dotted;
        }
        EXPECT_GE(rows_with_line, rows - 8) << presses << " presses: rows with a dotted line";
        EXPECT_GT(std::count(frame.begin(), frame.end(), YELLOW), 400) << presses;
    }
}

// Every view up to 12 presses of minus and 50 of plus, and pans, fits in 16 bits: the frame is
// identical to the plain 16-bit drawing, dense grids and merged labels included.
TEST(ExtremeViews, WithinSixteenBitsTheFrameIsThePlainFrame) {
    struct Case {
        std::string name;
        std::vector<int> codes;
    };
    std::vector<Case> cases;
    for (int n : {1, 3, 6, 9, 11, 12}) cases.push_back({std::to_string(n) + " minus", keys("minus", n)});
    for (int n : {1, 5, 10, 20, 35, 50}) cases.push_back({std::to_string(n) + " plus", keys("plus", n)});
    cases.push_back({"pan left then zoom", keys("left", 7) + keys("minus", 4) + keys("plus", 2)});
    cases.push_back({"range above zero", keys("right", 9) + keys("plus", 3)});
    cases.push_back({"range below zero", keys("left", 12)});
    for (const Case& c : cases) {
        const std::vector<uint8_t> frame = frame_after_keys(c.codes);
        ASSERT_TRUE(reference_frame_is_exact()) << c.name;
        const std::vector<uint8_t> plain = reference_frame();
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < frame.size(); ++i) {
            if (frame[i] != plain[i] && differing++ == 0) first = i;
        }
        EXPECT_EQ(differing, 0u) << c.name << ": first at (" << first % SURFACE_WIDTH << ", " << first / SURFACE_WIDTH
                                 << ")";
    }
}

// Random views set directly, on both sides of zero and across it, at every scale that fits in
// 16 bits: each frame is the plain frame, lines and labels at the screen's edges included.
TEST(ExtremeViews, RandomViewsWithinSixteenBitsAreThePlainFrame) {
    std::mt19937 rng(1222);
    std::uniform_real_distribution<double> unit(0, 1);
    int compared = 0, differing_views = 0;
    for (int i = 0; i < 1000 && differing_views < 3; ++i) {
        const double width = std::pow(10.0, -1.5 + 4.0 * unit(rng));
        const double start = (unit(rng) - 0.5) * 2 * std::pow(10.0, 4.0 * unit(rng));
        draw_view(static_cast<float>(start), static_cast<float>(start + width));
        if (!reference_frame_is_exact()) continue;
        ++compared;
        const std::vector<uint8_t> frame = screen_now();
        const std::vector<uint8_t> plain = reference_frame();
        size_t differing = 0, first = 0;
        for (size_t p = 0; p < frame.size(); ++p) {
            if (frame[p] != plain[p] && differing++ == 0) first = p;
        }
        differing_views += differing > 0;
        EXPECT_EQ(differing, 0u) << "x from " << x_start << " to " << x_end << ": first at (" << first % SURFACE_WIDTH
                                 << ", " << first / SURFACE_WIDTH << ")";
    }
    EXPECT_GT(compared, 400);
}

// 40 presses of right and 30 of plus put the view at x = 80 with B about -3.35e9: the grid line of
// 80 stands at its true column, which 16 or 32 bits would lose.
TEST(ExtremeViews, FarPanKeepsTheGridLineAtItsTrueColumn) {
    const std::vector<uint8_t> frame = frame_after_keys(keys("right", 40) + keys("plus", 30));
    const AxisMap x = x_axis_map(getmaxx());
    EXPECT_LT(x.zero_at, -3'000'000'000);
    const long double exact = (80.0L - x_start) / krok_x;  // the column of 80, from the view itself
    const int64_t column = x.grid_position(80);
    EXPECT_LE(std::fabs(static_cast<long double>(column) - exact), 1.0L);
    ASSERT_GE(column, 1);
    ASSERT_LE(column, 638);
    int dots = 0;
    for (int r = 1; r <= 479; ++r) dots += at(frame, int(column), r) == DARKGRAY;
    EXPECT_GT(dots, 200) << "the dotted line of 80";
}

// Labels beyond 16 bits show their true values at their true places.
TEST(ExtremeViews, LabelsBeyondSixteenBitsShowTheirTrueValues) {
    draw_view(40000.0f, 40010.0f);
    const std::vector<uint8_t> frame = screen_now();
    const AxisMap x = x_axis_map(getmaxx()), y = y_axis_map(getmaxy());
    ASSERT_TRUE(y.zero_at > 10 && y.zero_at < 470) << "the x axis is on the screen";
    for (int v = 40001; v <= 40008; ++v) {
        const int64_t c = x.grid_position(v);
        EXPECT_NEAR(double(c), double((v - 40000.0L) / krok_x), 1.0);
        const auto [pixels, dark] = text_pixels(frame, std::to_string(v), int(c + 2), int(getmaxy() - y.zero_at + 2),
                                                DARKGRAY);
        EXPECT_GT(pixels, 0) << v;
        EXPECT_GE(dark, pixels - 6) << v << ": only the curve may cross it";
    }
}

}  // namespace
