// The grid drawn on its own, for the views where it merges lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frame_geometry.h"
#include "graphics.h"
#include "grid.h"
#include "test_support.h"

namespace {

AxisMap dense_map(real step, int64_t zero_at) {
    AxisMap map;
    map.step = step;
    map.zero_at = zero_at;
    return map;
}

AxisMap no_labels() {
    AxisMap map;
    map.places_zero = false;
    return map;
}

// Many neighbouring vertical lines are drawn as row spans: the pixels must be those of a dotted line
// in each column, whichever columns the range covers.
TEST(Grid, MergedVerticalLinesAreTheDottedLinesOfEachColumn) {
    struct Case {
        float start, end;
        real step;
        int64_t zero_at;
    };
    const Case cases[] = {
        {-1e9f, 1e9f, 3.2e6L, 320},   // every column
        {-1e9f, 1e9f, 3.2e6L, 600},   // from the left edge to the end of the range
        {2e8f, 9e8f, 3.2e6L, 0},      // a range starting above zero: columns 62 .. 281
        {-50.0f, 50.0f, 1.0L, 300},   // one whole number per column: runs of 100 lines, 0 without one
    };
    for (const Case& c : cases) {
        draw_view(-5.0f, 5.0f);
        cleardevice();
        setcolor(DARKGRAY);
        setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
        const AxisMap x = dense_map(c.step, c.zero_at);
        draw_grid(GridLines::vertical, x, no_labels(), c.start, c.end);
        const std::vector<uint8_t> merged = screen_now();

        cleardevice();
        const int64_t first = std::max<int64_t>(0, x.grid_position(std::trunc(c.start)));
        const int64_t last = std::min<int64_t>(639, x.grid_position(std::trunc(c.end)));
        for (int64_t col = first; col <= last; ++col) {
            const bool only_zero = c.step == 1.0L && col == c.zero_at;
            if (!only_zero) line(int16_t(col), 1, int16_t(col), 479);
        }
        EXPECT_EQ(merged, screen_now()) << c.start << " .. " << c.end;
        EXPECT_EQ(getpixel(int16_t(first), 0), BLACK) << "row 0 stays empty";
    }
}

// Beyond the exact limit each position is labelled with its whole number nearest zero: checked
// against every whole number of the range placed one by one, for steps that are whole, fractional,
// below one and far from any simple fraction, and ranges on both sides of zero, above it and
// below it, starting and ending inside a position.
TEST(Grid, DenseLabelIsTheValueNearestZeroOfItsPosition) {
    struct Case {
        real step;
        int64_t zero_at, from, to;
    };
    const Case cases[] = {
        {1e3L, 200, -200'000, 200'000},
        {37.3L, 200, -20'000, 20'011},
        {1.0L / 3.0L, 300, -100, 90},
        {2.5L, 600, -1'499, -3},
        {1000.5L, -5, 1'499, 300'007},
        {6.02214076e2L, -100'000, 60'221'000, 60'421'000},
        {1.0L, 0, -300, 300},
    };
    for (const Case& c : cases) {
        const AxisMap map = dense_map(c.step, c.zero_at);
        std::map<int64_t, int64_t> nearest;  // position -> its value nearest zero
        for (int64_t v = c.from; v <= c.to; ++v) {
            const int64_t p = map.grid_position(static_cast<real>(v));
            const auto found = nearest.find(p);
            if (found == nearest.end() || std::llabs(v) < std::llabs(found->second)) nearest[p] = v;
        }
        const int64_t first = map.grid_position(c.from) - 3, last = map.grid_position(c.to) + 3;
        int differing = 0;
        for (int64_t p = first; p <= last && differing < 5; ++p) {
            const real got = dense_label_value(map, p, c.from, c.to);
            const auto expected = nearest.find(p);
            if (expected == nearest.end()) {
                differing += !std::isnan(got);
                EXPECT_TRUE(std::isnan(got)) << "step " << c.step << ", position " << p << " holds no value";
            } else {
                differing += got != static_cast<real>(expected->second);
                EXPECT_EQ(got, static_cast<real>(expected->second)) << "step " << c.step << ", position " << p;
            }
        }
    }
}

// A line just left of the screen still has its label drawn where the label reaches the screen:
// -1234 stands at column -38, its five characters from column -36 to 3.
TEST(Grid, ALabelReachesTheScreenFromALineLeftOfIt) {
    const AxisMap x = dense_map(0.05L, 24'642);
    ASSERT_EQ(x.grid_position(-1234), -38);
    AxisMap y;
    y.step = 1;
    y.zero_at = 200;  // the labels in row 479 - 200 + 2
    draw_view(-5.0f, 5.0f);
    cleardevice();
    setcolor(DARKGRAY);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    draw_grid(GridLines::vertical, x, y, -3000.0f, 3000.0f);
    const TextPixels label = text_pixels(screen_now(), "-1234", -36, 281, DARKGRAY);
    EXPECT_GT(label.on_screen, 0);
    EXPECT_EQ(label.matching, label.on_screen) << "the label's last glyph, in columns 0 .. 3";
}

// The labels of lines left of the screen are looked for only as far as the range's longest label
// reaches: for lines a few columns apart, against every whole number's line and label drawn in
// turn (the labels from column -90 on, clipped by the surface).
TEST(Grid, LabelsFromLinesLeftOfTheScreenShowTheirLastCells) {
    struct Case {
        real step;
        int64_t zero_at;
    };
    std::vector<Case> cases;
    for (const real step : {1.0L / 2, 1.0L / 3, 1.0L / 4, 1.0L / 5, 1.0L / 6, 1.0L / 8, 0.05L}) {
        // -2000 at columns -60 .. 39
        for (int64_t at = -60; at < 40; ++at) cases.push_back({step, at + static_cast<int64_t>(2000 / step)});
    }
    AxisMap y;
    y.step = 1;
    y.zero_at = 200;  // the labels in row 479 - 200 + 2
    int failed = 0;
    for (const Case& c : cases) {
        const AxisMap x = dense_map(c.step, c.zero_at);
        draw_view(-5.0f, 5.0f);
        cleardevice();
        setcolor(DARKGRAY);
        setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
        draw_grid(GridLines::vertical, x, y, -3000.0f, -1000.0f);
        const std::vector<uint8_t> drawn = screen_now();
        cleardevice();
        for (int v = -3000; v <= -1000; ++v) {
            const int64_t at = x.grid_position(v);
            if (at < -90 || at > 639) continue;
            if (at >= 0) line(int16_t(at), 1, int16_t(at), 479);
            outtextxy(int16_t(at + 2), 281, std::to_string(v).c_str());
        }
        if (drawn != screen_now()) {
            ADD_FAILURE() << "step " << c.step << ", 0 at " << c.zero_at;
            if (++failed == 5) return;
        }
    }
}

// Values beyond 2^62 with only a few whole numbers on the screen cannot be counted in 64 bits: they
// are drawn per position, at their true places. No key reaches such a view (float ends that large
// are 2^39 apart); the grid must still not count them.
TEST(Grid, FewValuesFarBeyondSixtyFourBitsAreDrawnPerPosition) {
    const float start = 1e19f;
    const real step = 100;  // set apart from the range: 64 000 values on the screen
    AxisMap x = dense_map(step, -static_cast<int64_t>(static_cast<real>(start) / step));
    draw_view(-5.0f, 5.0f);
    cleardevice();
    setcolor(DARKGRAY);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    draw_grid(GridLines::vertical, x, no_labels(), start, std::nextafter(start, INFINITY));
    const std::vector<uint8_t> frame = screen_now();
    for (int c = 0; c <= 639; c += 71) EXPECT_EQ(frame[size_t(1 * SURFACE_WIDTH + c)], DARKGRAY) << "column " << c;
}

}  // namespace
