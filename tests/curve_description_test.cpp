// The sentence on the visible curve that the page gives screen readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "curve_description.h"
#include "fit.h"
#include "test_support.h"
#include "view_state.h"

namespace {

// One row of the table below: the samples as x and y, the steps that decide how far numbers are
// rounded, and the exact sentence expected.
struct Sampled {
    const char* name;
    std::vector<CurveSample> samples;
    float x_step, y_step;
    std::string sentence;
};

TEST(CurveDescription, PlacesUpToFiveCrossingsAndNamesTheExtremes) {
    // Crossings are placed on the straight line between samples: from -1 at x 0 to 3 at x 1, zero
    // lies a quarter of the way, at 0.25. A step is taken down to a power of ten: 0.015 rounds x
    // to 0.01, so -0.123456 reads -0.12, and 0.25 rounds y to 0.1, so -1.23456 reads -1.2.
    const Sampled cases[] = {
        {"no samples", {}, 1, 1, ""},
        {"a change of sign placed between its two samples",
         {{0, -1}, {1, 3}}, 0.01f, 0.01f, "The curve crosses zero near 0.25; lowest -1 at x 0, highest 3 at x 1."},
        {"a run of zeros between opposite signs: its middle",
         {{0, 2}, {1, 0}, {2, 0}, {3, 0}, {4, -2}}, 0.1f, 0.1f,
         "The curve crosses zero near 2; lowest -2 at x 4, highest 2 at x 0."},
        {"zeros that the curve only touches are no crossing",
         {{0, 2}, {1, 0}, {2, 1}}, 0.1f, 0.1f, "The curve does not cross zero; lowest 0 at x 1, highest 2 at x 0."},
        {"the first of equal extremes",
         {{0, 1}, {1, 1}, {2, 3}, {3, 3}}, 1, 1, "The curve does not cross zero; lowest 1 at x 0, highest 3 at x 2."},
        {"rounded to the power of ten at or below the step",
         {{-0.123456f, -1.23456f}, {0.376544f, 2.34567f}}, 0.015f, 0.25f,
         "The curve crosses zero near 0.05; lowest -1.2 at x -0.12, highest 2.3 at x 0.38."},
        {"five crossings are named",
         {{0, 1}, {1, -1}, {2, 1}, {3, -1}, {4, 1}, {5, -1}}, 0.1f, 0.1f,
         "The curve crosses zero near 0.5, 1.5, 2.5, 3.5 and 4.5; lowest -1 at x 1, highest 1 at x 0."},
        {"six are counted",
         {{0, 1}, {1, -1}, {2, 1}, {3, -1}, {4, 1}, {5, -1}, {6, 1}}, 0.1f, 0.1f,
         "The curve crosses zero 6 times; lowest -1 at x 1, highest 1 at x 0."},
        {"a step of zero rounds nothing, and no -0 is written",
         {{-0.0f, 0.3f}, {1, 0.7f}}, 0, 0, "The curve does not cross zero; lowest 0.3 at x 0, highest 0.7 at x 1."},
    };
    for (const Sampled& c : cases) {
        EXPECT_EQ(curve_description(c.samples, c.x_step, c.y_step), c.sentence) << c.name;
    }
}

// A view's ends and the sentence expected once it has been drawn.
struct Viewed {
    float start, end;
    std::string sentence;
};

// The program's own views, sampled as the fit samples them: the extremes are the fitted y range.
// Between -100 and 100 the curve crosses zero at k pi for k from -31 to 31; near pi it is about
// (pi - x) pi^2 / 4.
TEST(CurveDescription, OfTheProgramsViews) {
    // The last view can be checked by hand: its right end lies 1.245e-5 beyond pi, and times pi^2
    // / 4, about 2.467, that is near -3.07e-5. The left end, 1.615e-5 before pi, gives 3.98e-5.
    const Viewed cases[] = {
        {-5, 5, "The curve crosses zero near -3.14, 0 and 3.14; lowest -5.98 at x 4.98, highest 5.99 at x -5."},
        {0.5f, 2.5f, "The curve does not cross zero; lowest 0.03 at x 0.5, highest 0.986 at x 2.29."},
        {-100, 100, "The curve crosses zero 63 times; lowest -2440 at x 99.1, highest 2440 at x -99.1."},
        {3.1415765f, 3.1416051f, "The curve crosses zero near 3.1415927; lowest -3.08e-05 at x 3.1416051, "
                                 "highest 3.98e-05 at x 3.1415765."},
    };
    for (const Viewed& c : cases) {
        // Clears what the case before left behind. The view must then be drawn before it is
        // described, since view_curve_description takes no range and tells of the current view.
        reset_view_state();
        draw_view(c.start, c.end);
        EXPECT_EQ(view_curve_description(), c.sentence) << c.start << " to " << c.end;
        const std::vector<CurveSample> samples = curve_samples();
        // Starts from the first sample, so the list must not be empty.
        float lowest = samples[0].y, highest = samples[0].y;
        for (const CurveSample& s : samples) lowest = std::min(lowest, s.y), highest = std::max(highest, s.y);
        // Exact equality holds only if the fit took its y range from these same samples; a
        // different sampling would fail here.
        EXPECT_EQ(lowest, y_start);
        EXPECT_EQ(highest, y_end);
    }
}

}  // namespace
