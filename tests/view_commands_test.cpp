// Pan and zoom through the real frame loop, and the views at the extremes the keys can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "fit.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "key_codes.h"
#include "headless_display.h"
#include "test_support.h"
#include "view_commands.h"
#include "view_state.h"
#include "viewer.h"

namespace {

struct Range {
    float start, end;
};

// The x range after typing `codes` from the initial view, as the last frame shows it.
Range range_after(const std::vector<int>& codes) {
    Range shown{};
    const ScriptedRun run = run_with_keys(codes + std::vector<int>{esc_key});
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.keys_ran_out);
    shown = {x_start, x_end};
    return shown;
}

int count(const std::vector<uint8_t>& frame, int colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += frame[size_t(y * SURFACE_WIDTH + x)] == colour;
    return n;
}

TEST(ViewCommands, KeysMoveTheRangeFromTheInitialView) {
    struct Case {
        std::string name;
        std::vector<int> codes;
        Range expected;
    };
    const Case cases[] = {
        {"plus", keys("plus"), {-3.0f, 3.0f}},
        {"minus", keys("minus"), {-7.0f, 7.0f}},
        {"left", keys("left"), {-7.0f, 3.0f}},
        {"right", keys("right"), {-3.0f, 7.0f}},
        {"two plus", keys("plus", 2), {-1.8f, 1.8f}},
        {"three left", keys("left", 3), {-11.0f, -1.0f}},
        {"keypad-style and main-key codes are one key", std::vector<int>{plus_key, minus_key}, {-4.2f, 4.2f}},
    };
    for (const Case& c : cases) {
        const Range r = range_after(c.codes);
        EXPECT_EQ(r.start, c.expected.start) << c.name;
        EXPECT_EQ(r.end, c.expected.end) << c.name;
    }
}

TEST(ViewCommands, ARangeBelowZeroHasNoYAxis) {
    const std::vector<uint8_t> frame = frame_after_keys(keys("left", 3));
    EXPECT_EQ(x_start, -11.0f);
    // The only light-grey pixels outside the panel are the x axis's two rows.
    const int axis_row = int(getmaxy() - y_axis_map(getmaxy()).zero_at);
    ASSERT_GT(axis_row, 56);
    const int on_axis = count(frame, LIGHTGRAY, 0, axis_row, 639, axis_row + 1);
    EXPECT_GT(on_axis, 600);
    EXPECT_EQ(count(frame, LIGHTGRAY, 0, 56, 639, 479), on_axis);
}

TEST(ViewCommands, ZoomingInStopsWhenTheStepNoLongerMovesAnEnd) {
    // Around 0 the ends shrink into the subnormals before they stop; around 6 within one or two
    // units in the last place.
    for (const int right : {0, 3}) {
        const std::vector<int> zoomed = keys("right", right) + keys("plus", 250);
        const Range r = range_after(zoomed);
        const Range more = range_after(zoomed + keys("plus", 5));
        EXPECT_EQ(r.start, more.start) << right;
        EXPECT_EQ(r.end, more.end) << right;
        EXPECT_LT(r.start, r.end) << right;
        EXPECT_LE(r.end, std::nextafter(std::nextafter(r.start, INFINITY), INFINITY)) << "1 or 2 ulp apart";
    }
}

TEST(ViewCommands, ZoomingOutStopsAtTheViewLimitWithEverythingFinite) {
    const std::vector<uint8_t> frame = frame_after_keys(keys("minus", 400));
    EXPECT_LE(std::fabs(x_start), view_limit);
    EXPECT_LE(std::fabs(x_end), view_limit);
    EXPECT_GT(std::fabs(x_start), view_limit / 1.4f * 0.999f) << "it got close to the limit";
    for (float v : {x_start, x_end, x_vzd, krok_x, y_start, y_end, y_vzd, krok_y}) EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_GT(count(frame, YELLOW, 0, 479, 639, 479), 0) << "the curve reaches the bottom row";
}

// After every frame of a random walk through the keys the view is finite and ordered, and the curve
// is drawn. Its heights stay near the screen: the curve computes with the function's values before
// they are rounded to single precision, so where the y range is only a few units in the last place
// high it may reach beyond the top and bottom rows, by at most half the range's height.
TEST(ViewCommands, RandomKeySequencesKeepTheViewSound) {
    std::mt19937 rng(20261222);
    const char* names[] = {"plus", "minus", "left", "right"};
    std::discrete_distribution<int> pick({3, 3, 2, 2});
    std::vector<int> codes;
    for (int i = 0; i < 20000; ++i) codes = codes + keys(names[pick(rng)]);
    int waits = 0, bad = 0;
    std::vector<std::string> failures;  // reported after the run: its standard output is captured
    const ScriptedRun run = run_with_keys(codes, [&](const uint8_t* pixels) {
        if (bad > 5) return;
        ++waits;
        const bool finite = std::isfinite(x_start) && std::isfinite(x_end) && std::isfinite(y_start) &&
                            std::isfinite(y_end) && std::isfinite(y_vzd) && std::isfinite(krok_y);
        int curve_pixels = 0;
        for (int i = 0; i < SURFACE_WIDTH * SURFACE_HEIGHT; ++i) curve_pixels += pixels[i] == YELLOW;
        const AxisMap y = y_axis_map(getmaxy());
        int64_t lowest = INT64_MAX, highest = INT64_MIN;
        for (int c = 0; c < getmaxx(); ++c) {
            lowest = std::min(lowest, curve_height(y, c));
            highest = std::max(highest, curve_height(y, c));
        }
        const bool near = lowest >= -getmaxy() && highest <= 2 * getmaxy();
        if (!(finite && x_start <= x_end && curve_pixels > 0 && near)) {
            ++bad;
            std::ostringstream f;
            f.precision(9);
            f << "key wait " << waits << ": x " << x_start << " .. " << x_end << ", y " << y_start << " .. " << y_end
              << ", krok_y " << krok_y << ", curve pixels " << curve_pixels << ", heights " << lowest << " .. "
              << highest;
            failures.push_back(f.str());
        }
    });
    for (const std::string& f : failures) ADD_FAILURE() << f;
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos);
}

}  // namespace
