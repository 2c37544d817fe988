// The view in words, the --view text that reads it back, and Home.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "headless_display.h"
#include "key_codes.h"
#include "test_support.h"
#include "view_argument.h"
#include "view_commands.h"
#include "view_readout.h"
#include "view_state.h"

namespace {

// A key sequence from the initial view and the exact readout its last frame must show.
struct Walk {
    std::string name;
    std::vector<int> codes;
    std::string readout;
};

// Takes the number of key presses from runs_until_it_stops, so the tests do not fix a count that
// depends on the zoom step and the view limit.
std::vector<int> until_it_stops(const std::string& key, ViewCommand command) {
    return keys(key, runs_until_it_stops(command));
}

// Each number of a readout, read back with from_chars.
std::vector<float> numbers_of(const std::string& readout) {
    std::vector<float> numbers;
    for (size_t at = 0; at < readout.size();) {
        const char c = readout[at];
        // A minus or a digit starts a number; letters, commas and spaces between are passed over.
        // The e of an exponent is not met here, since from_chars takes it as part of the number.
        if (c == '-' || (c >= '0' && c <= '9')) {
            float value = 0;
            const auto [end, error] = std::from_chars(readout.data() + at, readout.data() + readout.size(), value);
            EXPECT_EQ(error, std::errc{}) << readout.substr(at);
            numbers.push_back(value);
            // Goes on right behind the number just read: in "x -5 to 5" the -5 starts at 2 and the
            // scan resumes at 4.
            at = static_cast<size_t>(end - readout.data());
        } else {
            ++at;
        }
    }
    return numbers;
}

TEST(ViewReadout, SaysTheViewOfEachFrameInNumbersThatReadBack) {
    // Besides ordinary views, the rows reach both extremes: y ends so small that they are
    // subnormal floats, written with few digits, and ends near the largest a float holds.
    const Walk walks[] = {
        {"initial", {}, "x -5 to 5, y -5.98266 to 5.9932766"},
        {"one plus", keys("plus"), "x -3 to 3, y -0.9863186 to 0.9863186"},
        {"three left: below zero", keys("left", 3), "x -11 to -1, y -15.908325 to 30.249704"},
        {"the underflowed step", keys("plus", 67), "x -6.8407495e-15 to 6.8407495e-15, y -8e-44 to 8e-44"},
        {"the zoom-out limit", until_it_stops("minus", zoom_out), "x -2.531388e+19 to 2.531388e+19, y -1.5691037e+38 to 1.5603767e+38"},
    };
    for (const Walk& w : walks) {
        std::string shown;
        // The callback overwrites `shown` at every wait for a key, so the last frame's text
        // remains.
        run_with_keys(w.codes + std::vector<int>{esc_key}, [&](const uint8_t*) { shown = headless_shown_view(); });
        EXPECT_EQ(shown, w.readout) << w.name;
        EXPECT_EQ(shown, view_readout()) << w.name << ": the readout of the view on the screen";
        const std::vector<float> numbers = numbers_of(shown);
        ASSERT_EQ(numbers.size(), 4u) << w.name;
        // Exact comparison on purpose: the readout has to carry enough digits to give back the
        // same floats, not near ones.
        EXPECT_EQ(numbers[0], x_start) << w.name;
        EXPECT_EQ(numbers[1], x_end) << w.name;
        EXPECT_EQ(numbers[2], y_start) << w.name;
        EXPECT_EQ(numbers[3], y_end) << w.name;
        // The page's address: the readout's two ends, read back by --view as this very range.
        const std::string range = view_range_text();
        EXPECT_EQ(range, view_argument_of(shown)) << w.name;
        const ViewArgument back = read_view_argument(range);
        EXPECT_TRUE(back.ok() && back.range.start == x_start && back.range.end == x_end) << w.name << ": " << range;
    }
}

TEST(ViewArgument, ReadsTheEndsOfX) {
    struct Case {
        std::string text;
        XRange expected;
    };
    // The accepted spellings include a leading plus and an exponent. 1e-45 is no float itself but
    // rounds to the smallest subnormal one, so it is taken and not refused as too small.
    const Case cases[] = {
        {"-5:5", {-5.0f, 5.0f}},
        {"-1.8:1.8", {-1.8f, 1.8f}},
        {"+2:3e1", {2.0f, 30.0f}},
        {"-2.531388e+19:2.531388e+19", {-2.531388e+19f, 2.531388e+19f}},
        {"-1e-45:1e-45", {-1e-45f, 1e-45f}},
        {"-2.6e+19:2.6e+19", {-view_limit, view_limit}},  // the keys' own bound, reached exactly
    };
    for (const Case& c : cases) {
        const ViewArgument v = read_view_argument(c.text);
        EXPECT_TRUE(v.ok()) << c.text << ": " << v.status.reason;
        EXPECT_EQ(v.range.start, c.expected.start) << c.text;
        EXPECT_EQ(v.range.end, c.expected.end) << c.text;
    }
}

TEST(ViewArgument, RefusesWhatIsNoViewAndSaysWhy) {
    struct Case {
        std::string text, reason;
    };
    // The text is split at the first colon, so "1:2:3" complains about '2:3'. Numbers a float
    // cannot hold are told apart from those it can hold but the view cannot: 1e39 is above the
    // largest float, about 3.4e38, while 1e30 only passes the limit of 2.6e19. 1e-50 is refused
    // rather than turned into 0.
    const Case cases[] = {
        {"5:-5", "the start 5 is not less than the end -5"},
        {"1:1", "the start 1 is not less than the end 1"},
        {"nan:1", "'nan' is not a finite number"},
        {"-inf:1", "'-inf' is not a finite number"},
        {"1e30:2e30", "'1e30' lies beyond the view's limit, -2.6e+19 to 2.6e+19"},
        {"1:1e39", "'1e39' is beyond what a float holds"},
        {"1:-1e39", "'-1e39' is beyond what a float holds"},
        {"1e-50:1", "'1e-50' is beyond what a float holds"},
        {"1:1e999", "'1e999' is beyond what a float holds"},
        {"-infinity:1", "'-infinity' is not a finite number"},
        {"NaN(1_a):1", "'NaN(1_a)' is not a finite number"},
        {"1:2e", "'2e' is not a number"},
        {"1:2e+", "'2e+' is not a number"},
        {"-.:1", "'-.' is not a number"},
        {"--1:1", "'--1' is not a number"},
        {"1:infinite", "'infinite' is not a number"},
        {"abc", "expected A:B, the two ends of x with a colon between"},
        {"", "expected A:B, the two ends of x with a colon between"},
        {"a:1", "'a' is not a number"},
        {"1:2x", "'2x' is not a number"},
        {" 1:2", "' 1' is not a number"},
        {"0x10:20", "'0x10' is not a number"},
        {"1,5:2", "'1,5' is not a number"},
        {":1", "a number is missing"},
        {"1:", "a number is missing"},
        {"1:2:3", "'2:3' is not a number"},
    };
    for (const Case& c : cases) {
        const ViewArgument v = read_view_argument(c.text);
        EXPECT_FALSE(v.ok()) << c.text;
        EXPECT_EQ(v.status.reason, c.reason) << c.text;
        // A refused argument must leave the initial view in `range`, not the half that could be
        // read.
        EXPECT_EQ(v.range.start, initial_view.start) << c.text;
        EXPECT_EQ(v.range.end, initial_view.end) << c.text;
    }
}

// The readout's x numbers, given back as the start view, show the frame the keys led to.
TEST(ViewArgument, TheReadoutOfAWalkStartsAtThatWalksFrame) {
    const std::vector<int> walks[] = {
        keys("plus", 5) + keys("right", 3),
        keys("minus", 28) + keys("left", 12),
        keys("right", 40) + keys("plus", 30),
        keys("plus", 60),
        until_it_stops("plus", zoom_in),
    };
    for (const std::vector<int>& walk : walks) {
        std::string readout;
        // The walk has to run before view_readout, which tells of the view the last run left.
        const std::vector<uint8_t> walked = frame_after_keys(walk);
        readout = view_readout();
        const std::string argument = view_argument_of(readout);
        const ViewArgument v = read_view_argument(argument);
        ASSERT_TRUE(v.ok()) << argument << ": " << v.status.reason;
        // Escape is the only key, so the last frame is the one drawn for the start view, with no
        // step in between.
        const ScriptedRun started = run_with_keys({esc_key}, {}, v.range);
        EXPECT_EQ(started.last_frame, walked) << "--view=" << argument;
        EXPECT_EQ(headless_shown_view(), readout);
    }
}

TEST(Home, GoesBackToTheViewTheRunStartedAt) {
    // Zooming in and out 25 times rounds at each step and need not end exactly where it began, and
    // the pans move the view away; home has to restore the stored start, not work its way back.
    const std::vector<int> walk = keys("plus", 25) + keys("minus", 25) + keys("left", 3) + keys("home");
    EXPECT_TRUE(matches_golden(frame_after_keys(walk), "initial"));
    // With another start view, 2 to 30, home must return there and not to the initial -5 to 5.
    const std::vector<uint8_t> first = run_with_keys({esc_key}, {}, {2.0f, 30.0f}).last_frame;
    EXPECT_EQ(run_with_keys(walk + std::vector<int>{esc_key}, {}, {2.0f, 30.0f}).last_frame, first);
    EXPECT_EQ(x_start, 2.0f);
    EXPECT_EQ(x_end, 30.0f);
}

}  // namespace
