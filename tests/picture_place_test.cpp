// Where the 640 x 480 picture lands in a window, a screen, a page or a terminal of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "picture_place.h"

namespace {

struct Expected {
    int x, y, w, h, whole, enlarge;
};

void expect_place(const PicturePlace& r, const Expected& e, int space_w, int space_h, const char* name) {
    EXPECT_EQ(r.x, e.x) << name;
    EXPECT_EQ(r.y, e.y) << name;
    EXPECT_EQ(r.w, e.w) << name;
    EXPECT_EQ(r.h, e.h) << name;
    EXPECT_EQ(r.whole, e.whole) << name;
    EXPECT_EQ(r.enlarge, e.enlarge) << name;
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(static_cast<long long>(r.x) + r.w, std::max(space_w, 0)) << name << ": inside the space";
    EXPECT_LE(static_cast<long long>(r.y) + r.h, std::max(space_h, 0)) << name << ": inside the space";
}

TEST(PlacePicture, WholeScaleFromEightyFivePercentOfTheFitElseTheFitItself) {
    struct Case {
        const char* name;
        int w, h;
        Expected expected;
    };
    const Case cases[] = {
        {"exactly the picture", 640, 480, {0, 0, 640, 480, 1, 1}},
        {"twice, exactly", 1280, 960, {0, 0, 1280, 960, 2, 2}},
        {"full HD: 2x is 89 % of the fit", 1920, 1080, {320, 60, 1280, 960, 2, 2}},
        {"full-HD browser window: 2x, 4 rows to spare", 1920, 969, {320, 4, 1280, 960, 2, 2}},
        {"laptop full screen: 1x is 62 % of 1.6x, so 1.6x", 1366, 768, {171, 0, 1024, 768, 0, 2}},
        {"1280 x 720: 1.5x", 1280, 720, {160, 0, 960, 720, 0, 2}},
        {"just short of twice: nearly 2x, not 1x", 1279, 959, {0, 0, 1278, 959, 0, 2}},
        {"width decides at 85 %: 2x is enough", 1505, 2000, {112, 520, 1280, 960, 2, 2}},
        {"width decides, one column past 85 %", 1506, 2000, {0, 435, 1506, 1129, 0, 3}},
        {"height decides at 85 %: 2x is enough", 3000, 1129, {860, 84, 1280, 960, 2, 2}},
        {"height decides, one row past 85 %", 3000, 1130, {747, 0, 1506, 1130, 0, 3}},
        {"4K: 4x, 89 % of 4.5x", 3840, 2160, {640, 120, 2560, 1920, 4, 4}},
        {"8K: 9x", 7680, 4320, {960, 0, 5760, 4320, 9, 9}},
        {"tall and narrow: 1x is 92 % of the width's fit", 700, 2000, {30, 760, 640, 480, 1, 1}},
        {"tall, 1x too small: fills the width", 800, 2000, {0, 700, 800, 600, 0, 2}},
        {"below the picture, wider shape: height decides", 400, 240, {40, 0, 320, 240, 0, 1}},
        {"below the picture, taller shape: width decides", 320, 400, {0, 80, 320, 240, 0, 1}},
        {"below the picture, its own shape", 320, 240, {0, 0, 320, 240, 0, 1}},
        {"narrower only", 639, 480, {0, 0, 639, 479, 0, 1}},
        {"a single pixel", 1, 1, {0, 0, 1, 0, 0, 1}},
        {"no width", 0, 480, {0, 0, 0, 0, 0, 0}},
        {"negative height", 640, -1, {0, 0, 0, 0, 0, 0}},
        {"the largest space", INT_MAX, INT_MAX, {63, 268435503, 2147483520, 1610612640, 3355443, 3355443}},
    };
    for (const Case& c : cases) expect_place(place_picture(c.w, c.h), c.expected, c.w, c.h, c.name);
}

TEST(PlacePicture, PageSpaceInDevicePixelsFromCssPixelsAndTheRatio) {
    struct Case {
        const char* name;
        double css_w, css_h, ratio;
        int device_w, device_h;
        Expected expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"full HD window, no zoom", 1920, 969, 1, 1920, 969, {320, 4, 1280, 960, 2, 2}},
        {"the same window at 200 % zoom", 960, 484.5, 2, 1920, 969, {320, 4, 1280, 960, 2, 2}},
        {"at 300 % zoom: the buttons grow, the picture stays as large", 640, 323, 3, 1920, 969, {320, 4, 1280, 960, 2, 2}},
        {"at 125 %: layout's 1/64 px below a whole device pixel", 1536, 775.1875, 1.25, 1920, 969, {320, 4, 1280, 960, 2, 2}},
        {"at 150 % on a laptop: a fractional scale", 910.6666, 512, 1.5, 1366, 768, {171, 0, 1024, 768, 0, 2}},
        {"upright phone at 3x", 390, 700, 3, 1170, 2100, {0, 611, 1170, 877, 0, 2}},
        {"phone on its side at 3x", 780, 390, 3, 2340, 1170, {390, 0, 1560, 1170, 0, 3}},
        {"a ratio of 0 counts as 1", 640, 480, 0, 640, 480, {0, 0, 640, 480, 1, 1}},
        {"a ratio that is not a number counts as 1", 640, 480, nan, 640, 480, {0, 0, 640, 480, 1, 1}},
        {"an infinite ratio counts as 1", 640, 480, inf, 640, 480, {0, 0, 640, 480, 1, 1}},
        {"a size that is not a number is empty", nan, 480, 1, 0, 480, {0, 0, 0, 0, 0, 0}},
        {"a size beyond int is clamped", 1e300, 1e300, 2, INT_MAX, INT_MAX,
         {63, 268435503, 2147483520, 1610612640, 3355443, 3355443}},
    };
    for (const Case& c : cases) {
        expect_place(place_picture_css(c.css_w, c.css_h, c.ratio), c.expected, c.device_w, c.device_h, c.name);
    }
}

// On a high-density screen the window counts fewer points than its drawable has pixels: the
// picture's place there, each direction by its own ratio.
TEST(PictureInWindow, EachDirectionByItsOwnRatio) {
    struct Case {
        const char* name;
        int pixels_w, pixels_h, window_w, window_h;
        PicturePlace place, expected;
    };
    const Case cases[] = {
        {"twice as dense both ways", 2560, 1600, 1280, 800, {320, 80, 1920, 1440, 3, 3}, {160, 40, 960, 720, 3, 3}},
        {"denser across than down", 2000, 1000, 1000, 800, {100, 200, 1600, 600, 0, 2}, {50, 160, 800, 480, 0, 2}},
        {"the same size", 1920, 1080, 1920, 1080, {320, 60, 1280, 960, 2, 2}, {320, 60, 1280, 960, 2, 2}},
        {"rounded down", 3, 3, 2, 2, {1, 1, 2, 2, 1, 1}, {0, 0, 1, 1, 1, 1}},
        {"no drawable", 0, 0, 800, 600, {1, 2, 3, 4, 1, 1}, {1, 2, 3, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        const PicturePlace p = picture_in_window(c.place, c.pixels_w, c.pixels_h, c.window_w, c.window_h);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.w, c.expected.w) << c.name;
        EXPECT_EQ(p.h, c.expected.h) << c.name;
        EXPECT_EQ(p.whole, c.expected.whole) << c.name;
    }
}

}  // namespace
