// The frames drawn ahead while a key is awaited: each is the frame drawn after its key, pixels and
// state, and drawing them changes nothing of the frame on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "drawing_surface.h"
#include "frame.h"
#include "frame_rulers.h"
#include "graphics.h"
#include "headless_display.h"
#include "key_codes.h"
#include "next_frames.h"
#include "pointer_reading.h"
#include "test_support.h"
#include "view_readout.h"
#include "view_state.h"

namespace {

// The view the keys `codes` reach from the initial view, by the command table.
XRange view_after(const std::vector<int>& codes) {
    XRange view = initial_view;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int first = codes[i];
        const int second = first == no_character_key && i + 1 < codes.size() ? codes[++i] : -1;
        const Command* c = command_for_key(first, second);
        if (c && c->kind == CommandKind::view) view = c->view(view);
    }
    return view;
}

// Everything of the frame on the screen that the frame loop and the back ends read afterwards.
struct ShownFrame {
    std::vector<uint8_t> pixels;
    SurfaceSettings settings;
    ViewStateValues state;
    std::string readout;
    FrameRulers rulers;
    std::vector<std::string> readings;  // pointer_text_at of a few columns
};

ShownFrame shown_now(const FrameRulers& rulers) {
    ShownFrame f{screen_now(), screen_settings(), view_state_values(), view_readout(), rulers, {}};
    for (int column : {0, 1, 320, 638, 639}) f.readings.push_back(pointer_text_at(column));
    return f;
}

std::string rulers_text(const FrameRulers& r) {
    std::string text;
    for (const RulerMark& m : r.x) text += std::to_string(m.at) + " " + m.label + ";";
    text += "|";
    for (const RulerMark& m : r.y) text += std::to_string(m.at) + " " + m.label + ";";
    return text;
}

// The same frame: every pixel (told as PixelChecks tells them), the surface's settings, the view
// state bit for bit, the readout, the rulers and the pointer's readings.
::testing::AssertionResult same_frame(const ShownFrame& actual, const ShownFrame& expected, const std::string& name) {
    PixelChecks checks(actual.pixels, name);
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
        checks.expect(static_cast<int>(i % SURFACE_WIDTH), static_cast<int>(i / SURFACE_WIDTH), expected.pixels[i]);
    }
    if (::testing::AssertionResult r = checks.result(); !r) return r;
    if (!(actual.settings == expected.settings)) return ::testing::AssertionFailure() << name << ": other surface settings";
    if (std::memcmp(&actual.state, &expected.state, sizeof actual.state) != 0) {
        return ::testing::AssertionFailure() << name << ": view state differs: " << actual.readout << " (krok_x "
                                             << actual.state.krok_x << ", krok_y " << actual.state.krok_y << ") against "
                                             << expected.readout << " (krok_x " << expected.state.krok_x << ", krok_y "
                                             << expected.state.krok_y << ")";
    }
    if (actual.readout != expected.readout) return ::testing::AssertionFailure() << name << ": readout " << actual.readout;
    if (rulers_text(actual.rulers) != rulers_text(expected.rulers)) {
        return ::testing::AssertionFailure() << name << ": rulers " << rulers_text(actual.rulers) << " against "
                                             << rulers_text(expected.rulers);
    }
    if (actual.readings != expected.readings) return ::testing::AssertionFailure() << name << ": pointer's readings differ";
    return ::testing::AssertionSuccess();
}

// The frame loop's pass for `view`, drawn afresh from the view state `before` (the frame on the
// screen when its key came).
ShownFrame drawn_afresh(XRange view, const ViewStateValues& before) {
    set_view_state_values(before);
    draw_view_frame(view);
    return shown_now(frame_rulers());
}

class FramesAhead : public ::testing::TestWithParam<GoldenCase> {};

// For each key of the table that moves the view, the frame drawn ahead is the frame drawn after the
// key; while they are drawn, at every step, the frame on the screen stays as it was.
TEST_P(FramesAhead, AreTheFramesOfTheirKeysAndLeaveTheShownFrameAlone) {
    const XRange view = view_after(GetParam().codes);
    reset_view_state();
    draw_view_frame(view);
    const ShownFrame before = shown_now(frame_rulers());

    plan_next_frames(before.rulers, next_key_views(view));
    int steps = 0;
    while (draw_next_frame_step()) {
        ++steps;
        ASSERT_TRUE(same_frame(shown_now(before.rulers), before, GetParam().name + "_while_drawn_ahead"))
            << "after step " << steps;
        ASSERT_LT(steps, 100) << "the steps never end";
    }
    EXPECT_EQ(next_frames_finished(), static_cast<int>(next_key_views(view).size()) + 1);

    for (const Command& c : commands()) {
        if (c.kind != CommandKind::view) continue;
        const XRange after = c.view(view);
        FrameRulers rulers;
        ASSERT_TRUE(show_next_frame(after, rulers)) << c.name << ": no frame drawn ahead";
        const ShownFrame ahead = shown_now(rulers);
        EXPECT_TRUE(same_frame(ahead, drawn_afresh(after, before.state), GetParam().name + "_" + c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, FramesAhead, ::testing::ValuesIn(golden_cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

TEST(FramesAhead, TheLastKeysCommandComesFirstAndEachViewOnce) {
    const XRange view = initial_view;
    const std::vector<XRange> views = next_key_views(view, command_named("right"));
    ASSERT_EQ(views.size(), 4u);  // + and = give one view
    EXPECT_EQ(views[0], pan_right(view));
    EXPECT_EQ(next_key_views(view)[0], zoom_in(view));
    // At the zoom-out limit minus changes nothing: its frame is the one on the screen.
    const XRange limit = repeated(zoom_out, initial_view, runs_until_it_stops(zoom_out));
    for (const XRange& v : next_key_views(limit)) EXPECT_FALSE(v == limit);
}

// A key that comes while frames are being drawn ahead is answered at once: what was not finished
// is dropped, and every frame shown, with its readout, rulers and readings, is the one the same
// keys show with nothing drawn ahead, however far the drawing ahead had come.
TEST(FramesAhead, AKeyThatComesWhileTheyAreDrawnIsAnsweredWithItsOwnFrame) {
    const std::vector<int> codes = keys("plus", 2) + keys("left") + keys("right", 2) + keys("minus", 3) +
                                   keys("home") + keys("left") + keys("back") + keys("right") + keys("plus") +
                                   std::vector<int>{'x', esc_key};
    auto run = [&codes](int idle_steps) {
        std::vector<ShownFrame> frames;
        int steps_checked = 0;
        const ScriptedRun r = run_with_keys(codes, [&](const uint8_t*) {
            frames.push_back(shown_now(headless_shown_notes().rulers));
            frames.back().readout = headless_shown_view();
            const ShownFrame waiting = frames.back();
            headless_run_idle_work(idle_steps, [&frames, &steps_checked, waiting] {
                ++steps_checked;
                ShownFrame now = shown_now(headless_shown_notes().rulers);
                now.readout = headless_shown_view();
                EXPECT_TRUE(same_frame(now, waiting, "between_steps"));
            });
        });
        EXPECT_EQ(r.status, 0);
        return std::make_pair(frames, r.output);
    };
    const auto [plain, plain_output] = run(0);
    ASSERT_GE(plain.size(), 15u);
    for (int idle_steps : {1, 2, 3, 4, 5, 7, 11, -1}) {
        const auto [ahead, output] = run(idle_steps);
        ASSERT_EQ(ahead.size(), plain.size()) << idle_steps << " steps at each wait";
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_TRUE(same_frame(ahead[i], plain[i], "frame_" + std::to_string(i) + "_after_" +
                                                            std::to_string(idle_steps) + "_steps"));
        }
        EXPECT_EQ(output, plain_output);
    }
}

// Each pass still says that the range is inverted, whether its frame was drawn ahead or not.
TEST(FramesAhead, TheInvertedRangeIsReportedInEveryPass) {
    const std::vector<int> codes = keys("plus", 3) + std::vector<int>{esc_key};
    const ScriptedRun r = run_with_keys(codes, [](const uint8_t*) { headless_run_idle_work(-1); }, {4.0f, -4.0f});
    size_t warnings = 0;
    for (size_t at = 0; (at = r.output.find("ERROR - x_start < x_end\n\n", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, 4u) << r.output;
}

}  // namespace
