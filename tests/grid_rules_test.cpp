// The grid's rules on small views set directly: which whole numbers get lines and labels, and
// where labels stand when an axis is not drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "test_support.h"
#include "view_state.h"

namespace {

// Sets the view as a fit would have left it and draws the axes and grid alone.
void draw_axes_and_grid(float xs, float xe, float ys, float ye) {
    draw_view(-5.0f, 5.0f);
    x_start = xs, x_end = xe, y_start = ys, y_end = ye;
    x_vzd = xe - xs, y_vzd = ye - ys;
    krok_x = x_vzd / 639, krok_y = y_vzd / 479;
    cleardevice();
    draw_osy();
}

// The rows that hold a horizontal dotted line: dark grey on most of the dots from column 1.
std::set<int> dotted_rows() {
    std::set<int> rows;
    for (int r = 0; r <= 479; ++r) {
        int dots = 0;
        for (int c = 1; c <= 639; c += 4) dots += getpixel(int16_t(c), int16_t(r)) == DARKGRAY;
        if (dots > 100) rows.insert(r);
    }
    return rows;
}

// Every pixel of the label's glyphs is on the screen and dark grey.
bool label_at(const std::string& text, int x, int y) {
    const TextPixels counted = text_pixels(screen_now(), text, x, y, DARKGRAY);
    return counted.on_screen > 0 && counted.matching == counted.on_screen;
}

TEST(GridRules, WholeNumbersOfTheTruncatedRangeGetLinesZeroOnlyALabel) {
    struct Case {
        float y_start, y_end;
        std::set<int> values;  // the values with a dotted line
    };
    const Case cases[] = {
        {-0.9f, 0.98f, {}},                 // only 0: no line, a label
        {-2.7f, 3.9f, {-2, -1, 1, 2, 3}},   // trunc moves both ends toward zero
        {0.5f, 4.5f, {1, 2, 3, 4}},         // a range above zero
    };
    for (const Case& c : cases) {
        draw_axes_and_grid(-5.0f, 5.0f, c.y_start, c.y_end);
        const AxisMap x = x_axis_map(639), y = y_axis_map(479);
        std::set<int> rows;
        for (int v : c.values) rows.insert(int(479 - y.grid_position(v)));
        for (int r : rows) EXPECT_TRUE(r >= 0 && r <= 479) << "every value of the range is on the screen: " << r;
        EXPECT_EQ(dotted_rows(), rows) << c.y_start << " .. " << c.y_end;
        if (c.y_start < 0) {
            EXPECT_TRUE(label_at("0", int(x.zero_at + 2), int(479 - y.zero_at + 2))) << c.y_start;
            EXPECT_EQ(getpixel(400, int16_t(479 - y.zero_at)), LIGHTGRAY) << "the x axis";
        }
    }
}

TEST(GridRules, LabelsStandBesideTheirLinesWithoutTheAxis) {
    // x from exactly 0: no y axis, B = 0, the horizontal grid's labels along the left edge.
    draw_axes_and_grid(0.0f, 10.0f, -3.5f, 3.5f);
    const AxisMap x = x_axis_map(639), y = y_axis_map(479);
    EXPECT_EQ(x.zero_at, 0);
    for (int r = 60; r <= 479; ++r) EXPECT_NE(getpixel(0, int16_t(r)), LIGHTGRAY) << r;
    for (int v : {-3, -2, -1, 1, 2}) EXPECT_TRUE(label_at(std::to_string(v), 2, int(479 - y.grid_position(v) + 2))) << v;
    // y wholly above zero: no x axis (the y axis is the only light grey), and the vertical grid's
    // labels sit below the row of 0, off the screen.
    draw_axes_and_grid(-5.0f, 5.0f, 1.5f, 2.5f);
    for (int r = 0; r <= 479; ++r) {
        int light = 0;
        for (int c = 0; c <= 639; ++c) light += getpixel(int16_t(c), int16_t(r)) == LIGHTGRAY;
        EXPECT_LE(light, 2) << "row " << r;
    }
    EXPECT_GT(479 - y_axis_map(479).zero_at + 2, 479) << "the row of 0 lies below the screen";
}

TEST(GridRules, AnInvertedRangeGetsNeitherLinesNorLabels) {
    draw_axes_and_grid(3.0f, -3.0f, -2.0f, 2.0f);
    for (int c = 0; c <= 639; ++c) {
        int dots = 0;
        for (int r = 1; r <= 479; r += 4) dots += getpixel(int16_t(c), int16_t(r)) == DARKGRAY;
        EXPECT_LT(dots, 60) << "no vertical line in column " << c;
    }
}

}  // namespace
