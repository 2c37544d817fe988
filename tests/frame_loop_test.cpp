// The whole program in-process: start-up, the frame loop driven by scripted keys, shut-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "credits.h"
#include "graphics.h"
#include "key_codes.h"
#include "headless_display.h"
#include "test_support.h"
#include "view_state.h"
#include "viewer.h"

namespace {

// The two credit lines are joined with nothing between them. Tests compare a run's whole output
// with this text, so one stray character printed anywhere fails them.
const std::string closing_text = std::string(credit_line_1) + credit_line_2 + "\n\n";

TEST(CreditLines, FitThePanel) {
    for (const char* line : {credit_line_1, credit_line_2}) {
        EXPECT_LE(std::string(line).size(), 36u) << line;
        // At the 36-character limit a line ends at 5 + 8 * 36 = 293; a 37th character would take
        // it to 301, past 299.
        EXPECT_LE(5 + 8 * std::string(line).size(), 299u);
    }
}

TEST(FrameLoop, EscAsFirstKeyDrawsOneFrameThenPrintsTheClosingText) {
    const ScriptedRun run = run_with_keys({esc_key});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.key_waits, 1);
    EXPECT_FALSE(run.keys_ran_out);
    EXPECT_EQ(run.output, closing_text);
    EXPECT_TRUE(matches_golden(run.last_frame, "initial"));
}

TEST(FrameLoop, NoGraphicsPrintsGrErrorAndReadsNoKey) {
    // Must come before the run, since it makes the next opening of the graphics fail. The script
    // is empty because the program has to end before its first wait for a key.
    headless_fail_next_open();
    const ScriptedRun run = run_with_keys({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "gr. error\n");
    EXPECT_EQ(run.key_waits, 0);
    EXPECT_EQ(x_start, 0.0f) << "no view is set";
}

TEST(FrameLoop, KeysThatAreNoCommandRedrawTheSameView) {
    // 'K' and 'M' as letters, the up arrow, Ctrl-C, F1, a key the PC lacks, Enter.
    const std::vector<int> codes = {'K',           'M',          no_character_key, up_scan_code,
                                    ctrl_a_key + 2, no_character_key, f1_scan_code, no_character_key,
                                    unknown_scan_code, enter_key, esc_key};
    // The callback runs at each of the 11 waits. Three of those waits fetch the code that follows
    // a no_character_key, with no new frame in between, so they still find the mark: 11 - 3 = 8.
    std::vector<std::pair<float, float>> ranges;
    int redrawn = 0;
    const ScriptedRun run = run_with_keys(codes, [&](const uint8_t*) {
        // A mark left on the screen is gone at the next frame: every key redraws.
        if (getpixel(639, 0) == BLACK) ++redrawn;
        // Drawn only after the pixel has been checked, so that the next wait can tell a new frame
        // from an old one.
        setcolor(WHITE);
        line(639, 0, 639, 0);
        ranges.emplace_back(x_start, x_end);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, closing_text);
    EXPECT_EQ(run.key_waits, 11);
    EXPECT_EQ(redrawn, 8) << "the first frame and one for each of the seven keys; none between 0 and its code";
    for (const auto& [s, e] : ranges) {
        EXPECT_EQ(s, -5.0f);
        EXPECT_EQ(e, 5.0f);
    }
}

TEST(FrameLoop, InvertedRangeIsReportedOncePerFrameAndEqualEndsAreNot) {
    int wait = 0;
    // A range set during wait n shows in frame n + 1: frames 2 and 3 are inverted, frame 4 has
    // equal ends. Ctrl-C moves to the next frame without changing the range.
    const ScriptedRun run = run_with_keys({ctrl_a_key + 2, ctrl_a_key + 2, ctrl_a_key + 2, esc_key}, [&](const uint8_t*) {
        ++wait;
        if (wait == 1 || wait == 2) x_start = 1.0f, x_end = -1.0f;  // the next two frames are inverted
        if (wait == 3) x_start = x_end = 2.0f;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "ERROR - x_start < x_end\n\nERROR - x_start < x_end\n\n" + closing_text);
}

TEST(FrameLoop, ClosingTextAfterCommands) {
    const ScriptedRun run = run_with_keys(keys("plus", 3) + keys("left", 2) + std::vector<int>{esc_key});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, closing_text);
    // Shows that Esc ended the run, not the end of the script.
    EXPECT_FALSE(run.keys_ran_out);
}

}  // namespace
