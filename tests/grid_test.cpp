// The grid drawn on its own, for the views where it merges lines.
#include <gtest/gtest.h>

#include <cmath>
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

// Beyond the exact limit each line is labelled with its whole number nearest zero.
TEST(Grid, DenseLabelIsTheValueNearestZero) {
    const AxisMap y = dense_map(1e6L, 200);
    struct Case {
        int64_t p;
        real from, to, expected;
    };
    const Case cases[] = {
        {200, -1e9L, 1e9L, 0},           // the position of 0
        {201, -1e9L, 1e9L, 1e6L},        // values 1e6 .. 2e6 - 1
        {202, -1e9L, 1e9L, 2e6L},
        {199, -1e9L, 1e9L, -1e6L},       // values -2e6 + 1 .. -1e6
        {198, -1e9L, 1e9L, -2e6L},
        {201, 1.5e6L, 1e9L, 1.5e6L},     // the range starts inside the position
        {199, -1e9L, -1.5e6L, -1.5e6L},
    };
    for (const Case& c : cases) {
        const real v = dense_label_value(y, c.p, c.from, c.to);
        EXPECT_EQ(v, c.expected) << c.p;
        EXPECT_EQ(y.grid_position(v), c.p);
    }
    EXPECT_TRUE(std::isnan(dense_label_value(y, 205, -1e9L, 3e6L))) << "no value of the range lies there";
}

}  // namespace
