// The rulers of the frame, and the pointer's commands, =, Backspace and the limits' notices through
// the real frame loop on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display.h"
#include "fit.h"
#include "frame_geometry.h"
#include "frame_rulers.h"
#include "graphics.h"
#include "headless_display.h"
#include "key_codes.h"
#include "krivon1.h"
#include "palette.h"
#include "pointer_reading.h"
#include "test_support.h"
#include "view_commands.h"
#include "view_history.h"
#include "view_state.h"

namespace {

struct Range {
    float start, end;
};

// How many pixels of a frame's column (rows 60 to 479, under the panel) or row (columns 304 to
// 639) have `colour`.
int column_pixels(const std::vector<uint8_t>& frame, int column, uint8_t colour) {
    int n = 0;
    for (int y = 60; y < SURFACE_HEIGHT; ++y) n += frame[size_t(y) * SURFACE_WIDTH + size_t(column)] == colour;
    return n;
}
int row_pixels(const std::vector<uint8_t>& frame, int row, uint8_t colour) {
    int n = 0;
    for (int x = 304; x < SURFACE_WIDTH; ++x) n += frame[size_t(row) * SURFACE_WIDTH + size_t(x)] == colour;
    return n;
}

// On every golden view (and those of the ruler's own cases), each tick of a whole number stands on
// the column or row of the frame's own grid line of that number: a dotted line there in the frame.
TEST(FrameRulers, WholeNumberTicksStandOnTheirGridLines) {
    struct Case {
        const char* name;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"initial", {}},
        {"zoom_out_1", keys("minus")},
        {"zoom_out_5", keys("minus", 5)},
        {"zoom_out_12", keys("minus", 12)},
        {"zoom_out_13", keys("minus", 13)},
        {"zoom_out_28", keys("minus", 28)},
        {"zoom_in_30", keys("plus", 30)},
        {"pan_right_40", keys("right", 40)},
        {"above_zero", keys("right", 9) + keys("plus", 3)},
        {"below_zero", keys("left", 3)},
        {"zoomed twice", keys("plus", 2)},
    };
    int whole_ticks = 0;
    for (const Case& c : cases) {
        const std::vector<uint8_t> frame = frame_after_keys(c.codes);
        const FrameRulers& rulers = headless_shown_notes().rulers;
        EXPECT_FALSE(rulers.x.empty()) << c.name;
        EXPECT_FALSE(rulers.y.empty()) << c.name;
        for (const RulerMark& m : rulers.x) {
            const double v = std::strtod(m.label.c_str(), nullptr);
            if (v != std::trunc(v) || std::fabs(v) > 30000) continue;
            ++whole_ticks;
            const uint8_t line = v == 0 ? LIGHTGRAY : DARKGRAY;
            EXPECT_GE(column_pixels(frame, m.at, line), 100) << c.name << ": x tick " << m.label << " at column " << m.at;
        }
        for (const RulerMark& m : rulers.y) {
            const double v = std::strtod(m.label.c_str(), nullptr);
            if (v != std::trunc(v) || std::fabs(v) > 30000) continue;
            ++whole_ticks;
            const uint8_t line = v == 0 ? LIGHTGRAY : DARKGRAY;
            EXPECT_GE(row_pixels(frame, m.at, line), 100) << c.name << ": y tick " << m.label << " at row " << m.at;
        }
    }
    EXPECT_GT(whole_ticks, 40);
}

// Zoomed in on the root at pi, no whole number: ticks still, at the columns the frame samples them.
TEST(FrameRulers, AViewWithNoWholeNumberHasTicksWhereTheFrameSamples) {
    draw_view(3.1415765f, 3.1416051f);
    const FrameRulers rulers = frame_rulers();
    ASSERT_GE(rulers.x.size(), 4u);
    for (const RulerMark& m : rulers.x) {
        const double v = std::strtod(m.label.c_str(), nullptr);
        // The frame's sample at the tick's column lies within a column of the tick's value, or
        // within a unit in the last place where single precision is coarser than a column.
        const double ulp = std::nextafter(x_end, 4.0f) - x_end;
        EXPECT_LE(std::fabs(sample_x(m.at) - v), std::fmax(krok_x, ulp)) << m.label << " at " << m.at;
    }
}

// The wheel's zoom about a point: the x under the pointer stays within one pixel column, by the
// keys' factors, and not past their limits.
TEST(ZoomAbout, ThePointsXStaysUnderIt) {
    struct View {
        const char* name;
        float start, end;
    };
    const View views[] = {{"initial", -5, 5}, {"near pi", 3.1415765f, 3.1416051f}, {"below zero", -11, -1},
                          {"wide", -3.0e6f, 2.0e6f}};
    for (const View& v : views) {
        for (double column : {0.0, 100.0, 319.5, 500.25, 639.0}) {
            for (bool in : {true, false}) {
                draw_view(v.start, v.end);
                const real before = static_cast<real>(x_start) + column * static_cast<real>(krok_x);
                const float width = x_vzd;
                const XRange r = zoom_about({x_start, x_end}, x_vzd, column, getmaxx(), in);
                draw_view(r.start, r.end);
                const real after = static_cast<real>(x_start) + column * static_cast<real>(krok_x);
                // Within a column, or a unit in the last place of the range's ends where single
                // precision is coarser than a column (the ends are floats).
                const real ulp = std::nextafter(std::fabs(x_end), INFINITY) - std::fabs(x_end);
                EXPECT_LE(std::fabs(after - before), std::fmax(static_cast<real>(krok_x), ulp))
                    << v.name << " column " << column << (in ? " in" : " out");
                EXPECT_NEAR(x_vzd / width, in ? 0.6 : 1.4, 1e-3) << v.name << " column " << column;
            }
        }
    }
}

TEST(ZoomAbout, TheKeysLimitsHold) {
    // The widest view: zooming out leaves it as it is.
    const int widest = runs_until_it_stops(zoom_out);
    ASSERT_GT(widest, 0);
    const XRange wide{x_start, x_end};
    fit_view();
    for (double column : {0.0, 320.0, 639.0}) {
        const XRange r = zoom_about(wide, x_vzd, column, 639, false);
        EXPECT_TRUE(r.start == wide.start && r.end == wide.end) << column;
    }
    // Two floats apart: zooming in cannot make a narrower view.
    const float lo = 3.1415925f, hi = std::nextafter(lo, 4.0f);
    draw_view(lo, hi);
    for (double column : {0.0, 320.0, 639.0}) {
        const XRange r = zoom_about({lo, hi}, x_vzd, column, 639, true);
        EXPECT_TRUE(r.start == lo && r.end == hi) << column;
    }
}

// What a run of codes and pointer commands leaves: the range of each frame shown, a frame that
// shows the same range as the one before it (a key's second code, a command that changed nothing)
// left out.
std::vector<Range> ranges_shown(const std::vector<int>& codes, const std::vector<PointerCommand>& commands = {}) {
    std::vector<Range> shown;
    headless_set_pointer_commands(commands);
    run_with_keys(codes + std::vector<int>{esc_key}, [&](const uint8_t*) {
        if (shown.empty() || shown.back().start != x_start || shown.back().end != x_end) shown.push_back({x_start, x_end});
    });
    headless_set_pointer_commands({});
    return shown;
}

PointerCommand command(PointerCommand::Kind kind, double at, double to = 0, bool begins = false) {
    PointerCommand c;
    c.kind = kind;
    c.at = at;
    c.to = to;
    c.begins = begins;
    return c;
}

TEST(Steering, EqualsZoomsInAsPlusDoes) {
    const std::vector<Range> plus = ranges_shown({plus_key, plus_key});
    const std::vector<Range> equals = ranges_shown({equals_key, equals_key});
    ASSERT_EQ(plus.size(), equals.size());
    EXPECT_EQ(equals.back().start, plus.back().start);
    EXPECT_EQ(equals.back().end, plus.back().end);
    EXPECT_FLOAT_EQ(equals.back().start, -1.8f);
}

// A drag moves the range by exactly the pixels dragged times the step of the frame it began on,
// however many of its moves each frame takes in.
TEST(Steering, ADragMovesTheRangeByItsPixelsTimesTheStep) {
    using K = PointerCommand::Kind;
    const int p = pointer_command_key;
    const std::vector<Range> shown = ranges_shown(
        {p, p, p, p}, {command(K::drag, 10, 0, true), command(K::drag, 55.5), command(K::drag, 100), command(K::drag, 100)});
    ASSERT_EQ(shown.size(), 4u) << "the last move changes nothing";
    const float step = 10.0f / 639;
    EXPECT_EQ(shown[3].start, static_cast<float>(-5 - 100 * static_cast<real>(step)));
    EXPECT_EQ(shown[3].end, static_cast<float>(5 - 100 * static_cast<real>(step)));
    // Backspace after the drag goes back to the view before it, not to one of its moves.
    const std::vector<Range> back = ranges_shown({p, p, p, backspace_key},
                                                 {command(K::drag, 10, 0, true), command(K::drag, 50), command(K::drag, 100)});
    EXPECT_EQ(back.back().start, -5.0f);
    EXPECT_EQ(back.back().end, 5.0f);
}

// A pinch divides the width of the view it began on by the fingers' spread, and keeps the x that
// lay under its centre then under its centre now; moved together, the fingers pan. Backspace undoes
// the whole pinch; past the keys' zoom-in limit it narrows no further.
TEST(Steering, APinchZoomsAboutItsCentreByTheSpread) {
    using K = PointerCommand::Kind;
    const int p = pointer_command_key;
    auto pinch = [](double from, double to, double spread, bool begins) {
        PointerCommand c = command(K::pinch, to, from, begins);
        c.spread = spread;
        return c;
    };
    const double step = 10.0 / 639;
    const double column_of_3 = 8 / step;  // x = 3 in the initial view
    const std::vector<Range> shown =
        ranges_shown({p, p, p}, {pinch(column_of_3, column_of_3, 1.25, true), pinch(column_of_3, column_of_3, 2, false),
                                 pinch(column_of_3, column_of_3 - 100, 2, false)});
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NEAR(shown[2].end - shown[2].start, 5, 1e-5) << "half the width for a spread of 2";
    EXPECT_NEAR(shown[2].start + column_of_3 * (shown[2].end - shown[2].start) / 639, 3, 1e-5)
        << "x = 3 still under the pinch's centre";
    EXPECT_NEAR(shown[3].start + (column_of_3 - 100) * (shown[3].end - shown[3].start) / 639, 3, 1e-5)
        << "and under the centre moved 100 columns to the left";
    const std::vector<Range> back = ranges_shown({p, p, p, backspace_key},
                                                 {pinch(320, 320, 1.5, true), pinch(320, 320, 3, false), pinch(320, 330, 4, false)});
    EXPECT_EQ(back.back().start, -5.0f);
    EXPECT_EQ(back.back().end, 5.0f);
    // At the keys' zoom-in limit a pinch narrows no further.
    const int narrowest = runs_until_it_stops(zoom_in);
    const std::vector<Range> limit = ranges_shown(keys("plus", narrowest) + std::vector<int>{p}, {pinch(320, 320, 4, true)});
    EXPECT_EQ(limit.size(), static_cast<size_t>(narrowest) + 1) << "no view after the pinch";
    EXPECT_EQ(headless_shown_notes().notice, zoom_in_limit_notice);
}

TEST(Steering, AnIntervalFromColumnToColumnFillsThePicture) {
    using K = PointerCommand::Kind;
    // The columns of x = 1 and x = 2 in the initial view.
    const double one = 6 / (10.0 / 639), two = 7 / (10.0 / 639);
    const std::vector<Range> shown = ranges_shown({pointer_command_key}, {command(K::show_interval, two, one)});
    EXPECT_NEAR(shown.back().start, 1, 1e-4);
    EXPECT_NEAR(shown.back().end, 2, 1e-4);
    // A click (no interval) changes nothing.
    const std::vector<Range> click = ranges_shown({pointer_command_key}, {command(K::show_interval, one, one + 1)});
    EXPECT_EQ(click.back().start, -5.0f);
}

TEST(Steering, BackspaceReturnsTheViewsInOrder) {
    const std::vector<Range> shown =
        ranges_shown(keys("plus") + keys("right") + keys("minus") + std::vector<int>{backspace_key, backspace_key, backspace_key, backspace_key});
    ASSERT_EQ(shown.size(), 7u) << "three changes, three back, the fourth Backspace changes nothing";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[size_t(4 + i)].start, shown[size_t(2 - i)].start) << i;
        EXPECT_EQ(shown[size_t(4 + i)].end, shown[size_t(2 - i)].end) << i;
    }
    EXPECT_EQ(headless_shown_notes().notice, no_earlier_view_notice);
    // Home is a change too, which Backspace undoes; the history keeps the last 100 views.
    const std::vector<Range> home = ranges_shown(keys("plus") + keys("home") + std::vector<int>{backspace_key});
    EXPECT_FLOAT_EQ(home.back().start, -3.0f);
    const std::vector<Range> long_walk = ranges_shown(keys("right", 150) + std::vector<int>(101, backspace_key));
    ASSERT_EQ(long_walk.size(), 251u);
    EXPECT_EQ(long_walk.back().start, long_walk[50].start) << "the 100 latest views, then no more";
}

TEST(Steering, ACommandThatCannotChangeTheViewSaysWhy) {
    const int widest = runs_until_it_stops(zoom_out);
    ranges_shown(keys("minus", widest + 1));
    EXPECT_EQ(headless_shown_notes().notice, zoom_out_limit_notice);
    const int narrowest = runs_until_it_stops(zoom_in);
    ranges_shown(keys("plus", narrowest + 1));
    EXPECT_EQ(headless_shown_notes().notice, zoom_in_limit_notice);
    ranges_shown(keys("plus", narrowest + 1) + keys("right"));
    EXPECT_EQ(headless_shown_notes().notice, pan_precision_notice);
    ranges_shown(keys("plus", narrowest + 1) + keys("minus"));
    EXPECT_EQ(headless_shown_notes().notice, pan_precision_notice) << "d is too small to widen it too";
    ranges_shown(keys("plus", narrowest + 1) + keys("home"));
    EXPECT_EQ(headless_shown_notes().notice, "") << "a change of view clears it";
    ranges_shown(keys("right", 1000));
    EXPECT_EQ(headless_shown_notes().notice, "") << "far from the edge";
}

TEST(PointerReading, TheFramesOwnSampleAndItsValue) {
    draw_view(-5, 5);
    const std::string text = pointer_text_at(0);
    ASSERT_EQ(text.rfind("at x -5, f(x) ", 0), 0u) << text;
    EXPECT_EQ(std::strtod(text.c_str() + 14, nullptr), static_cast<double>(krivon1(-5.0f))) << text;
    // The fewest digits that read back: one fewer would not.
    const std::string y = text.substr(14);
    const size_t digits = static_cast<size_t>(std::count_if(y.begin(), y.begin() + static_cast<long>(std::min(y.find('e'), y.size())), ::isdigit));
    // And a value that needs fewer than 17 digits is written with fewer.
    draw_view(2, 3);
    const std::string two = pointer_text_at(0);
    EXPECT_EQ(two, "at x 2, f(x) 0.9092974268256817") << "sin(2) x 4 / 4, 16 digits";
    char fewer[400];
    std::snprintf(fewer, sizeof fewer, "%.*g", static_cast<int>(digits) - 1, static_cast<double>(krivon1(-5.0f)));
    EXPECT_NE(std::strtod(fewer, nullptr), static_cast<double>(krivon1(-5.0f))) << y << " could be " << fewer;

    const PointerReading r = pointer_reading(383);
    EXPECT_EQ(r.x, sample_x(383));
    EXPECT_EQ(pointer_text_at(640), "");
    EXPECT_EQ(pointer_text_at(-1), "");
}

}  // namespace
