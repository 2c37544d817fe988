// The initial frame, x from -5 to 5 on the 640 x 480 screen, checked figure by figure and then
// pixel for pixel against its golden image.
#include <gtest/gtest.h>

#include <string>

#include "frame.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "krivon_version.h"
#include "test_support.h"
#include "view_state.h"

namespace {

// Each test starts from a freshly drawn view from -5 to 5, so one that draws over the screen
// cannot disturb the next.
class InitialFrame : public ::testing::Test {
protected:
    void SetUp() override {
        draw_view(-5.0f, 5.0f);
        // The maps are taken after draw_view, because they describe the view state which that call
        // sets up.
        x = x_axis_map(getmaxx());
        y = y_axis_map(getmaxy());
    }

    // Every set pixel of the text's glyphs, from (x0, y0), has one of the allowed colours (later
    // drawing may cover a label).
    static void expect_text(const std::string& text, int x0, int y0, std::initializer_list<int> colours) {
        const std::vector<uint8_t> frame = screen_now();
        int on_screen = 0, allowed = 0;
        // A pixel has one colour, so the counts for different colours add up to on_screen only if
        // every glyph pixel has an allowed one. A colour listed twice would be counted twice.
        for (const int colour : colours) {
            const TextPixels counted = text_pixels(frame, text, x0, y0, colour);
            on_screen = counted.on_screen;
            allowed += counted.matching;
        }
        // Without this check a text lying wholly off the screen would pass as 0 == 0.
        EXPECT_GT(on_screen, 0) << "'" << text << "' at (" << x0 << ", " << y0 << ")";
        EXPECT_EQ(allowed, on_screen) << "'" << text << "' at (" << x0 << ", " << y0 << ")";
    }

    // Positions in y are heights above the bottom row, so the tests turn them into screen rows
    // with getmaxy() - height.
    AxisMap x, y;
};

// 639 steps over a width of 10 make 63.9 columns a unit; 0 lies 5 units in, at 319.5, cut to 319.
// The height 239 is row 479 - 239 = 240.
TEST_F(InitialFrame, OffsetsOfTheAxes) {
    EXPECT_FALSE(x.flat);
    EXPECT_FALSE(y.flat);
    EXPECT_EQ(x.zero_at, 319) << "B";
    EXPECT_EQ(y.zero_at, 239) << "A";
}

// The distance from the axis is truncated by itself and then added to the axis position, which
// makes the grid symmetric: 1 gives 63.9, cut to 63, so column 319 + 63 = 382, and -1 gives 319 -
// 63 = 256.
TEST_F(InitialFrame, GridPositionsSitAtEqualDistancesFromTheAxes) {
    const int columns[] = {0, 64, 128, 192, 256, 319, 382, 446, 510, 574, 638};
    const int rows[] = {439, 399, 359, 319, 279, 240, 201, 161, 121, 81, 41};
    for (int v = -5; v <= 5; ++v) {
        EXPECT_EQ(x.grid_position(v), columns[v + 5]) << "column of " << v;
        EXPECT_EQ(getmaxy() - y.grid_position(v), rows[v + 5]) << "row of " << v;
    }
}

TEST_F(InitialFrame, CurveTruncatesTheSumSoMinusOneLiesARowBelowItsGridLine) {
    // One unit is between 39 and 40 rows. The curve truncates after adding: 239 less 39-odd is
    // 199-odd, cut to 199, row 280. The grid cuts the distance to 39 first: 239 - 39 = 200, row
    // 279. For +1 both orders give 278, row 201.
    EXPECT_EQ(getmaxy() - curve_height_of(y, -1), 280);
    EXPECT_EQ(getmaxy() - y.grid_position(-1), 279);
    EXPECT_EQ(getmaxy() - curve_height_of(y, 1), 201);
    EXPECT_EQ(getmaxy() - y.grid_position(1), 201);
    // A is itself truncated, so this sum may fall a fraction below zero; truncation toward zero
    // still gives height 0.
    EXPECT_EQ(curve_height_of(y, y_start), 0) << "y_start lies on the bottom row";
    EXPECT_EQ(curve_height_of(y, 0), y.zero_at) << "0 lies on the x axis";
}

TEST_F(InitialFrame, CurveRunsFromTopLeftUnderThePanelToBottomRight) {
    EXPECT_EQ(getmaxy() - curve_height(y, 0), 1);
    EXPECT_EQ(getmaxy() - curve_height(y, 638), 479);
    EXPECT_EQ(getpixel(638, 479), YELLOW);
    EXPECT_EQ(getpixel(38, 56), YELLOW) << "where the curve leaves the panel";
    // Column 37 lies under the panel: the curve starts in the next one.
    const std::vector<uint8_t> frame = screen_now();
    // The panel's last row is 55, so rows 56 to 479 are all of column 37 that stays visible.
    PixelChecks column_37(frame, "initial_column_37");
    for (int r = 56; r <= 479; ++r) column_37.expect_not(37, r, YELLOW);
    EXPECT_TRUE(column_37.result());
    EXPECT_EQ(getpixel(639, 479), BLACK) << "column 639 gets no point";
}

TEST_F(InitialFrame, AxesAreTwoPixelsWideFromRowAndColumnOne) {
    EXPECT_EQ(getpixel(319, 0), BLACK);
    EXPECT_EQ(getpixel(0, 240), BLACK) << "horizontal lines start at column 1";
    int light = 0;
    for (int r = 1; r <= 479; ++r) {
        for (int c : {319, 320}) {
            const int p = getpixel(int16_t(c), int16_t(r));
            EXPECT_TRUE(p == LIGHTGRAY || p == DARKGRAY || p == YELLOW) << c << "," << r;
            light += p == LIGHTGRAY;
        }
    }
    // The two columns hold 2 * 479 = 958 pixels, so at most 57 may be lost to the curve and the
    // dotted lines.
    EXPECT_GT(light, 900);
    for (int c = 1; c <= 639; ++c) {
        for (int r : {240, 241}) {
            const int p = getpixel(int16_t(c), int16_t(r));
            EXPECT_TRUE(p == LIGHTGRAY || p == DARKGRAY || p == YELLOW) << c << "," << r;
        }
    }
    // These two points lie just outside the axes: one right of column 320 and above row 240, the
    // other below row 241.
    EXPECT_NE(getpixel(321, 239), LIGHTGRAY);
    EXPECT_NE(getpixel(400, 242), LIGHTGRAY);
}

TEST_F(InitialFrame, DottedGridLinesBetweenTheLabels) {
    // Between the rows of -2 and -3 only the vertical lines are there: dots on rows 1, 2 mod 4.
    for (int c : {0, 64, 128, 192, 256, 382, 446, 510, 574, 638}) {
        // These rows keep clear of the horizontal lines at 319 and 359.
        for (int r = 322; r <= 356; ++r) {
            const int p = getpixel(int16_t(c), int16_t(r));
            if (p == YELLOW) continue;
            // The pattern of two dots on, two off starts at row 1: row 322 gives 321 % 4 = 1, a
            // dot, and row 323 gives 2, a gap.
            EXPECT_EQ(p, (r - 1) % 4 < 2 ? DARKGRAY : BLACK) << c << "," << r;
            // A dark left neighbour would mean a line wider than one pixel; column 0 has no
            // neighbour to look at.
            if (c > 0) {
                EXPECT_NE(getpixel(int16_t(c - 1), int16_t(r)), DARKGRAY) << c - 1 << "," << r;
            }
        }
    }
    // Between the columns of 1 and 2 only the horizontal lines are there, dotted from column 1.
    for (int r : {439, 399, 359, 319, 279, 201, 161, 121, 81, 41}) {
        // Columns 400 to 440 lie between the lines at 382 and 446. Row 240 is left out of the list
        // because the x axis runs there.
        for (int c = 400; c <= 440; ++c) {
            const int p = getpixel(int16_t(c), int16_t(r));
            if (p == YELLOW) continue;
            EXPECT_EQ(p, (c - 1) % 4 < 2 ? DARKGRAY : BLACK) << c << "," << r;
            EXPECT_NE(getpixel(int16_t(c), int16_t(r + 1)), DARKGRAY) << c << "," << r + 1;
        }
    }
}

TEST_F(InitialFrame, LabelsTwoPixelsRightOfAndBelowTheirLines) {
    const int columns[] = {0, 64, 128, 192, 256, 382, 446, 510, 574, 638};
    const int values[] = {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5};
    for (int i = 0; i < 9; ++i) expect_text(std::to_string(values[i]), columns[i] + 2, 242, {DARKGRAY, YELLOW});
    // The label of 5 would start at column 640, just off the screen.
    const int rows[] = {439, 399, 359, 319, 279, 201, 161, 121, 81, 41};
    // All ten labels fit here, as the lowest starts at row 439 + 2 = 441. Yellow is allowed
    // because the curve may cross a label.
    for (int i = 0; i < 10; ++i) expect_text(std::to_string(values[i]), 321, rows[i] + 2, {DARKGRAY, YELLOW});
    // Yellow is not allowed for 0: its label has to be wholly uncovered.
    expect_text("0", 321, 242, {DARKGRAY});
}

TEST_F(InitialFrame, PanelCoversItsCornerWithBorderTitleCreditsAndFormula) {
    for (int c = 0; c <= 300; ++c) {
        EXPECT_EQ(getpixel(int16_t(c), 0), LIGHTGRAY);
        EXPECT_EQ(getpixel(int16_t(c), 55), LIGHTGRAY);
    }
    for (int r = 0; r <= 55; ++r) {
        EXPECT_EQ(getpixel(0, int16_t(r)), LIGHTGRAY);
        EXPECT_EQ(getpixel(300, int16_t(r)), LIGHTGRAY);
    }
    for (int r = 1; r <= 54; ++r) {
        for (int c = 1; c <= 299; ++c) {
            const int p = getpixel(int16_t(c), int16_t(r));
            // Yellow is missing from the list on purpose: the curve starts at row 1 of column 0,
            // so a panel that failed to cover it would show here.
            EXPECT_TRUE(p == BLACK || p == WHITE || p == LIGHTGRAY || p == DARKGRAY) << c << "," << r;
        }
    }
    expect_text(krivon_title, 5, 5, {WHITE});
    expect_text("f(x): y=sin(x)*pow(x,2)/4", 5, 40, {DARKGRAY});
    EXPECT_NE(getpixel(301, 30), LIGHTGRAY);
}

TEST_F(InitialFrame, MatchesTheGoldenImage) {
    EXPECT_TRUE(matches_golden(screen_now(), "initial"));
}

}  // namespace

namespace {

// The panel and the curve draw in the line style of their own, whatever the step before left.
TEST(Frame, EachStepSetsItsOwnLineStyle) {
    draw_view(-5.0f, 5.0f);
    const std::vector<uint8_t> expected = screen_now();
    // If the panel relied on the current style, its border would now come out dotted and thick.
    setlinestyle(DOTTED_LINE, 1, THICK_WIDTH);
    draw_information_panel();
    const std::vector<uint8_t> frame = screen_now();
    PixelChecks panel(frame, "panel_after_a_dotted_style");
    // The panel is redrawn over a finished frame that already holds it, so no pixel of the whole
    // screen may change, inside the panel or outside. Index i is column i % 640 of row i / 640.
    for (int i = 0; i < SURFACE_WIDTH * SURFACE_HEIGHT; ++i) {
        panel.expect(i % SURFACE_WIDTH, i / SURFACE_WIDTH, expected[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(panel.result());
}

}  // namespace
