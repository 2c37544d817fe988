#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "fit.h"
#include "graphics.h"
#include "krivon1.h"
#include "test_support.h"
#include "view_state.h"

namespace {

TEST(Krivon1, IsSineTimesSquareOverFourForBothSigns) {
    EXPECT_EQ(krivon1(0.0f), 0.0L);
    EXPECT_NEAR(static_cast<double>(krivon1(-5.0f)), 5.99328, 1e-5);
    EXPECT_NEAR(static_cast<double>(krivon1(5.0f)), -5.99328, 1e-5);
    EXPECT_EQ(krivon1(-5.0f), -krivon1(5.0f));
    // The square of a large float is exact in double precision: nothing overflows near the view's bound.
    EXPECT_TRUE(std::isfinite(krivon1(2.6e19f)));
}

class FitTest : public ::testing::Test {
protected:
    void SetUp() override { draw_view(-5.0f, 5.0f); }

    static void fit(float start, float end) {
        x_start = start;
        x_end = end;
        fit_view();
    }
};

TEST_F(FitTest, InitialView) {
    fit(-5.0f, 5.0f);
    EXPECT_EQ(x_vzd, 10.0f);
    EXPECT_EQ(krok_x, 10.0f / 639);
    EXPECT_NEAR(krok_x, 0.0156495, 1e-7);
    EXPECT_EQ(y_end, static_cast<float>(krivon1(-5.0f))) << "the largest sample is column 0's";
    EXPECT_NEAR(y_end, 5.99328, 1e-5);
    EXPECT_EQ(y_start, static_cast<float>(krivon1(sample_x(638)))) << "the smallest sample is the last column's";
    EXPECT_NEAR(sample_x(638), 4.98435, 1e-5);
    EXPECT_NEAR(y_start, -5.98266, 1e-5);
    EXPECT_EQ(y_vzd, static_cast<float>(static_cast<long double>(y_end) - y_start));
    EXPECT_NEAR(y_vzd, 11.9759, 1e-4);
    EXPECT_NEAR(krok_y, 0.0250020, 1e-7);
}

TEST_F(FitTest, WidthIsTheDistanceBetweenTheEndsInEverySignCase) {
    struct Case { float start, end, width; };
    const Case cases[] = {
        {0.0f, 10.0f, 10.0f},   // zero counts as at or above zero
        {-11.0f, -1.0f, 10.0f}, // wholly below zero
        {-5.0f, 5.0f, 10.0f},
        {2.0f, 3.5f, 1.5f},
        {-1.0f, 0.0f, 1.0f},
        {2.0f, -3.0f, 5.0f},    // reversed across zero: still the distance
        {3.0f, 1.0f, 2.0f},     // reversed, both positive
    };
    for (const Case c : cases) {
        fit(c.start, c.end);
        EXPECT_EQ(x_vzd, c.width) << c.start << " .. " << c.end;
        EXPECT_EQ(krok_x, static_cast<float>(static_cast<long double>(c.width) / 639)) << c.start << " .. " << c.end;
        EXPECT_LE(y_start, y_end);
        EXPECT_EQ(y_vzd, static_cast<float>(static_cast<long double>(y_end) - y_start));
    }
}

TEST_F(FitTest, EqualEndsGiveZeroSteps) {
    fit(1.5f, 1.5f);
    EXPECT_EQ(x_vzd, 0.0f);
    EXPECT_EQ(krok_x, 0.0f);
    EXPECT_EQ(y_start, y_end);
    EXPECT_EQ(y_start, static_cast<float>(krivon1(1.5f)));
    EXPECT_EQ(y_vzd, 0.0f);
    EXPECT_EQ(krok_y, 0.0f);
}

// The fit and the curve read one sampling per view; it must follow every change of the range,
// including one that keeps the step (a pan) or the start (a zoom about x_start).
TEST_F(FitTest, TheViewsSamplesFollowEachChangeOfStartOrStep) {
    struct Case { float start, end; };
    const Case cases[] = {{-5.0f, 5.0f}, {-3.0f, 7.0f}, {-3.0f, 3.0f}, {-0.0f, 6.0f}, {0.0f, 6.0f}, {1e30f, 1e30f}};
    for (const Case c : cases) {
        fit(c.start, c.end);
        const std::span<const real> samples = column_samples();
        ASSERT_EQ(samples.size(), 639u);
        int differing = 0;
        for (size_t col = 0; col < samples.size(); ++col) {
            const real expected = krivon1(col == 0 ? x_start : sample_x(static_cast<int>(col)));
            differing += !(samples[col] == expected && std::signbit(samples[col]) == std::signbit(expected));
        }
        EXPECT_EQ(differing, 0) << c.start << " .. " << c.end;
        EXPECT_EQ(column_samples().data(), samples.data()) << "one sampling per view";
    }
}

}  // namespace
