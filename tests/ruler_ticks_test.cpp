// The rulers' numbers: steps of 1, 2 or 5 x 10^n far enough apart for their labels, and labels
// that are the exact decimals of their values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "graphics.h"
#include "ruler_ticks.h"

namespace {

// Runs whole views through ruler_ticks and compares the labels, in order. From -5 to 5 a step of 2
// is about 128 pixels and a step of 1 about 64, and the expected labels show that the wider one is
// taken.
TEST(RulerTicks, ValuesAndLabelsForTheViewsAUserMeets) {
    struct Case {
        const char* name;
        long double lo, hi;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"the initial view", -5, 5, {"-4", "-2", "0", "2", "4"}},
        {"zoomed in on the root at pi: no whole number", 3.1415765L, 3.1416051L,
         {"3.14158", "3.141585", "3.14159", "3.141595", "3.1416", "3.141605"}},
        {"wholly below zero (three presses of Left)", -11, -1, {"-10", "-8", "-6", "-4", "-2"}},
        {"a narrow range around zero", -1.8e-6L, 1.8e-6L, {"-1.5e-06", "-1e-06", "-5e-07", "0", "5e-07", "1e-06", "1.5e-06"}},
        {"about 12 presses of minus", -283.5L, 283.5L, {"-200", "-100", "0", "100", "200"}},
        {"about 28 presses of minus", -6.04e6L, 6.04e6L, {"-6e+06", "-4e+06", "-2e+06", "0", "2e+06", "4e+06", "6e+06"}},
        {"the widest view", -2.6e19L, 2.6e19L, {"-2e+19", "-1e+19", "0", "1e+19", "2e+19"}},
    };
    for (const Case& c : cases) {
        // 640 columns have 639 intervals between them, so this is the width of one pixel in the
        // ruler's units.
        const std::vector<RulerTick> ticks = ruler_ticks(c.lo, c.hi, (c.hi - c.lo) / 639, true);
        std::vector<std::string> labels;
        for (const RulerTick& t : ticks) labels.push_back(t.label);
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

// On every scale: a step of 1, 2 or 5 x 10^n, ticks at least 8 characters and their longest label
// and two characters more apart, and each label the tick's value, told apart from its neighbours.
TEST(RulerTicks, EveryScaleKeepsLabelsApartAndExact) {
    for (long double middle : {0.0L, 3.14159265L, -1234.5L, 1e6L, -7e15L}) {
        // The factor 3.7 is no power of ten, so successive widths fall at different places within
        // their decades and call for different mantissas.
        for (long double width = 1e-30L; width < 5e19L; width *= 3.7L) {
            const long double lo = middle - width / 2, hi = middle + width / 2;
            if (!(hi > lo)) continue;  // below the long double's resolution at this middle
            const long double per_pixel = (hi - lo) / 639;
            // Choosing the step and listing its ticks are separate calls here, so that the same
            // range can be listed again below with a step that ruler_step did not choose.
            const RulerStep step = ruler_step(lo, hi, per_pixel, true);
            EXPECT_TRUE(step.mantissa == 1 || step.mantissa == 2 || step.mantissa == 5) << width;
            const std::vector<RulerTick> ticks = ruler_values(lo, hi, step);
            size_t longest = 0;
            std::set<std::string> seen;
            for (const RulerTick& t : ticks) {
                longest = std::max(longest, t.label.size());
                // insert reports false for a label already in the set, which catches equal labels
                // anywhere on the ruler, not just side by side.
                EXPECT_TRUE(seen.insert(t.label).second) << "two ticks labelled " << t.label;
                EXPECT_GE(t.value, lo);
                EXPECT_LE(t.value, hi);
                const long double read = std::strtold(t.label.c_str(), nullptr);
                // The allowance is relative, so a tick at 0 must read back as exactly 0.
                EXPECT_LE(std::fabs(read - t.value), std::fabs(t.value) * 1e-15L) << t.label << " for " << t.value;
            }
            // The distance between two ticks in pixels: the step in the ruler's units over the
            // units in one pixel.
            const long double gap = step.value() / per_pixel;
            EXPECT_GE(gap, ruler_least_gap) << "middle " << middle << " width " << width;
            EXPECT_GE(gap, static_cast<long double>((longest + 2) * FONT_CELL)) << "middle " << middle << " width " << width;
            // The next smaller step would not do: 1 -> 5 of the decade below, 2 -> 1, 5 -> 2.
            const RulerStep smaller = step.mantissa == 1 ? RulerStep{5, step.exponent - 1}
                                                         : RulerStep{step.mantissa == 2 ? 1 : 2, step.exponent};
            // The finer step's labels are measured afresh because they can be longer: going from 1
            // to 0.5 turns a label of one character into one of three.
            size_t smaller_longest = 0;
            for (const RulerTick& t : ruler_values(lo, hi, smaller)) smaller_longest = std::max(smaller_longest, t.label.size());
            const long double smaller_gap = smaller.value() / per_pixel;
            // Failing either limit is enough to rule the finer step out; if it met both,
            // ruler_step would have chosen a coarser step than needed.
            EXPECT_TRUE(smaller_gap < ruler_least_gap || smaller_gap < static_cast<long double>((smaller_longest + 2) * FONT_CELL))
                << "a smaller step fits: middle " << middle << " width " << width;
        }
    }
}

// The zoom-in limit: two floats a unit in the last place apart near pi.
TEST(RulerTicks, TheZoomInLimitStillGetsDistinctTicks) {
    // Floats between 2 and 4 lie 2^-22 apart, so two steps up from lo make a view only about
    // 4.8e-7 wide.
    const float lo = 3.1415925f, hi = std::nextafter(std::nextafter(lo, 4.0f), 4.0f);
    const std::vector<RulerTick> ticks = ruler_ticks(lo, hi, (static_cast<long double>(hi) - lo) / 639, true);
    // With fewer than two ticks the loop below would compare nothing and pass.
    ASSERT_GE(ticks.size(), 2u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NE(ticks[i].label, ticks[i - 1].label);
}

// The value is k times the step: 628317 x 5e-6 is 3.141585. Equal lengths go to the fixed form, so
// 0.001 stays while 0.0001, one character longer than 1e-04, does not. Trailing zeros are dropped:
// 5 x 0.2 is "1".
TEST(RulerTicks, LabelIsTheShorterOfTheFixedAndTheScientificForm) {
    struct Case {
        int64_t k;
        RulerStep step;
        const char* label;
    };
    const Case cases[] = {
        {0, {5, -7}, "0"},         {3, {5, -7}, "1.5e-06"},      {628317, {5, -6}, "3.141585"},
        {-2, {5, 0}, "-10"},       {7, {2, -1}, "1.4"},          {5, {2, -1}, "1"},
        {1, {1, 19}, "1e+19"},     {-3, {5, 18}, "-1.5e+19"},    {12, {1, 3}, "12000"},
        {1, {1, -4}, "1e-04"},     {1, {1, -3}, "0.001"},    {1, {5, -5}, "5e-05"},        {123456, {1, 0}, "123456"},
    };
    for (const Case& c : cases) EXPECT_EQ(ruler_label(c.k, c.step), c.label) << c.k << " x " << c.step.mantissa << "e" << c.step.exponent;
}

TEST(RulerTicks, NothingForRangesWithoutTicks) {
    EXPECT_TRUE(ruler_ticks(1, 0, 0.01L, true).empty()) << "inverted";
    EXPECT_TRUE(ruler_ticks(NAN, 1, 0.01L, true).empty());
    EXPECT_TRUE(ruler_ticks(0, INFINITY, 0.01L, true).empty());
    // Steps of 1 from 0 to 1e6 would make 1000001 ticks; past the limit the result is empty, not a
    // shortened list.
    EXPECT_TRUE(ruler_values(0, 1e6L, {1, 0}).empty()) << "more than 1000 ticks";
    // With no width per pixel there is no finite gap to measure, yet a definite step must come
    // back: 1 x 10^0.
    const RulerStep flat = ruler_step(0, 1, 0, true);
    EXPECT_EQ(flat.mantissa, 1);
    EXPECT_EQ(flat.exponent, 0);
}

}  // namespace
